//===- geometry.hpp - Small vector algebra in global axes ----------------===//
//
// Points, translations and rotation vectors are std::array<double, 3> in
// global X, Y, Z. Nothing here divides: callers check a length before they
// scale by its inverse, so that the floating-point traps never fire.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <array>
#include <cmath>

namespace frameplot {

namespace geometry {

using Vec = std::array<double, 3>;

inline Vec add(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec times(double k, const Vec& a) { return {k * a[0], k * a[1], k * a[2]}; }
inline double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double norm(const Vec& a) { return std::sqrt(dot(a, a)); }

// a / |a|, or the zero vector when a is shorter than `tiny`.
inline Vec unit(const Vec& a, double tiny = 1e-300) {
  const double n = norm(a);
  return n > tiny ? times(1.0 / n, a) : Vec{};
}

// The part of a perpendicular to the unit vector x.
inline Vec across(const Vec& a, const Vec& x) { return sub(a, times(dot(a, x), x)); }

// The point at t (0..1) of the cubic Bezier curve with control points c.
inline Vec bezier(const std::array<Vec, 4>& c, double t) {
  const double s = 1.0 - t;
  Vec p{};
  for (int K = 0; K < 3; ++K)
    p[K] = s * s * s * c[0][K] + 3 * s * s * t * c[1][K] + 3 * s * t * t * c[2][K] +
           t * t * t * c[3][K];
  return p;
}

}  // namespace geometry

}  // namespace frameplot
