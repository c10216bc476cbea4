//===- reactions.cpp - What the supports carry, and global equilibrium ---===//
//
// A restrained degree of freedom (index number 0) of a bar end is held by a
// support; the force the support exerts on the frame there is the bar's end
// force in global axes, K u, less the loads that fall there (member loads,
// from MODEL.JSON). With COS.DAT the support ends are merged into nodes,
// the positions results numbers for every program, and the loads and
// reactions are summed about the origin, with the forces of unknowns shared
// by several nodes (constraints); without it each support end is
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

// The forces that unknowns shared by bar ends at several points carry
// between them. Such an unknown is a constraint (a floor whose nodes move
// along X and Y as one): the bar ends' forces on it balance the load on it in
// all, but at each point its share differs from the load there, and those
// differences, at their points, are forces on the frame like the reactions.
// Where two of the ends carry the same six numbers the model makes them one
// node, and COS.DAT's points for them are at fault: no constraint there.
void add_constraint_forces(const ModelData& model, const Nodes& nodes, const Analysis& a,
                           const std::vector<Place>& places, Sums& sums, int& shared) {
  struct Share {
    int node;
    int component;  // 1..6
    double force;   // the bar ends' forces there, summed
  };
  struct End {
    std::array<int, 6> numbers;
    int node;
  };
  const std::size_t neq = static_cast<std::size_t>(unknowns(model));
  std::vector<std::vector<Share>> shares(neq + 1);
  auto end_of = [&](int bar, int end) {
    End e{{}, nodes.END_NODE[static_cast<std::size_t>(2 * (bar - 1) + end - 1)]};
    for (int c = 1; c <= 6; ++c) e.numbers[static_cast<std::size_t>(c - 1)] = index_number(model, bar, 6 * (end - 1) + c);
    return e;
  };
  for (int bar = 1; bar <= bars(model); ++bar)
    for (int end = 1; end <= 2; ++end) {
      const End e = end_of(bar, end);
      for (int c = 1; c <= 6; ++c) {
        const int n = e.numbers[static_cast<std::size_t>(c - 1)];
        if (n == 0) continue;
        const double F = a.end_forces[static_cast<std::size_t>(bar - 1)][static_cast<std::size_t>(6 * (end - 1) + c - 1)];
        std::vector<Share>& here = shares[static_cast<std::size_t>(n)];
        auto at = std::find_if(here.begin(), here.end(), [&](const Share& s) { return s.node == e.node && s.component == c; });
        if (at == here.end()) here.push_back({e.node, c, F});
        else at->force += F;
      }
    }
  // The bar ends of the few unknowns shared by several points, and only theirs
  // (every unknown's would cost a large frame hundreds of kilobytes).
  std::vector<std::vector<End>> ends(neq + 1);
  for (int bar = 1; bar <= bars(model); ++bar)
    for (int end = 1; end <= 2; ++end)
      for (int c = 1; c <= 6; ++c) {
        const int n = index_number(model, bar, 6 * (end - 1) + c);
        if (n != 0 && shares[static_cast<std::size_t>(n)].size() >= 2) ends[static_cast<std::size_t>(n)].push_back(end_of(bar, end));
      }
  shared = 0;
  for (int n = 1; n <= unknowns(model); ++n) {
    const std::vector<Share>& here = shares[static_cast<std::size_t>(n)];
    const Place& p = places[static_cast<std::size_t>(n - 1)];
    if (here.size() < 2 || std::binary_search(a.zero_rows.begin(), a.zero_rows.end(), n)) continue;
    const std::vector<End>& e = ends[static_cast<std::size_t>(n)];
    bool one_node_apart = false;
    for (std::size_t i = 0; i < e.size() && !one_node_apart; ++i)
      for (std::size_t j = i + 1; j < e.size() && !one_node_apart; ++j)
        one_node_apart = e[i].node != e[j].node && e[i].numbers == e[j].numbers;
    if (one_node_apart) continue;
    ++shared;
    const int load_node = nodes.END_NODE[static_cast<std::size_t>(2 * (p.bar - 1) + p.end - 1)];
    for (const Share& s : here) {
      // What the constraint exerts on the node: the ends' share, less the load there.
      const double load = s.node == load_node && s.component == p.component ? model.LOAD[static_cast<std::size_t>(n - 1)] : 0;
      Point force{}, moment{};
      (s.component <= 3 ? force[s.component - 1] : moment[s.component - 4]) = s.force - load;
      sums.add(nodes.POS[static_cast<std::size_t>(s.node - 1)], force, moment);
    }
  }
}

// What to look at when the balance fails, from the warnings already there.
std::string balance_advice(const Findings& f) {
  const auto warned = [&f](const char* kind) {
    return std::any_of(f.warnings.begin(), f.warnings.end(), [kind](const Finding& w) { return w.kind == kind; });
  };
  const bool geometry = warned("geometry"), data = warned("data");
  if (geometry && data)
    return "the model's lengths, angles and index records are not those of COS.DAT's points: mend what "
           "the geometry and data warnings name";
  if (geometry) return "the model's lengths and angles are not those of COS.DAT's points: mend what the geometry warnings name";
  if (data)
    return "the index records the data warnings name put bar forces at other points or components than "
           "COS.DAT's: mend them first";
  return "the bars' lengths and angles agree with COS.DAT, but not where its points put them: check that each "
         "bar's index record joins the bars COS.DAT joins, or COS.DAT itself";
}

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
  add_constraint_forces(model, node_table, a, places, sums, f.shared_unknowns);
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
                            ") kgf·cm: " + balance_advice(f)});
}

}  // namespace framecheck
