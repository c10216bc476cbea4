//===- rounded_cube.cpp - Correctly rounded cube of a float --------------===//
//
// x^3 of a float has at most 72 significant bits. x^2 is exact in double
// (48 bits); split into two halves of at most 27 bits (Veltkamp), each
// half times x is exact again (at most 51 bits), so x^3 = a + b exactly, and
// Fast2Sum turns that into h + t with h = a + b rounded. Rounding h to float
// could go wrong only where h is itself a midpoint between two floats and t
// says on which side the exact value lies; rounding h + t to odd first (a
// double whose last bit records any inexactness) gives a double that rounds
// to float as the exact value does, since double has more than 24 + 1 bits.
//
// The only floating-point exceptions are those of the final conversion:
// inexact, underflow for a cube below the smallest normal float, and
// overflow for one beyond the largest. Nothing in double overflows or
// underflows: |x|^3 lies between 2^-447 and 2^384.
//
//===----------------------------------------------------------------------===//
#include "rounded_math.hpp"

#include <bit>
#include <cstdint>

namespace stiffness {

float rounded_cube(float x) {
  const double L = x;
  // An infinity or a NaN: inf * inf raises nothing, nor does a quiet NaN.
  if ((std::bit_cast<std::uint32_t>(x) & 0x7fffffff) >= 0x7f800000) return x * x * x;

  const double s = L * L;
  const double c = s * 134217729.0;  // 2^27 + 1
  const double s_hi = c - (c - s);
  const double s_lo = s - s_hi;
  const double a = s_hi * L, b = s_lo * L;  // |b| <= 2^-26 |a|
  const double h = a + b;
  const double t = b - (h - a);

  std::uint64_t bits = std::bit_cast<std::uint64_t>(h);
  if (t != 0.0 && (bits & 1) == 0) bits = (t > 0.0) == (h > 0.0) ? bits + 1 : bits - 1;
  return static_cast<float>(std::bit_cast<double>(bits));
}

}  // namespace stiffness
