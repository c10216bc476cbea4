//===- number_text.hpp - One free-form value and its typed conversions ---===//
//
// The free-form scanner reduces a value to its sign, its significant digits
// and a power of ten while reading it, however long it is; the conversions
// below turn that into an item of each kind, with every range check here.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "textio.hpp"

#include <cstdint>

namespace textio::detail {

// Significant digits kept of a value; more never change a float's rounding,
// as long as a nonzero digit dropped beyond them is remembered.
inline constexpr int MAX_DIGITS = 800;

struct NumberText {
  bool negative = false;
  bool integer_form = false;  // an optional sign, then decimal digits only
  bool real_form = false;     // sign, digits with or without a point, exponent
  int digits = 0;             // significant digits in `digit` (leading zeros dropped)
  bool sticky = false;        // a nonzero digit was dropped after MAX_DIGITS
  std::uint64_t lead = 0;     // the first (up to 19) significant digits as a number
  std::int64_t exponent = 0;  // the value is digit[0..digits) times 10^exponent
  char digit[MAX_DIGITS];     // ASCII digits
};

// Each stores the value of `text` and returns true, or returns false with the
// failure that the value meets as an item of that kind.
bool read_int32(const NumberText& text, std::int32_t& out, Failure& why);
bool read_int16(const NumberText& text, std::int16_t& out, Failure& why);
bool read_real32(const NumberText& text, float& out, Failure& why);

}  // namespace textio::detail
