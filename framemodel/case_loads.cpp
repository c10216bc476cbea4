//===- case_loads.cpp - A load case on the unknowns, and what is held ----===//
//
// Nodal loads go to their node's unknowns. A bar's member loads give its
// fixed-end forces Q_f; their equivalent nodal loads, -T^T Q_f in global
// axes, go to the unknowns of the bar's index record. What falls on a
// component a support holds (a nodal load given there, or a share of
// -T^T Q_f), which KARKp0.DAT cannot hold, is kept as the node's held loads
// for the reactions.
//
// Nothing carries a load on a component only a plane frame's plane holds,
// nor a torque on a bar whose spin framemodel stopped: both are refused,
// load by load, so that the refusal names the load. What only rounding puts
// there (1e-12 of the load's size) is dropped.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"
#include "refusal.hpp"

#include <cmath>

namespace framemodel {
namespace {

constexpr const char* COMPONENTS[6] = {"a force along X", "a force along Y", "a force along Z",
                                       "a moment about X", "a moment about Y", "a moment about Z"};

// A part of a load of size `size` that only rounding gives.
bool rounding(double part, double size) { return std::fabs(part) <= 1e-12 * size; }

double size_of(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// -R^T v: a local vector's negative in global axes.
Vec3 minus_to_global(const std::array<double, 9>& rotation, const double* v) {
  Vec3 out{};
  for (int k = 0; k < 3; ++k)
    out[k] = -(rotation[k] * v[0] + rotation[3 + k] * v[1] + rotation[6 + k] * v[2]);
  return out;
}

// The equivalent nodal loads -T^T Q_f: ux uy uz rx ry rz of each end.
std::array<double, 12> on_the_ends(const std::array<double, 9>& rotation, const std::array<double, 12>& Q) {
  std::array<double, 12> out{};
  for (int e = 0; e < 2; ++e)
    for (int part = 0; part < 2; ++part) {
      const Vec3 v = minus_to_global(rotation, &Q[6 * e + 3 * part]);
      for (int k = 0; k < 3; ++k) out[6 * e + 3 * part + k] = v[k];
    }
  return out;
}

// A node a bar reaches has every translation it does not hold numbered.
bool reached(const Numbering& n, int node) {
  for (int k = 0; k < 3; ++k)
    if (n.node_unknowns[node][k] < 0) return false;
  return true;
}

struct Checks {
  const Model& m;
  const std::vector<BarAxes>& axes;
  const Restraints& r;
  const Numbering& n;

  // One load's pieces on bar `bar`: no torque where the bar spins freely,
  // and, in a plane frame, no share on a component only the plane holds.
  void pieces(int bar, const std::vector<results::MemberLoad>& pieces, Place at) const {
    const Bar& b = m.bars[bar];
    const std::string of_bar = "bar " + std::to_string(b.number);
    if (r.spin_stopped[bar] > 0)
      for (const results::MemberLoad& p : pieces)
        if (p.kind == results::LoadKind::moment && p.axis == 0)
          refuse_at(m.file, at,
                    "no torque on " + of_bar + ", which turns freely about its axis (its rotation along it is " +
                        "released at both ends" + (r.spin_stopped[bar] > 1 ? " of its line of bars" : "") + ")",
                    "a moment of " + shown(p.value / m.units.factor(1, 1)) + " " + m.units.force + " " +
                        m.units.length + " about its axis");
    if (m.plane == Plane::none || pieces.empty()) return;
    const double L = axes[bar].length;
    const std::array<double, 12> Q = fixed_end_forces(pieces, L);
    double forces = 0, moments = 0;
    for (int e = 0; e < 2; ++e) {
      forces = std::max(forces, size_of(&Q[6 * e]));
      moments = std::max(moments, size_of(&Q[6 * e + 3]));
    }
    const std::array<double, 12> shares = on_the_ends(axes[bar].rotation, Q);
    for (int e = 0; e < 2; ++e)
      for (int k = 0; k < 6; ++k) {
        if (n.index[bar][6 * e + k] != 0 || !r.plane[k]) continue;
        const bool own = k >= 3 && r.own[bar][e][k - 3];
        const int node = b.nodes[e];
        if (!own && r.supported[node][k]) continue;
        if (rounding(shares[6 * e + k], k < 3 ? forces + moments / L : moments + forces * L)) continue;
        refuse_at(m.file, at, std::string("a load in the frame's plane ") + plane_name(m.plane),
                  std::string(COMPONENTS[k]) +
                      (own ? " at end " + std::to_string(e + 1) + " of " + of_bar + ", which is released there"
                           : " at node " + in_quotes(m.nodes[node].name) + " from the load on " + of_bar +
                                 ", which no support holds"));
      }
  }
};

}  // namespace

CaseLoads case_loads(const Model& m, const LoadCase& c, const std::vector<BarAxes>& axes, const Restraints& r,
                     const Numbering& n) {
  CaseLoads out;
  out.loads.assign(static_cast<std::size_t>(n.neq), 0.0);
  const Checks checks{m, axes, r, n};

  for (const NodalLoad& load : c.nodal) {
    std::array<double, 6>& given = out.nodal[load.node];
    for (int k = 0; k < 6; ++k) {
      const double v = k < 3 ? load.force[k] : load.moment[k - 3];
      if (v == 0) continue;
      given[k] += v;
      const int u = n.node_unknowns[load.node][k];
      if (u > 0) {
        out.loads[u - 1] += v;
      } else if (u == 0 && r.supported[load.node][k]) {
        out.held[load.node].nodal[k] += v;
      } else if (u == 0) {
        if (!rounding(v, size_of(k < 3 ? load.force.data() : load.moment.data())))
          refuse_at(m.file, load.at, std::string("a load in the frame's plane ") + plane_name(m.plane),
                    std::string(COMPONENTS[k]) + " at node " + in_quotes(m.nodes[load.node].name) +
                        ", which no support holds");
      } else {
        refuse_at(m.file, load.at, "a nodal load that a bar or a support resists",
                  std::string(COMPONENTS[k]) + " at node " + in_quotes(m.nodes[load.node].name) +
                      (reached(n, load.node) ? ", which no bar stiffens" : ", which no bar reaches"));
      }
    }
  }

  std::map<int, std::vector<results::MemberLoad>> pieces;  // by bar index
  std::vector<results::MemberLoad> one;
  if (c.has_gravity)
    for (std::size_t i = 0; i < m.bars.size(); ++i) {
      one.clear();
      add_self_weight(m, c, static_cast<int>(i), axes[i], one);
      checks.pieces(static_cast<int>(i), one, c.gravity_at);
      auto& list = pieces[static_cast<int>(i)];
      list.insert(list.end(), one.begin(), one.end());
    }
  for (const BarLoad& load : c.bar_loads) {
    one.clear();
    add_local_pieces(m, load, axes[load.bar], one);
    checks.pieces(load.bar, one, load.at);
    auto& list = pieces[load.bar];
    list.insert(list.end(), one.begin(), one.end());
  }

  for (auto& [bar, list] : pieces) {
    if (list.empty()) continue;
    const std::array<double, 12> Q = fixed_end_forces(list, axes[bar].length);
    const int number = m.bars[bar].number;
    out.fixed_end_forces[number] = Q;
    const std::array<double, 12> shares = on_the_ends(axes[bar].rotation, Q);
    for (int e = 0; e < 2; ++e) {
      const int node = m.bars[bar].nodes[e];
      for (int k = 0; k < 6; ++k) {
        const double v = shares[6 * e + k];
        const int u = n.index[bar][6 * e + k];
        const bool own = k >= 3 && r.own[bar][e][k - 3];
        if (u > 0) out.loads[u - 1] += v;
        // A held own rotation of the bar end, or a component only the plane
        // holds, takes nothing but rounding here (the checks above).
        else if (v != 0 && !own && r.supported[node][k]) out.held[node].member[k] += v;
      }
    }
    out.member_loads[number] = std::move(list);
  }
  return out;
}

}  // namespace framemodel
