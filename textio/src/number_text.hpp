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
  int digits = 0;             // significant digits, leading zeros dropped
  bool sticky = false;        // a nonzero digit was dropped after MAX_DIGITS
  std::int64_t exponent = 0;  // the value is digit[0..digits) times 10^exponent
  char digit[MAX_DIGITS];     // ASCII digits
};

// The significant digits as one number; at most 19 of them.
inline std::uint64_t digits_value(const NumberText& text) {
  std::uint64_t v = 0;
  for (int i = 0; i < text.digits; ++i) v = v * 10 + static_cast<unsigned>(text.digit[i] - '0');
  return v;
}

// Each stores the value of `text` and returns true, or returns false with the
// failure that the value meets as an item of that kind.
inline bool read_integer(const NumberText& text, std::int64_t max_positive, std::int64_t& out,
                         Failure& why) {
  if (!text.integer_form) {
    why = Failure::bad_integer;
    return false;
  }
  // More than 19 digits may not fit 64 bits; they are out of range anyway.
  const std::uint64_t limit = static_cast<std::uint64_t>(max_positive) + (text.negative ? 1 : 0);
  const std::uint64_t value = text.digits > 19 ? limit + 1 : digits_value(text);
  if (text.exponent != 0 || value > limit) {
    why = Failure::out_of_range;
    return false;
  }
  const auto magnitude = static_cast<std::int64_t>(value);
  out = text.negative ? -magnitude : magnitude;
  return true;
}

inline bool read_int32(const NumberText& text, std::int32_t& out, Failure& why) {
  std::int64_t value;
  if (!read_integer(text, INT32_MAX, value, why)) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

inline bool read_int16(const NumberText& text, std::int16_t& out, Failure& why) {
  std::int64_t value;
  if (!read_integer(text, INT16_MAX, value, why)) return false;
  out = static_cast<std::int16_t>(value);
  return true;
}

// Correctly rounded to float (convert.cpp).
bool read_real32(const NumberText& text, float& out, Failure& why);

}  // namespace textio::detail
