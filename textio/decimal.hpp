//===- decimal.hpp - First 16 decimal digits of a double -----------------===//
//
// Every real field starts from the same 16 digits: the exact decimal value
// cut after 17 significant digits and rounded half up to 16. Integer
// arithmetic only, so no floating-point trap can fire while printing.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstdint>

namespace textio {

// value = 0.DIGITS x 10^exponent, DIGITS being the 16 decimal digits of
// `digits` (10^15 <= digits < 10^16); zero is {0, 0}.
struct Decimal16 {
  std::uint64_t digits;
  int exponent;
};

// The 16 digits of |value|; `value` must be finite.
Decimal16 decimal16(double value);

}  // namespace textio
