//===- reactions.cpp - What the supports carry, and global equilibrium ---===//
//
// A restrained degree of freedom (index number 0) of a bar end is held by a
// support; the force the support exerts on the frame there is the bar's end
// force in global axes, K u, less the loads that fall there (member loads,
// from MODEL.JSON). With COS.DAT the support ends are merged into nodes,
// the positions results numbers for every program, and the loads and
// reactions are summed about the origin; without it each support end is
// listed by itself.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <algorithm>
#include <cmath>

namespace framecheck {

namespace {

using Point = std::array<double, 3>;

// Sums of loads and reactions above this share of their magnitudes.
constexpr double BALANCE_LIMIT = 1e-3;

Point cross(const Point& a, const Point& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double largest(const Point& p) { return std::max({std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])}); }

// Adds a force at a point to the sums, and its size to the magnitudes.
struct Sums {
  Point force{}, moment{};
  double force_size = 0, moment_size = 0;
  void add(const Point& at, const Point& f, const Point& m) {
    const Point r = cross(at, f);
    for (int k = 0; k < 3; ++k) {
      force[k] += f[k];
      moment[k] += r[k] + m[k];
    }
    force_size += largest(f);
    moment_size += largest(r) + largest(m);
  }
};

}  // namespace

void compute_reactions(const ModelData& model, const Nodes& node_table, const Analysis& a,
                       const std::vector<Place>& places, Findings& f) {
  if (!a.solved) return;
  const bool nodes = node_table.from_geometry;
  auto node_of = [&node_table](int bar, int end) { return node_table.END_NODE[static_cast<std::size_t>(2 * (bar - 1) + end - 1)]; };
  auto at_node = [&node_table](int node) { return node_table.POS[static_cast<std::size_t>(node - 1)]; };
  for (int bar = 1; bar <= bars(model); ++bar) {
    const Vector12& F = a.end_forces[static_cast<std::size_t>(bar - 1)];
    for (int end = 1; end <= 2; ++end) {
      Point force{}, moment{};
      bool held = false;
      for (int c = 1; c <= 6; ++c) {
        const int k = 6 * (end - 1) + c;
        if (index_number(model, bar, k) != 0) continue;
        held = true;
        (c <= 3 ? force[c - 1] : moment[c - 4]) = F[k - 1];
      }
      if (!held) continue;
      Reaction* r = nullptr;
      if (nodes) {
        const int node = node_of(bar, end);
        for (Reaction& other : f.reactions)
          if (other.node == node) r = &other;
        if (r == nullptr) {
          f.reactions.emplace_back();
          r = &f.reactions.back();
          r->node = node;
          r->xyz = at_node(node);
        }
      } else {
        f.reactions.emplace_back();
        r = &f.reactions.back();
      }
      r->ends.push_back({bar, end});
      for (int k = 0; k < 3; ++k) {
        r->force[k] += force[k];
        r->moment[k] += moment[k];
      }
    }
  }
  if (!nodes) return;

  // The loads on held components that MODEL.JSON gives (nodal, and the
  // member loads' share): the supports carry them, and they are loads too.
  Sums sums;
  const MemberLoads& member = f.member_loads;
  if (member.state == "included")
    for (Reaction& r : f.reactions) {
      std::vector<std::string> taken;
      for (const auto& end : r.ends) {
        const auto node = member.node_of_end.find(end);
        if (node == member.node_of_end.end() ||
            std::find(taken.begin(), taken.end(), node->second) != taken.end())
          continue;
        taken.push_back(node->second);
        const auto held = member.held.find(node->second);
        if (held == member.held.end()) continue;
        const auto& h = held->second;
        const Point force{h[0], h[1], h[2]}, moment{h[3], h[4], h[5]};
        for (int k = 0; k < 3; ++k) {
          r.force[k] -= force[k];
          r.moment[k] -= moment[k];
        }
        sums.add(*r.xyz, force, moment);
      }
    }
  for (int n = 1; n <= unknowns(model); ++n) {
    const Place& p = places[static_cast<std::size_t>(n - 1)];
    const double load = model.LOAD[static_cast<std::size_t>(n - 1)];
    // A load on an unknown nothing resists goes nowhere; its warning says so.
    if (p.bar == 0 || load == 0 || std::binary_search(a.zero_rows.begin(), a.zero_rows.end(), n)) continue;
    Point force{}, moment{};
    (p.component <= 3 ? force[p.component - 1] : moment[p.component - 4]) = load;
    sums.add(at_node(node_of(p.bar, p.end)), force, moment);
  }
  for (const Reaction& r : f.reactions) sums.add(*r.xyz, r.force, r.moment);
  f.equilibrium = {sums.force[0],  sums.force[1],  sums.force[2],
                   sums.moment[0], sums.moment[1], sums.moment[2]};
  f.equilibrium_size = {sums.force_size, sums.moment_size};
  if (largest(sums.force) > BALANCE_LIMIT * sums.force_size ||
      largest(sums.moment) > BALANCE_LIMIT * sums.moment_size)
    f.warnings.push_back(
        {"equilibrium", "loads and reactions do not balance at the points COS.DAT gives: force (" +
                            number_text(sums.force[0]) + ", " + number_text(sums.force[1]) + ", " +
                            number_text(sums.force[2]) + ") kgf, moment about the origin (" +
                            number_text(sums.moment[0]) + ", " + number_text(sums.moment[1]) + ", " +
                            number_text(sums.moment[2]) +
                            ") kgf·cm: the model's lengths and angles are not those of COS.DAT's "
                            "points; check the geometry warnings, or COS.DAT itself"});
}

}  // namespace framecheck
