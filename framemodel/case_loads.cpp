//===- case_loads.cpp - A load case on the unknowns, and what is held ----===//
//
// Nodal loads go to their node's unknowns. A bar's member loads give its
// fixed-end forces Q_f; their equivalent nodal loads, -T^T Q_f in global
// axes, go to the unknowns of the bar's index record. What falls on a held
// component (a nodal load given there, or a share of -T^T Q_f), which
// KARKp0.DAT cannot hold, is kept as the node's held loads for the
// reactions.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"
#include "refusal.hpp"

namespace framemodel {
namespace {

constexpr const char* COMPONENTS[6] = {"a force along X", "a force along Y", "a force along Z",
                                       "a moment about X", "a moment about Y", "a moment about Z"};

// -R^T v: a local vector's negative in global axes.
Vec3 minus_to_global(const std::array<double, 9>& rotation, const double* v) {
  Vec3 out{};
  for (int k = 0; k < 3; ++k)
    out[k] = -(rotation[k] * v[0] + rotation[3 + k] * v[1] + rotation[6 + k] * v[2]);
  return out;
}

// A node a bar reaches has every translation it does not hold numbered.
bool reached(const Numbering& n, int node) {
  for (int k = 0; k < 3; ++k)
    if (n.node_unknowns[node][k] < 0) return false;
  return true;
}

}  // namespace

CaseLoads case_loads(const Model& m, const LoadCase& c, const std::vector<BarAxes>& axes, const Numbering& n) {
  CaseLoads out;
  out.loads.assign(static_cast<std::size_t>(n.neq), 0.0);

  for (const NodalLoad& load : c.nodal) {
    std::array<double, 6>& given = out.nodal[load.node];
    for (int k = 0; k < 6; ++k) {
      const double v = k < 3 ? load.force[k] : load.moment[k - 3];
      if (v == 0) continue;
      given[k] += v;
      const int u = n.node_unknowns[load.node][k];
      if (u > 0) {
        out.loads[u - 1] += v;
      } else if (u == 0) {
        out.held[load.node].nodal[k] += v;
      } else {
        refuse_at(m.file, load.at, "a nodal load that a bar or a support resists",
                  std::string(COMPONENTS[k]) + " at node " + in_quotes(m.nodes[load.node].name) +
                      (reached(n, load.node) ? ", which no bar stiffens" : ", which no bar reaches"));
      }
    }
  }

  std::map<int, std::vector<results::MemberLoad>> pieces;  // by bar index
  if (c.has_gravity)
    for (std::size_t i = 0; i < m.bars.size(); ++i)
      add_self_weight(m, c, static_cast<int>(i), axes[i], pieces[static_cast<int>(i)]);
  for (const BarLoad& load : c.bar_loads) add_local_pieces(m, load, axes[load.bar], pieces[load.bar]);

  for (auto& [bar, list] : pieces) {
    if (list.empty()) continue;
    const std::array<double, 12> Q = fixed_end_forces(list, axes[bar].length);
    const int number = m.bars[bar].number;
    out.fixed_end_forces[number] = Q;
    for (int e = 0; e < 2; ++e) {
      const Vec3 force = minus_to_global(axes[bar].rotation, &Q[6 * e]);
      const Vec3 moment = minus_to_global(axes[bar].rotation, &Q[6 * e + 3]);
      const int node = m.bars[bar].nodes[e];
      for (int k = 0; k < 6; ++k) {
        const double v = k < 3 ? force[k] : moment[k - 3];
        const int u = n.index[bar][6 * e + k];
        if (u > 0) out.loads[u - 1] += v;
        else if (v != 0) out.held[node].member[k] += v;
      }
    }
    out.member_loads[number] = std::move(list);
  }
  return out;
}

}  // namespace framemodel
