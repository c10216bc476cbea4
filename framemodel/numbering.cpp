//===- numbering.cpp - The unknowns, numbered node by node ---------------===//
//
// The nodes are put in an order, then each node's free components get the
// next numbers (ux uy uz rx ry rz), followed by the own rotations of the bar
// ends at that node. The order is reverse Cuthill-McKee on the node graph,
// started from each of the nodes of least degree in turn (up to 200 of them)
// and kept where it gives the smallest half-band; the file's order is kept
// when the reordering does no better. A rotation that no bar stiffens (every
// bar end at the node has it as its own) is not numbered.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"
#include "refusal.hpp"

#include "package/capacities.hpp"
#include "stiffness.hpp"

#include <algorithm>
#include <numeric>

namespace framemodel {
namespace {

constexpr int FREE = 1;  // a component that gets a number

struct Graph {
  std::vector<std::vector<int>> neighbours;  // by degree, then file order
  std::vector<std::vector<std::pair<int, int>>> ends;  // (bar, end) at each node, in bar order
  std::vector<int> reached;                  // the nodes a bar reaches, in file order
};

Graph node_graph(const Model& m) {
  Graph g;
  const std::size_t n = m.nodes.size();
  g.neighbours.resize(n);
  g.ends.resize(n);
  for (std::size_t i = 0; i < m.bars.size(); ++i) {
    const auto [a, b] = m.bars[i].nodes;
    g.neighbours[a].push_back(b);
    g.neighbours[b].push_back(a);
    g.ends[a].push_back({static_cast<int>(i), 0});
    g.ends[b].push_back({static_cast<int>(i), 1});
  }
  for (auto& list : g.neighbours) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  for (auto& list : g.neighbours)
    std::stable_sort(list.begin(), list.end(),
                     [&](int a, int b) { return g.neighbours[a].size() < g.neighbours[b].size(); });
  for (std::size_t k = 0; k < n; ++k)
    if (!g.ends[k].empty()) g.reached.push_back(static_cast<int>(k));
  return g;
}

// Cuthill-McKee from `start`, each further part of the graph from its node
// of least degree; then reversed.
std::vector<int> reverse_cuthill_mckee(const Graph& g, int start, const std::vector<int>& by_degree) {
  std::vector<bool> seen(g.neighbours.size(), false);
  std::vector<int> order;
  order.reserve(g.reached.size());
  std::size_t next_start = 0;
  int s = start;
  while (true) {
    seen[s] = true;
    std::size_t head = order.size();
    order.push_back(s);
    while (head < order.size()) {
      for (int v : g.neighbours[order[head++]]) {
        if (seen[v]) continue;
        seen[v] = true;
        order.push_back(v);
      }
    }
    while (next_start < by_degree.size() && seen[by_degree[next_start]]) ++next_start;
    if (next_start == by_degree.size()) break;
    s = by_degree[next_start];
  }
  std::reverse(order.begin(), order.end());
  return order;
}

// Which components are numbered: 0 held, -1 stiffened by no bar, FREE.
std::vector<std::array<int, 6>> component_states(const Model& m, const Restraints& r, const Graph& g) {
  std::vector<std::array<int, 6>> state(m.nodes.size());
  for (std::size_t n = 0; n < m.nodes.size(); ++n) {
    std::array<bool, 3> stiffened{};
    for (const auto& [bar, end] : g.ends[n])
      for (int k = 0; k < 3; ++k) stiffened[k] = stiffened[k] || !r.own[bar][end][k];
    for (int k = 0; k < 6; ++k) {
      const bool stiff = !g.ends[n].empty() && (k < 3 || stiffened[k - 3]);
      state[n][k] = r.held[n][k] ? 0 : stiff ? FREE : -1;
    }
  }
  return state;
}

struct Numbered {
  std::vector<std::array<int, 6>> node_unknowns;
  std::vector<std::array<int, 12>> index;
  int neq = 0;
  int half_band = 1;
  int widest_bar = 0;  // a bar that reaches the half-band
};

Numbered number_in_order(const Model& m, const Restraints& r, const Graph& g,
                         const std::vector<std::array<int, 6>>& state, const std::vector<int>& order) {
  Numbered out;
  out.node_unknowns.resize(m.nodes.size());
  std::vector<std::array<std::array<int, 3>, 2>> own(m.bars.size());
  for (std::size_t n = 0; n < m.nodes.size(); ++n)
    for (int k = 0; k < 6; ++k) out.node_unknowns[n][k] = state[n][k] == FREE ? 0 : state[n][k];
  for (int n : order) {
    for (int k = 0; k < 6; ++k)
      if (state[n][k] == FREE) out.node_unknowns[n][k] = ++out.neq;
    for (const auto& [bar, end] : g.ends[n])
      for (int k = 0; k < 3; ++k)
        own[bar][end][k] = r.own[bar][end][k] && !r.own_held[bar][end][k] ? ++out.neq : 0;
  }
  out.index.resize(m.bars.size());
  for (std::size_t i = 0; i < m.bars.size(); ++i) {
    int lo = 0, hi = 0;
    for (int e = 0; e < 2; ++e) {
      const std::array<int, 6>& u = out.node_unknowns[m.bars[i].nodes[e]];
      for (int k = 0; k < 6; ++k) {
        const int v = k < 3 ? u[k] : r.own[i][e][k - 3] ? own[i][e][k - 3] : u[k];
        out.index[i][6 * e + k] = v;
        if (v > 0) {
          lo = lo == 0 ? v : std::min(lo, v);
          hi = std::max(hi, v);
        }
      }
    }
    if (hi - lo > out.half_band) {
      out.half_band = hi - lo;
      out.widest_bar = static_cast<int>(i);
    }
  }
  return out;
}

}  // namespace

Numbering number_unknowns(const Model& m, const Restraints& r, NumberingOrder asked) {
  const Graph g = node_graph(m);
  const auto state = component_states(m, r, g);

  std::vector<int> file_order(m.nodes.size());
  std::iota(file_order.begin(), file_order.end(), 0);
  const Numbered as_given = number_in_order(m, r, g, state, file_order);

  // The count does not depend on the order; past the capacity, say at which
  // node of the file it is passed.
  if (as_given.neq > package::MAX_NEQ) {
    int node = 0;
    for (std::size_t n = 0; n < m.nodes.size(); ++n) {
      int most = 0;
      for (int k = 0; k < 6; ++k) most = std::max(most, as_given.node_unknowns[n][k]);
      for (const auto& [bar, end] : g.ends[n])
        for (int k = 3; k < 6; ++k) most = std::max(most, as_given.index[bar][6 * end + k]);
      if (most > package::MAX_NEQ) {
        node = static_cast<int>(n);
        break;
      }
    }
    refuse_at(m.file, m.nodes[node].at, "at most " + std::to_string(package::MAX_NEQ) + " unknowns",
              std::to_string(as_given.neq) + ", more than that from node " + in_quotes(m.nodes[node].name) + " on");
  }

  Numbered best = as_given;
  int reordered_half_band = as_given.half_band;
  if (!g.reached.empty()) {
    std::vector<int> by_degree = g.reached;
    std::stable_sort(by_degree.begin(), by_degree.end(),
                     [&](int a, int b) { return g.neighbours[a].size() < g.neighbours[b].size(); });
    bool first = true;
    Numbered reordered;
    const std::size_t starts = std::min<std::size_t>(by_degree.size(), 200);
    for (std::size_t k = 0; k < starts; ++k) {
      std::vector<int> order = reverse_cuthill_mckee(g, by_degree[k], by_degree);
      for (std::size_t n = 0; n < m.nodes.size(); ++n)
        if (g.ends[n].empty()) order.push_back(static_cast<int>(n));
      Numbered candidate = number_in_order(m, r, g, state, order);
      if (first || candidate.half_band < reordered.half_band) reordered = std::move(candidate);
      first = false;
    }
    reordered_half_band = reordered.half_band;
    if (asked == NumberingOrder::small_band && reordered.half_band < as_given.half_band) best = std::move(reordered);
  }

  Numbering out;
  out.neq = best.neq;
  out.half_band = best.half_band;
  out.half_band_as_given = as_given.half_band;
  out.half_band_reordered = reordered_half_band;
  out.order = asked;
  out.node_unknowns = std::move(best.node_unknowns);
  out.index = std::move(best.index);
  const std::int64_t entries = stiffness::band_entries(out.neq, out.half_band);
  if (entries > package::MAX_BAND) {
    const Bar& b = m.bars[best.widest_bar];
    refuse_at(m.file, b.at, "at most " + std::to_string(package::MAX_BAND) + " band entries",
              std::to_string(entries) + " (" + std::to_string(out.neq) + " unknowns, half-band " +
                  std::to_string(out.half_band) + " at bar " + std::to_string(b.number) + ")");
  }
  return out;
}

}  // namespace framemodel
