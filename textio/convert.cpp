//===- convert.cpp - Free-form values to integers and floats -------------===//
//
// Reals are rounded correctly to float, as strtof would: short values by one
// exact operation, others by std::from_chars, and only values beyond the
// float range by strtof under masked traps. Rounding to +-infinity is out of
// range; underflow quietly gives zero or a subnormal.
//
//===----------------------------------------------------------------------===//
#include "number_text.hpp"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace textio::detail {

namespace {

// Beyond these a float is certainly infinite or zero; clamping keeps the
// exponent text short.
constexpr std::int64_t EXPONENT_CLAMP = 100000;

// Exact in float, so that one multiplication or division rounds correctly.
constexpr float EXACT_POWERS[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                  1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr std::uint64_t EXACT_MANTISSA = std::uint64_t{1} << 24;

bool read_integer(const NumberText& text, std::int64_t max_positive, std::int64_t& out,
                  Failure& why) {
  if (!text.integer_form) {
    why = Failure::bad_integer;
    return false;
  }
  // More than 19 digits may not fit `lead`; they are out of range anyway.
  std::int64_t limit = text.negative ? max_positive + 1 : max_positive;
  if (text.digits > 19 || text.exponent != 0 || text.lead > static_cast<std::uint64_t>(limit)) {
    why = Failure::out_of_range;
    return false;
  }
  std::int64_t magnitude = static_cast<std::int64_t>(text.lead);
  out = text.negative ? -magnitude : magnitude;
  return true;
}

// Values outside the range std::from_chars reports as errors: strtof tells
// overflow (infinity) from underflow (zero or a subnormal). Its own overflow
// arithmetic would trap, so the traps are held meanwhile.
bool convert_beyond_range(const char* number, float& out) {
  std::fenv_t saved;
  std::feholdexcept(&saved);
  float value = std::strtof(number, nullptr);
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetenv(&saved);
  if (std::isinf(value)) return false;
  out = value;
  return true;
}

}  // namespace

bool read_int32(const NumberText& text, std::int32_t& out, Failure& why) {
  std::int64_t value;
  if (!read_integer(text, INT32_MAX, value, why)) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

bool read_int16(const NumberText& text, std::int16_t& out, Failure& why) {
  std::int64_t value;
  if (!read_integer(text, INT16_MAX, value, why)) return false;
  out = static_cast<std::int16_t>(value);
  return true;
}

bool read_real32(const NumberText& text, float& out, Failure& why) {
  if (!text.real_form) {
    why = Failure::bad_real;
    return false;
  }
  float magnitude;
  if (text.digits == 0) {
    magnitude = 0.0f;
  } else if (!text.sticky && text.lead <= EXACT_MANTISSA && text.exponent >= -10 &&
             text.exponent <= 10) {
    float m = static_cast<float>(text.lead);
    magnitude = text.exponent >= 0 ? m * EXACT_POWERS[text.exponent]
                                   : m / EXACT_POWERS[-text.exponent];
  } else {
    // digits, a sticky 1 standing for everything dropped, then the exponent.
    char number[MAX_DIGITS + 32];
    char* p = number;
    for (int i = 0; i < text.digits; ++i) *p++ = text.digit[i];
    std::int64_t exponent = text.exponent;
    if (text.sticky) {
      *p++ = '1';
      --exponent;
    }
    if (exponent > EXPONENT_CLAMP) exponent = EXPONENT_CLAMP;
    if (exponent < -EXPONENT_CLAMP) exponent = -EXPONENT_CLAMP;
    *p++ = 'e';
    p = std::to_chars(p, number + sizeof number - 1, exponent).ptr;
    *p = '\0';
    auto [end, ec] = std::from_chars(number, p, magnitude);
    if (ec == std::errc::result_out_of_range) {
      if (!convert_beyond_range(number, magnitude)) {
        why = Failure::out_of_range;
        return false;
      }
    } else if (ec != std::errc() || end != p) {
      std::abort();  // the text above is always a well-formed number
    }
  }
  out = text.negative ? -magnitude : magnitude;
  return true;
}

}  // namespace textio::detail
