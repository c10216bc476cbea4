//===- bar_moments.cpp - Each bar's moments and axial force --------------===//
#include "moments.hpp"

#include "bar_rotation.hpp"

#include <algorithm>
#include <cmath>

namespace frameplot {

using namespace geometry;

namespace {

int end_node(const Plot& P, int L, int I) { return P.END_NODE[2 * (I - 1) + L - 1]; }

// Local y and z of bar I in global axes, from the angles the report echoes.
Vec axis_of(const Report& R, int I, int row) {
  const results::Rotation l =
      results::bar_rotation(std::span<const float, 9>(&R.ANGLE[9 * static_cast<std::size_t>(I - 1)], 9));
  return {l[3 * row], l[3 * row + 1], l[3 * row + 2]};
}

// An extreme within the span is written when it stands this far, or more,
// from the diagram's largest size.
constexpr double PEAK_SHARE = 0.03;

// The moments along a bar with member loads: its ends' own values, and its
// largest and smallest inside the span.
void moments_along(const results::BarDiagrams& along, BarMoments& b) {
  constexpr results::Quantity ABOUT[2] = {results::Quantity::My, results::Quantity::Mz};
  const double L = along.length();
  b.N = 0.5 * (along.value(results::Quantity::N, 0.0) + along.value(results::Quantity::N, L));
  for (int k = 0; k < 2; ++k) {
    Diagram& d = b.about[k];
    d.along = &along;
    d.quantity = ABOUT[k];
    d.m0 = along.value(ABOUT[k], 0.0, results::Side::before);
    d.m1 = along.value(ABOUT[k], L, results::Side::after);
    const results::Extreme e = along.extreme(ABOUT[k]);
    const double size = std::max({std::fabs(d.m0), std::fabs(d.m1), std::fabs(e.max), std::fabs(e.min)});
    for (const auto& [value, at] : {std::pair{e.max, e.at_max}, std::pair{e.min, e.at_min}})
      if (at > 1e-9 * L && at < L * (1 - 1e-9) && std::fabs(value) >= PEAK_SHARE * size && size > 0.0)
        d.peaks[static_cast<std::size_t>(d.npeaks++)] = {value, at / L};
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
    for (const Diagram& d : MOMENTS[I - 1].about) largest = std::max(largest, d.largest());
  }
  for (int I = 1; I <= P.BARS.NBARS; ++I) {
    for (Diagram& d : MOMENTS[I - 1].about) {
      const double edge_on = std::hypot(dot(P.VIEW.U, d.ordinate), dot(P.VIEW.V, d.ordinate));
      d.drawn = edge_on >= 0.2 && d.largest() > 1e-4 * largest;
    }
  }
  return largest;
}

double Diagram::largest() const {
  double most = std::max(std::fabs(m0), std::fabs(m1));
  for (int k = 0; k < npeaks; ++k) most = std::max(most, std::fabs(peaks[static_cast<std::size_t>(k)].value));
  return most;
}

double moment_at(const Diagram& d, double s) {
  if (d.along == nullptr) return (1 - s) * d.m0 + s * d.m1;
  return d.along->value(d.quantity, s * d.along->length());
}

}  // namespace frameplot
