//===- displacement_check.cpp - Displacements beyond a linear analysis ---===//
//
// A linear analysis holds while the frame hardly changes its shape. A
// translation above a tenth of the frame's largest dimension says that it
// does not, whatever the digits: a section or a load is likely mistyped
// (a moment of inertia of 1e-4 cm⁴, a load in kgf·cm typed for kgf). The
// dimension is that of the nodes (find_nodes): COS.DAT's bar ends, or the
// nodes placed from the bars' lengths and directions.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <algorithm>
#include <cmath>

namespace framecheck {

namespace {

constexpr double LINEAR_SHARE = 0.1;

}  // namespace

void check_displacements(const ModelData& model, const Nodes& nodes, const Analysis& a,
                         const std::vector<Place>& places, Findings& f) {
  f.frame_size = nodes.size;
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
