//===- spin.cpp - Bars free to spin about their own axis -----------------===//
//
// A spin about a line moves no point of it and bends no bar along it. So
// bars on one line, with the nodes only they hold in turn, spin together
// unless something holds a rotation along the line. In such a spin a bar end
// either turns with its node (one of the rotations along its axis is the
// node's) or apart from it (all of them are its own). Bars and the nodes
// their ends turn with make a group; a group of bars on one line that
// nothing holds (no support, no plane, no other bar at its nodes) gets one
// own rotation held: at the first bar end with an own rotation along the
// line, the one most nearly along it. Nothing else turns it, so no moment
// arises there. A group without one (a bar fixed to two pinned supports) is
// left as it is, a mechanism framecheck tells of.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"

#include <cmath>
#include <numeric>

namespace framemodel {
namespace {

constexpr double ROUNDING = 1e-9;

bool along(const double* axis, int k) { return std::fabs(axis[k]) > ROUNDING; }

bool parallel(const double* a, const double* b) {
  return std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) >= 1 - ROUNDING;
}

// End e of bar i turns with its node in a spin about `axis`.
bool turns_with_node(const Restraints& r, std::size_t i, int e, const double* axis) {
  for (int k = 0; k < 3; ++k)
    if (along(axis, k) && !r.own[i][e][k]) return true;
  return false;
}

std::size_t root(std::vector<std::size_t>& parent, std::size_t x) {
  while (parent[x] != x) x = parent[x] = parent[parent[x]];
  return x;
}

}  // namespace

void stop_spins(const Model& m, const std::vector<BarAxes>& axes, Restraints& r) {
  const std::size_t bars = m.bars.size();
  r.spin_stopped.assign(bars, 0);
  // Groups: bars 0..bars-1, then the nodes.
  std::vector<std::size_t> parent(bars + m.nodes.size());
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  std::vector<std::vector<std::pair<std::size_t, int>>> ends(m.nodes.size());
  for (std::size_t i = 0; i < bars; ++i)
    for (int e = 0; e < 2; ++e) {
      const std::size_t node = static_cast<std::size_t>(m.bars[i].nodes[e]);
      ends[node].push_back({i, e});
      if (turns_with_node(r, i, e, axes[i].rotation.data())) parent[root(parent, i)] = root(parent, bars + node);
    }
  std::vector<std::vector<std::size_t>> members(parent.size());  // the bars of each group, by its root
  for (std::size_t i = 0; i < bars; ++i) members[root(parent, i)].push_back(i);

  std::vector<bool> held(parent.size(), false);
  for (std::size_t i = 0; i < bars; ++i) {
    const std::size_t g = root(parent, i);
    const double* axis = axes[i].rotation.data();
    held[g] = held[g] || !parallel(axis, axes[members[g][0]].rotation.data());
    for (int e = 0; e < 2; ++e)
      for (int k = 0; k < 3; ++k) held[g] = held[g] || (along(axis, k) && r.own[i][e][k] && r.own_held[i][e][k]);
  }
  for (std::size_t n = 0; n < m.nodes.size(); ++n) {
    const std::size_t g = root(parent, bars + n);
    if (members[g].empty()) continue;
    const double* axis = axes[members[g][0]].rotation.data();
    for (int k = 0; k < 3; ++k) held[g] = held[g] || (along(axis, k) && r.held[n][3 + k]);
    // Another bar that turns with the node is bent by the spin.
    for (const auto& [i, e] : ends[n])
      held[g] = held[g] || (turns_with_node(r, i, e, axis) && !parallel(axis, axes[i].rotation.data()));
  }

  for (std::size_t g = 0; g < parent.size(); ++g) {
    if (members[g].empty() || held[g]) continue;
    bool stopped = false;
    for (std::size_t i : members[g]) {
      const double* axis = axes[i].rotation.data();
      for (int e = 0; e < 2 && !stopped; ++e) {
        int best = -1;
        for (int k = 0; k < 3; ++k)
          if (along(axis, k) && r.own[i][e][k] && !r.own_held[i][e][k] &&
              (best < 0 || std::fabs(axis[k]) > std::fabs(axis[best])))
            best = k;
        if (best < 0) continue;
        r.own_held[i][e][best] = true;
        stopped = true;
      }
      if (stopped) break;
    }
    if (stopped)
      for (std::size_t i : members[g]) r.spin_stopped[i] = static_cast<int>(members[g].size());
  }
}

}  // namespace framemodel
