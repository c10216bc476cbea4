//===- page_data.cpp - What the page draws besides RESULTS.JSON ----------===//
//
// The page draws from these numbers and computes nothing of the bars: the
// frame's geometry (also for a case without results), each bar's local
// axes, and per case and combination each bar's internal forces and its
// deflected axis at stations along it. Bars without member loads have
// straight diagrams (two stations) and a cubic deflection (nine); loaded
// bars get both sides of every load's ends and eight stations per piece
// between. Five significant digits are plenty for a drawing.
//
//===----------------------------------------------------------------------===//
#include "model_units.hpp"

#include "bar_rotation.hpp"

namespace framereport {

namespace {

constexpr int DRAWN_DIGITS = 5;

Json rounded_list(const double* v, std::size_t n, double scale) {
  Json out = Json::array();
  for (std::size_t k = 0; k < n; ++k) out.push_back(rounded(v[k] * scale, DRAWN_DIGITS));
  return out;
}

// Local x, y and z of the bar in global axes: the rows of lambda.
Json axes_of(const Bar& b) { return rounded_list(b.rotation.data(), 9, 1.0); }

Json bar_drawing(const Model& model, const CaseResult& r, std::size_t b, const Scale& s) {
  const results::BarDiagrams d = bar_diagrams(model, r, static_cast<int>(b));
  const auto& l = model.bars[b].rotation;
  Json fx = Json::array(), f = Json::array(), dx = Json::array(), dv = Json::array();
  const int per_piece = d.loaded() ? 8 : 1;
  for (const results::Station& st : d.stations(per_piece)) {
    fx.push_back(rounded(st.x * s.length, DRAWN_DIGITS));
    for (int q = 0; q < results::FORCE_QUANTITIES; ++q)
      f.push_back(rounded(st.values[q] * s.of_quantity(q), DRAWN_DIGITS));
  }
  for (const results::Station& st : d.stations(8)) {
    dx.push_back(rounded(st.x * s.length, DRAWN_DIGITS));
    // The displacement of the axis in global axes.
    const double* u = &st.values[results::FORCE_QUANTITIES];
    const Vec3 global = results::to_global(l, {u[0], u[1], u[2]});
    for (int K = 0; K < 3; ++K) dv.push_back(rounded(global[K] * s.length, DRAWN_DIGITS));
  }
  return {{"fx", std::move(fx)}, {"f", std::move(f)}, {"dx", std::move(dx)}, {"d", std::move(dv)}};
}

// Bars in the order of the model; nothing for a case without results.
Json case_drawing(const Model& model, const CaseResult& r, const Scale& s) {
  if (!r.valid) return Json();
  Json bars = Json::array();
  for (std::size_t b = 0; b < model.bars.size(); ++b) bars.push_back(bar_drawing(model, r, b, s));
  return {{"bars", std::move(bars)}};
}

}  // namespace

Json drawing_document(const Model& model, const std::vector<CaseResult>& cases,
                      const std::vector<CaseResult>& combinations) {
  const Scale s(model.units);
  // Lists in the model's order: the page's tables follow it.
  Json nodes = Json::array();
  for (const Node& n : model.nodes)
    nodes.push_back({{"name", n.name},
                     {"xyz", Json::array({rounded(n.xyz[0], 9), rounded(n.xyz[1], 9), rounded(n.xyz[2], 9)})},
                     {"support", n.support}});
  Json bars = Json::array();
  for (const Bar& b : model.bars)
    bars.push_back({{"bar", std::to_string(b.number)},
                    {"nodes", {model.nodes[b.nodes[0]].name, model.nodes[b.nodes[1]].name}},
                    {"length", rounded(b.length * s.length, DRAWN_DIGITS)},
                    {"axes", axes_of(b)}});
  Json drawn = Json::array();
  for (const CaseResult& r : cases) drawn.push_back(case_drawing(model, r, s));
  for (const CaseResult& r : combinations) drawn.push_back(case_drawing(model, r, s));
  return {{"nodes", std::move(nodes)}, {"bars", std::move(bars)}, {"cases", std::move(drawn)}};
}

}  // namespace framereport
