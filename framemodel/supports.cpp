//===- supports.cpp - Held components and the bar ends' own rotations ----===//
//
// A node's component is held by its support or, in a plane frame, because it
// leaves the plane. A released rotation makes the bar end's rotation about
// that global axis an unknown of its own; a hinge named about a local axis
// is made only where that axis is a global one. Bars left free to spin about
// their own axis get one own rotation held (spin.cpp).
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"
#include "refusal.hpp"

#include <cmath>

namespace framemodel {
namespace {

constexpr const char* AXIS_NAMES[3] = {"x", "y", "z"};

// The components a plane frame holds everywhere: the translation across the
// plane and the rotations out of it.
std::array<bool, 6> plane_held(Plane p) {
  switch (p) {
    case Plane::xz: return {false, true, false, true, false, true};
    case Plane::xy: return {false, false, true, true, true, false};
    case Plane::yz: return {true, false, false, false, true, true};
    case Plane::none: break;
  }
  return {};
}

int plane_normal(Plane p) { return p == Plane::xz ? 1 : p == Plane::xy ? 2 : 0; }

// Local axis `a` of a bar as a global one, or -1 when it is none.
int global_axis(const BarAxes& axes, int a) {
  for (int k = 0; k < 3; ++k)
    if (std::fabs(axes.rotation[3 * a + k]) >= 1 - 1e-9) return k;
  return -1;
}

}  // namespace

Restraints restrain(const Model& m, const std::vector<BarAxes>& axes, double extent) {
  Restraints r;
  r.plane = plane_held(m.plane);
  r.held.assign(m.nodes.size(), r.plane);
  r.supported.assign(m.nodes.size(), {});
  r.reached.assign(m.nodes.size(), false);
  for (const Bar& b : m.bars) r.reached[b.nodes[0]] = r.reached[b.nodes[1]] = true;

  if (m.plane != Plane::none) {
    // Every node a bar reaches lies in the plane, or the frame is not plane.
    const int k = plane_normal(m.plane);
    int first = -1;
    for (std::size_t n = 0; n < m.nodes.size(); ++n) {
      if (!r.reached[n]) continue;
      if (first < 0) first = static_cast<int>(n);
      const double off = m.nodes[n].xyz[k] - m.nodes[first].xyz[k];
      if (std::fabs(off) > 1e-9 * extent)
        refuse_at(m.file, m.nodes[n].at,
                  std::string(AXIS_NAMES[k]) + " = " + shown(m.nodes[first].xyz_model[k]) + " as at node " +
                      in_quotes(m.nodes[first].name) + " (the frame is plane)",
                  shown(m.nodes[n].xyz_model[k]));
    }
  }
  for (const Support& s : m.supports) {
    if (!r.reached[s.node])
      refuse_at(m.file, s.at, "a support on a node a bar reaches",
                "node " + in_quotes(m.nodes[s.node].name) + ", which no bar reaches");
    for (int k = 0; k < 6; ++k) {
      r.held[s.node][k] = r.held[s.node][k] || s.held[k];
      r.supported[s.node][k] = r.supported[s.node][k] || s.held[k];
    }
  }

  r.own.resize(m.bars.size());
  r.own_held.resize(m.bars.size());
  for (std::size_t i = 0; i < m.bars.size(); ++i) {
    const Bar& b = m.bars[i];
    for (int e = 0; e < 2; ++e) {
      const Release& rel = b.release[e];
      std::array<bool, 3>& own = r.own[i][e];
      own = rel.global;
      for (int a = 0; a < 3; ++a) {
        if (!rel.local[a]) continue;
        const int k = global_axis(axes[i], a);
        if (k < 0) {
          const double* v = &axes[i].rotation[3 * a];
          refuse_at(m.file, rel.at, "a hinge about a global axis at end " + std::to_string(e + 1) + " of bar " + std::to_string(b.number),
                    "local " + std::string(AXIS_NAMES[a]) + " along (" + shown(v[0]) + ", " + shown(v[1]) + ", " + shown(v[2]) + ")");
        }
        own[k] = true;
      }
      for (int k = 0; k < 3; ++k) r.own_held[i][e][k] = own[k] && r.plane[3 + k];
    }
  }
  stop_spins(m, axes, r);
  return r;
}

}  // namespace framemodel
