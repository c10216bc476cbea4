//===- displacement_check.cpp - Displacements beyond a linear analysis ---===//
//
// A linear analysis holds while the frame hardly changes its shape. A
// translation above a tenth of the frame's largest dimension says that it
// does not, whatever the digits: a section or a load is likely mistyped
// (a moment of inertia of 1e-4 cm⁴, a load in kgf·cm typed for kgf). The
// dimension is that of COS.DAT's bar ends, or without them that of the nodes
// as frameplot places them from the lengths and directions (decision 19's
// placement), and never less than the longest bar.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"
#include "frameplot.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace framecheck {

namespace {

constexpr double LINEAR_SHARE = 0.1;

// The largest extent of the nodes frameplot places from the bars' lengths
// and x directions.
double placed_size(const ModelData& m) {
  auto side = std::make_unique<frameplot::SideBars>();
  side->NBARS = bars(m);
  for (int b = 0; b < bars(m); ++b) {
    const std::size_t k = static_cast<std::size_t>(b);
    side->BLEN[k] = m.BLEN[k];
    for (std::size_t a = 0; a < 3; ++a) side->XANGLE[3 * k + a] = m.ANGLE[9 * k + a];
  }
  std::copy(m.INDEX.begin(), m.INDEX.end(), side->INDEX.begin());
  auto ends = std::make_unique<stiffness::EndNodes>();
  int nodes = 0;
  stiffness::number_bar_ends(bars(m), side->INDEX, nodes, *ends);
  auto points = std::make_unique<frameplot::NodePoints>();
  frameplot::LoopMisfit misfit;
  frameplot::place_nodes(*side, *ends, nodes, *points, misfit);
  const frameplot::Point extent = frameplot::frame_extents(*points, nodes);
  return std::max({extent[0], extent[1], extent[2]});
}

}  // namespace

void check_displacements(const ModelData& model, const Geometry& geometry, const Analysis& a,
                         const std::vector<Place>& places, Findings& f) {
  f.frame_size_from_geometry = f.geometry_used;
  f.frame_size = f.geometry_used ? frame_size(geometry) : placed_size(model);
  for (float L : model.BLEN) f.frame_size = std::max(f.frame_size, static_cast<double>(L));
  if (!a.solved || !(f.frame_size > 0)) return;
  int worst = 0, beyond = 0;
  for (int n = 1; n <= unknowns(model); ++n) {
    const Place& p = places[static_cast<std::size_t>(n - 1)];
    if (p.bar == 0 || p.component > 3) continue;
    const double u = std::fabs(a.u[static_cast<std::size_t>(n - 1)]);
    if (!(u > LINEAR_SHARE * f.frame_size)) continue;
    ++beyond;
    if (worst == 0 || u > std::fabs(a.u[static_cast<std::size_t>(worst - 1)])) worst = n;
  }
  if (worst == 0) return;
  const Place& p = places[static_cast<std::size_t>(worst - 1)];
  f.warnings.push_back(
      {"displacement",
       unknown_words(worst, p) + " moves " + number_text(a.u[static_cast<std::size_t>(worst - 1)]) +
           " cm, more than a tenth of the frame's largest dimension (" + number_text(f.frame_size) + " cm)" +
           (beyond > 1 ? " (" + std::to_string(beyond - 1) + " more translations too)" : "") +
           ": a linear analysis says nothing there; check the section constants and the loads of the "
           "bars at it",
       p.bar, worst});
}

}  // namespace framecheck
