//===- case_results.cpp - One case's results by node and by bar ----------===//
//
// framecalc's end forces are those of the equivalent nodal loads alone; the
// bar's true end forces add its fixed-end forces (the bar held at both ends
// under its own loads). The reactions follow from the true end forces at
// each support: what the bars take from the node there, less the loads
// applied to it, on the components that are held. The same loads, on the
// unknowns, are what KARKp0.DAT must hold.
//
//===----------------------------------------------------------------------===//
#include "framereport.hpp"

#include "bar_rotation.hpp"

#include <cmath>

namespace framereport {

namespace {

double value_of(const CaseFiles& files, int n) {
  return n >= 1 && static_cast<std::size_t>(n) <= files.unknown.size() ? files.unknown[n - 1] : 0.0;
}

const Vec12& fixed_end(const LoadCase& c, std::size_t bar) {
  static const Vec12 none{};
  return bar < c.fixed_end_forces.size() ? c.fixed_end_forces[bar] : none;
}

}  // namespace

CaseResult case_result(const Model& model, const LoadCase& c, const CaseFiles& files) {
  CaseResult r;
  r.name = c.name;
  r.valid = files.valid;
  r.why = files.why;
  r.verdict = files.verdict;
  if (!r.valid) return r;
  if (files.errpar > 0)
    r.notes.push_back(files.errpar == 100
                          ? "framecalc's solver warned (its error parameter does not fit two digits)"
                          : "framecalc's solver warned at row " + std::to_string(files.errpar + 1) +
                                " (error parameter " + std::to_string(files.errpar) +
                                "): digits may be lost");

  r.displacements.assign(model.nodes.size(), Vec6{});
  for (std::size_t j = 0; j < model.nodes.size(); ++j)
    for (int k = 0; k < 6; ++k) r.displacements[j][k] = value_of(files, model.nodes[j].unknowns[k]);

  const std::size_t nbars = model.bars.size();
  r.end_forces.assign(nbars, Vec12{});
  r.end_displacements.assign(nbars, Vec12{});
  r.member_loads.assign(nbars, {});
  r.reactions.assign(model.nodes.size(), Vec6{});
  for (std::size_t b = 0; b < nbars; ++b) {
    const Bar& bar = model.bars[b];
    results::BarCase of_case{.length = bar.length, .EA = bar.EA, .EIy = bar.EIy, .EIz = bar.EIz,
                             .rotation = bar.rotation, .end_forces = files.end_forces[b],
                             .fixed_end_forces = fixed_end(c, b), .displacements = {}, .loads = {}};
    for (int k = 0; k < 12; ++k) of_case.displacements[k] = value_of(files, bar.index[k]);
    if (b < c.member_loads.size()) of_case.loads = c.member_loads[b];
    const results::BarInput in = results::bar_input(of_case);
    r.end_forces[b] = in.end_forces;
    r.end_displacements[b] = in.end_displacements;
    r.member_loads[b] = in.loads;

    const Vec12 on_nodes = results::ends_to_global(bar.rotation, r.end_forces[b]);
    for (int e = 0; e < 2; ++e) {
      const Node& node = model.nodes[bar.nodes[e]];
      for (int k = 0; k < 6; ++k)
        if (node.held[k] && bar.index[6 * e + k] == 0) r.reactions[bar.nodes[e]][k] += on_nodes[6 * e + k];
    }
  }
  for (std::size_t j = 0; j < model.nodes.size() && j < c.nodal_loads.size(); ++j)
    for (int k = 0; k < 6; ++k)
      if (model.nodes[j].held[k]) r.reactions[j][k] -= c.nodal_loads[j][k];
  return r;
}

int differing_load(const Model& model, const LoadCase& c, std::span<const float> loads) {
  const std::size_t neq = loads.size();
  std::vector<double> load(neq, 0.0), size(neq, 0.0);
  auto add = [&](int n, double v) {
    if (n < 1 || static_cast<std::size_t>(n) > neq) return;
    load[n - 1] += v;
    size[n - 1] += std::fabs(v);
  };
  for (std::size_t j = 0; j < model.nodes.size() && j < c.nodal_loads.size(); ++j)
    for (int k = 0; k < 6; ++k) add(model.nodes[j].unknowns[k], c.nodal_loads[j][k]);
  for (std::size_t b = 0; b < model.bars.size(); ++b) {
    const Vec12 equivalent = results::ends_to_global(model.bars[b].rotation, fixed_end(c, b));
    for (int k = 0; k < 12; ++k) add(model.bars[b].index[k], -equivalent[k]);
  }
  // KARKp0.DAT holds each load to nine digits, read into a float: a few
  // parts in 10^8 of the loads that meet there.
  for (std::size_t n = 0; n < neq; ++n)
    if (!(std::fabs(load[n] - loads[n]) <= 1e-6 * size[n])) return static_cast<int>(n) + 1;
  return 0;
}

results::BarDiagrams bar_diagrams(const Model& model, const CaseResult& r, int bar) {
  const Bar& b = model.bars[static_cast<std::size_t>(bar)];
  results::BarInput in;
  in.length = b.length;
  in.EA = b.EA;
  in.EIy = b.EIy;
  in.EIz = b.EIz;
  in.end_forces = r.end_forces[static_cast<std::size_t>(bar)];
  in.end_displacements = r.end_displacements[static_cast<std::size_t>(bar)];
  in.loads = r.member_loads[static_cast<std::size_t>(bar)];
  return results::BarDiagrams(in);
}

}  // namespace framereport
