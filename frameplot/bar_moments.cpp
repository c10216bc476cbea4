//===- bar_moments.cpp - Each bar's moments and axial force --------------===//
#include "moments.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace frameplot {

using namespace geometry;

namespace {

int end_node(const Plot& P, int L, int I) { return P.END_NODE[2 * (I - 1) + L - 1]; }

Vec axis_of(const Report& R, int I, int row) {
  Vec v{};
  for (int K = 0; K < 3; ++K)
    v[K] = std::cos(static_cast<double>(R.ANGLE[9 * (I - 1) + 3 * row + K]) * std::numbers::pi / 180.0);
  return v;
}

// The moments along a bar with member loads, and the largest within its span.
void moments_along(const results::BarDiagrams& along, BarMoments& b) {
  constexpr results::Quantity ABOUT[2] = {results::Quantity::My, results::Quantity::Mz};
  const double L = along.length();
  b.N = 0.5 * (along.value(results::Quantity::N, 0.0) + along.value(results::Quantity::N, L));
  for (int k = 0; k < 2; ++k) {
    Diagram& d = b.about[k];
    d.along = &along;
    d.quantity = ABOUT[k];
    d.m0 = along.value(ABOUT[k], 0.0);
    d.m1 = along.value(ABOUT[k], L);
    const results::Extreme e = along.extreme(ABOUT[k]);
    const bool max_larger = std::fabs(e.max) >= std::fabs(e.min);
    const double peak = max_larger ? e.max : e.min, at = max_larger ? e.at_max : e.at_min;
    if (at > 1e-9 * L && at < L * (1 - 1e-9) && std::fabs(peak) > std::max(std::fabs(d.m0), std::fabs(d.m1))) {
      d.peak = peak;
      d.peak_at = at / L;
    }
  }
}

// The end moments and the axial force of bar I, and the directions of its
// ordinates (none when the bar has no plane to draw them in).
void moments_of_bar(const Plot& P, int I, BarMoments& b) {
  b = BarMoments{};
  const float* F = P.REPORT.FORCE.data() + 12 * (I - 1);
  b.N = 0.5 * (static_cast<double>(F[6]) - static_cast<double>(F[0]));
  b.about[0].m0 = -static_cast<double>(F[4]);
  b.about[0].m1 = F[10];
  b.about[1].m0 = -static_cast<double>(F[5]);
  b.about[1].m1 = F[11];
  if (P.LOADS.ALONG[I - 1] != nullptr) moments_along(*P.LOADS.ALONG[I - 1], b);
  const Vec x = unit(sub(P.POS[end_node(P, 2, I) - 1], P.POS[end_node(P, 1, I) - 1]), 1e-9);
  const Vec y = unit(across(axis_of(P.REPORT, I, 1), x), 1e-3);
  const Vec z = unit(across(across(axis_of(P.REPORT, I, 2), x), y), 1e-3);
  if (norm(x) == 0.0 || norm(y) == 0.0 || norm(z) == 0.0) return;
  b.about[0].ordinate = z;
  b.about[1].ordinate = times(-1.0, y);
}

}  // namespace

double work_out_moments(const Plot& P, FrameMoments& MOMENTS) {
  double largest = 0.0;
  for (int I = 1; I <= P.BARS.NBARS; ++I) {
    moments_of_bar(P, I, MOMENTS[I - 1]);
    for (const Diagram& d : MOMENTS[I - 1].about)
      largest = std::max({largest, std::fabs(d.m0), std::fabs(d.m1), std::fabs(d.peak)});
  }
  for (int I = 1; I <= P.BARS.NBARS; ++I) {
    for (Diagram& d : MOMENTS[I - 1].about) {
      const double edge_on = std::hypot(dot(P.VIEW.U, d.ordinate), dot(P.VIEW.V, d.ordinate));
      d.drawn = edge_on >= 0.2 && std::max({std::fabs(d.m0), std::fabs(d.m1), std::fabs(d.peak)}) > 1e-4 * largest;
    }
  }
  return largest;
}

double moment_at(const Diagram& d, double s) {
  if (d.along == nullptr) return (1 - s) * d.m0 + s * d.m1;
  return d.along->value(d.quantity, s * d.along->length());
}

}  // namespace frameplot
