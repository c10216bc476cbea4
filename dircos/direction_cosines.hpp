//===- direction_cosines.hpp - Length, local axes and angles of a bar -----===//
//
// The geometry of one bar, from the nine coordinates of its ends P1, P2 and
// its orientation point P3, grouped by axis as they are read:
//   COORD = X1, X2, X3, Y1, Y2, Y3, Z1, Z2, Z3.
// COSINES holds t1..t9 row by row (row = local axis x, y, z; column = global
// axis X, Y, Z) until cosines_to_angles turns them into degrees in place.
//
// A zero length, a P3 on P1 or a P3 on the bar's line makes a 0/0 here; the
// floating-point trap ends the run at that division, so the caller writes
// whatever must survive such a bar before calling the next step.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <array>

namespace dircos {

// L = |P2 - P1|, in double from the widened coordinates.
double bar_length(const std::array<float, 9>& COORD);

// t1..t3 along the bar, t4..t6 normal to the plane of P1, P2, P3, and
// t7..t9 = x cross y, towards P3.
void direction_cosines(const std::array<float, 9>& COORD,  // as read
                       double L,                           // from bar_length
                       std::array<double, 9>& COSINES);    // t1..t9

// s1..s6 = x.x, y.y, z.z, x.y, x.z, y.z of the rows of COSINES.
void check_values(const std::array<double, 9>& COSINES,
                  std::array<double, 6>& CHECK);

// Each cosine, held to -1..1, replaced by its angle in degrees.
void cosines_to_angles(std::array<double, 9>& COSINES);

}  // namespace dircos
