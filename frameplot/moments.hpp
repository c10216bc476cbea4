//===- moments.hpp - The bending moments MOMENTS.SVG draws ---------------===//
//
// The report gives each bar's end forces F1..F12 in its local axes: what the
// nodes exert on the bar. Cut the bar at s (0 at its first end, 1 at its
// second): the moment that the far part exerts on the near part, the bar's
// internal moment, is
//
//   My(s) = (1-s) (-F5) + s F11,   Mz(s) = (1-s) (-F6) + s F12,
//
// linear, as it is for loads at the nodes only. A bar with member loads
// (MODEL.JSON) adds its fixed-end forces to the report's and its loads
// between the ends, and its diagrams come from results/bar_diagrams.hpp,
// with the same sign. A positive My stretches the
// fibres on the +z side, a positive Mz those on the -y side, so the
// ordinates are drawn along +z My and -y Mz: on the tension side. The axial
// force N = F7 = -F1 is positive in tension.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "geometry.hpp"
#include "picture.hpp"

#include <array>

namespace frameplot {

// A value of a diagram within the span, and where (s, from 0 to 1).
struct Peak {
  double value = 0, at = 0;
};

// One bar's diagram about one local axis.
struct Diagram {
  bool drawn = false;
  geometry::Vec ordinate{};  // unit vector of a positive moment's ordinate
  double m0 = 0, m1 = 0;     // the moment at the first and at the second end
  // With member loads: the moment along the bar, and its largest and its
  // smallest value where they stand inside the span (not at an end) and
  // count beside the diagram's largest size (a few per cent of it).
  const results::BarDiagrams* along = nullptr;
  results::Quantity quantity = results::Quantity::My;
  std::array<Peak, 2> peaks{};
  int npeaks = 0;
  // The largest size of the diagram, at its ends or within.
  double largest() const;
};

struct BarMoments {
  Diagram about[2];  // about local y, about local z
  double N = 0;      // axial force, tension positive
};

using FrameMoments = std::array<BarMoments, MAX_BARS>;

// The moments of every bar from the report's end forces, the axes of their
// ordinates from the nine angles it echoes, squared up against the bar as
// drawn; a diagram seen edge on (a plane frame's moments out of its plane)
// is not drawn. Returns the largest moment, within the spans too.
double work_out_moments(const Plot& P, FrameMoments& MOMENTS);

// The moment of a diagram at s (0 at the bar's first end, 1 at its second).
double moment_at(const Diagram& d, double s);

}  // namespace frameplot
