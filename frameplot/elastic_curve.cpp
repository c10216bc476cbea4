//===- elastic_curve.cpp - Deflected shape of each bar -------------------===//
//
// Without member loads a bar bends as a cubic: in its local axes the
// transverse displacement is the Hermite interpolation of the end
// translations and the end slopes, and the axial displacement is linear. In
// global terms, with x the unit vector from end A to end B, L the length and
// s from 0 to 1 along the bar,
//
//   d(s) = (1-s) uA|| + s uB|| + h00 uA_ + h10 L (rA x x) + h01 uB_ + h11 L (rB x x)
//
// where u|| and u_ are the parts of a translation along and across x, and
// r x x is the slope that the end rotation r gives the bar: the y and z
// components of the local formulas (v' = rz, w' = -ry) at once. The curve
// A + s (B - A) + SCALE d(s) is then a cubic polynomial in s, which one cubic
// Bezier segment draws exactly, and a parallel projection keeps it so.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

#include "geometry.hpp"

namespace frameplot {

using namespace geometry;

std::array<Point, 4> elastic_curve(const Point& A, const Point& B, const Point& uA,
                                   const Point& uB, const Point& rA, const Point& rB,
                                   double SCALE) {
  const Vec chord = sub(B, A);
  const double L = norm(chord);
  const Point P0 = add(A, times(SCALE, uA));
  const Point P3 = add(B, times(SCALE, uB));
  if (!(L > 1e-9)) return {P0, P0, P3, P3};  // a bar of no length has no direction to bend in
  const Vec x = times(1.0 / L, chord);

  // The derivative of the curve with respect to s at each end: the chord,
  // the change of the axial displacement, and the slope from the rotation.
  const Vec axial = times(dot(sub(uB, uA), x), x);
  const Vec dA = add(chord, times(SCALE, add(axial, times(L, cross(rA, x)))));
  const Vec dB = add(chord, times(SCALE, add(axial, times(L, cross(rB, x)))));
  return {P0, add(P0, times(1.0 / 3.0, dA)), sub(P3, times(1.0 / 3.0, dB)), P3};
}

void bend_bars(Plot& P) {
  for (int I = 1; I <= P.BARS.NBARS; ++I) {
    const int a = P.END_NODE[2 * I - 2], b = P.END_NODE[2 * I - 1];
    const Point rA = P.REPORT.PRESENT ? results::end_rotation(P.BARS, P.REPORT, 1, I) : Point{};
    const Point rB = P.REPORT.PRESENT ? results::end_rotation(P.BARS, P.REPORT, 2, I) : Point{};
    // Each end moves as its own bar end: ends that only share a position
    // (two bars crossing unjoined) move apart.
    std::array<Point, 4> curve =
        elastic_curve(P.POS[a - 1], P.POS[b - 1], results::end_translation(P, 1, I),
                      results::end_translation(P, 2, I), rA, rB, P.DEF.SCALE);
    if (!P.REPORT.PRESENT) {
      // Chords: control points a third of the way along the displaced chord.
      const Vec step = times(1.0 / 3.0, sub(curve[3], curve[0]));
      curve[1] = add(curve[0], step);
      curve[2] = sub(curve[3], step);
    }
    P.CURVES[I - 1] = curve;
  }
}

}  // namespace frameplot
