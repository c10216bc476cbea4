//===- rounded_math.hpp - Correctly rounded cosine and cube of a float ---===//
//
// The analysis takes the cosines of its angles and the cube of each length
// from these two functions rather than from the C library, whose results
// differ between libraries, versions and CPUs in the last place. Each returns
// the exact value rounded once to the nearest float, ties to even, for every
// float argument, so a report has the same bits wherever it is computed.
//
// Neither raises the invalid, divide-by-zero or overflow exception for a
// finite argument, except that a cube beyond the largest float overflows, as
// any float operation with that result does. Both assume the default rounding
// mode.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace stiffness {

// cos(x), x in radians; NaN for an infinite or NaN x.
float rounded_cos(float x);

// x * x * x.
float rounded_cube(float x);

}  // namespace stiffness
