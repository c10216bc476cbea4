//===- convert.cpp - Free-form values to floats --------------------------===//
//
// Reals are rounded correctly to float, as strtof would: by std::from_chars,
// and only values beyond the float range by strtof under masked traps.
// Rounding to +-infinity is out of range; underflow quietly gives zero or a
// subnormal.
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

bool read_real32(const NumberText& text, float& out, Failure& why) {
  if (!text.real_form) {
    why = Failure::bad_real;
    return false;
  }
  if (text.digits == 0) {
    out = text.negative ? -0.0f : 0.0f;
    return true;
  }
  // The digits, a sticky 1 standing for everything dropped, the exponent.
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
  float magnitude;
  auto [end, ec] = std::from_chars(number, p, magnitude);
  if (ec == std::errc::result_out_of_range) {
    if (!convert_beyond_range(number, magnitude)) {
      why = Failure::out_of_range;
      return false;
    }
  } else if (ec != std::errc() || end != p) {
    std::abort();  // the text above is always a well-formed number
  }
  out = text.negative ? -magnitude : magnitude;
  return true;
}

}  // namespace textio::detail
