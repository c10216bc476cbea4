//===- envelopes.cpp - The largest and smallest of every result ----------===//
//
// Over the valid combinations: every displacement, reaction and end force,
// and within each bar's span its diagrams and deflection, each with the
// combination that gives it (the first one, on a tie).
//
//===----------------------------------------------------------------------===//
#include "framereport.hpp"

namespace framereport {

void Bound::take(double hi, double at_hi, double lo, double at_lo, int by) {
  if (max_by < 0 || hi > max) max = hi, at_max = at_hi, max_by = by;
  if (min_by < 0 || lo < min) min = lo, at_min = at_lo, min_by = by;
}

std::optional<Envelope> envelope(const Model& model, const std::vector<CaseResult>& combinations) {
  Envelope e;
  e.displacements.resize(model.nodes.size());
  e.reactions.resize(model.nodes.size());
  e.end_forces.resize(model.bars.size());
  e.span.resize(model.bars.size());
  bool any = false;
  for (std::size_t c = 0; c < combinations.size(); ++c) {
    const CaseResult& r = combinations[c];
    if (!r.valid) continue;
    any = true;
    const int by = static_cast<int>(c);
    for (std::size_t j = 0; j < model.nodes.size(); ++j)
      for (int k = 0; k < 6; ++k) {
        e.displacements[j][k].take(r.displacements[j][k], by);
        e.reactions[j][k].take(r.reactions[j][k], by);
      }
    for (std::size_t b = 0; b < model.bars.size(); ++b) {
      for (int k = 0; k < 12; ++k) e.end_forces[b][k].take(r.end_forces[b][k], by);
      const results::BarDiagrams d = bar_diagrams(model, r, static_cast<int>(b));
      for (int q = 0; q < results::QUANTITIES; ++q) {
        const results::Extreme x = d.extreme(static_cast<results::Quantity>(q));
        e.span[b][q].take(x.max, x.at_max, x.min, x.at_min, by);
      }
    }
  }
  if (!any) return std::nullopt;
  return e;
}

}  // namespace framereport
