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
  std::uint64_t lead = 0;     // the first (up to 19) significant digits as a number
  std::int64_t exponent = 0;  // the value is digit[0..digits) times 10^exponent
  char digit[MAX_DIGITS];     // ASCII digits; may be left unset when exact_in_one_step
};

// Short reals convert by one correctly rounded float operation on `lead`;
// their digits need not be kept.
inline constexpr std::uint64_t EXACT_MANTISSA = std::uint64_t{1} << 24;
inline constexpr int EXACT_EXPONENT = 10;  // 10^10 is still exact in float
inline bool exact_in_one_step(const NumberText& text) {
  return !text.sticky && text.lead <= EXACT_MANTISSA && text.exponent >= -EXACT_EXPONENT &&
         text.exponent <= EXACT_EXPONENT;
}

// Each stores the value of `text` and returns true, or returns false with the
// failure that the value meets as an item of that kind.
inline bool read_integer(const NumberText& text, std::int64_t max_positive, std::int64_t& out,
                         Failure& why) {
  if (!text.integer_form) {
    why = Failure::bad_integer;
    return false;
  }
  // More than 19 digits may not fit `lead`; they are out of range anyway.
  std::uint64_t limit = static_cast<std::uint64_t>(max_positive) + (text.negative ? 1 : 0);
  if (text.digits > 19 || text.exponent != 0 || text.lead > limit) {
    why = Failure::out_of_range;
    return false;
  }
  std::int64_t magnitude = static_cast<std::int64_t>(text.lead);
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

// Reals that do not convert in one exact step (convert.cpp).
bool read_real32_by_digits(const NumberText& text, float& out, Failure& why);

inline bool read_real32(const NumberText& text, float& out, Failure& why) {
  if (!text.real_form) {
    why = Failure::bad_real;
    return false;
  }
  // Powers of ten exact in float: one multiplication or division rounds
  // the exact value correctly.
  static constexpr float EXACT_POWERS[EXACT_EXPONENT + 1] = {
      1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  float magnitude;
  if (text.digits == 0) {
    magnitude = 0.0f;
  } else if (exact_in_one_step(text)) {
    float m = static_cast<float>(text.lead);
    magnitude = text.exponent >= 0 ? m * EXACT_POWERS[text.exponent]
                                   : m / EXACT_POWERS[-text.exponent];
  } else {
    return read_real32_by_digits(text, out, why);
  }
  out = text.negative ? -magnitude : magnitude;
  return true;
}

}  // namespace textio::detail
