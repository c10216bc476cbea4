//===- combinations.cpp - Load cases combined with factors ---------------===//
//
// The analysis is linear, so every result of a combination is the sum of
// its cases' results times their factors: displacements, end forces,
// reactions, and the member loads its diagrams are drawn from.
//
//===----------------------------------------------------------------------===//
#include "framereport.hpp"

namespace framereport {

namespace {

template <std::size_t N>
void add_scaled(std::vector<std::array<double, N>>& to, const std::vector<std::array<double, N>>& from,
                double factor) {
  for (std::size_t i = 0; i < to.size() && i < from.size(); ++i)
    for (std::size_t k = 0; k < N; ++k) to[i][k] += factor * from[i][k];
}

}  // namespace

CaseResult combine(const Model& model, const Combination& combination,
                   const std::vector<CaseResult>& cases) {
  CaseResult r;
  r.name = combination.name;
  for (const auto& [c, factor] : combination.factors) r.factors.emplace_back(cases[c].name, factor);
  for (const auto& [c, factor] : combination.factors)
    if (!cases[c].valid) {
      r.valid = false;
      r.why = "its load case \"" + cases[c].name + "\" is not valid";
      return r;
    }
  r.displacements.assign(model.nodes.size(), Vec6{});
  r.reactions.assign(model.nodes.size(), Vec6{});
  r.end_forces.assign(model.bars.size(), Vec12{});
  r.end_displacements.assign(model.bars.size(), Vec12{});
  r.member_loads.assign(model.bars.size(), {});
  for (const auto& [c, factor] : combination.factors) {
    const CaseResult& one = cases[c];
    add_scaled(r.displacements, one.displacements, factor);
    add_scaled(r.reactions, one.reactions, factor);
    add_scaled(r.end_forces, one.end_forces, factor);
    add_scaled(r.end_displacements, one.end_displacements, factor);
    for (std::size_t b = 0; b < model.bars.size(); ++b)
      for (results::MemberLoad load : one.member_loads[b]) {
        load.w1 *= factor;
        load.w2 *= factor;
        load.value *= factor;
        r.member_loads[b].push_back(load);
      }
  }
  return r;
}

}  // namespace framereport
