//===- results_json.cpp - RESULTS.JSON, in the model's units -------------===//
//
// docs/results-json.md gives every key. Values keep nine significant
// digits: enough for every single-precision value of the files, and no
// digits of the unit conversion's rounding.
//
//===----------------------------------------------------------------------===//
#include "model_units.hpp"

#include <algorithm>

namespace framereport {

namespace {

// Turns the model, its cases, combinations and envelope into one JSON document, and that document
// into text. results_document calls case_document for each load case and combination and
// envelope_document for the bounds; these scale and round the numbers, through list and bounds
// where a quantity has several components. One Scale, made from the model's units, serves the
// whole document. results_text then lays the finished document out through write_text, which
// changes no value.
constexpr int DIGITS = 9;
// The order must agree with results::Quantity and with Scale::of_quantity: forces at 0 to 2,
// moments at 3 to 5, displacements at 6 to 8. Otherwise a value would get another's name or unit.
constexpr const char* QUANTITY_KEYS[results::QUANTITIES] = {"N",  "Vy", "Vz", "T", "My",
                                                            "Mz", "ux", "uy", "uz"};

// The member pointer picks the kind of scale, so one template serves displacements and forces.
// With twelve end forces, k = 7 gives 7 % 6 = 1, a force, and k = 10 gives 4, a moment.
template <std::size_t N>
Json list(const std::array<double, N>& v, const Scale& s, double (Scale::*of)(int) const) {
  Json out = Json::array();
  for (std::size_t k = 0; k < N; ++k) out.push_back(rounded(v[k] * (s.*of)(static_cast<int>(k)), DIGITS));
  return out;
}

// No scale is applied here, unlike the places along a bar: a node's coordinates go out as the node
// holds them.
Json xyz_of(const Node& n) {
  return Json::array({rounded(n.xyz[0], DIGITS), rounded(n.xyz[1], DIGITS), rounded(n.xyz[2], DIGITS)});
}

// A load case (with its folder) or a combination (with its factors).
Json case_document(const Model& model, const CaseResult& r, const LoadCase* load_case, const Scale& s) {
  // Members keep the order in which they are added, so the order of these assignments is the order
  // of the keys in the file.
  Json c = Json::object();
  c["name"] = r.name;
  if (load_case != nullptr) {
    c["folder"] = load_case->folder;
  } else {
    c["factors"] = Json::array();
    // Factors have no unit, so they are neither scaled nor rounded.
    for (const auto& [name, factor] : r.factors) c["factors"].push_back({{"case", name}, {"factor", factor}});
  }
  c["valid"] = r.valid;
  // A result that is not valid ends with its reason. Its displacements, forces and reactions are
  // not read, so they need not be filled.
  if (!r.valid) {
    c["why"] = r.why;
    return c;
  }
  c["notes"] = r.notes;
  Json nodes = Json::object(), bars = Json::object(), reactions = Json::object();
  // The name is the key: of two nodes with one name, just the later one's values would remain.
  for (std::size_t j = 0; j < model.nodes.size(); ++j)
    nodes[model.nodes[j].name] = {{"xyz", xyz_of(model.nodes[j])},
                                  {"displacement", list(r.displacements[j], s, &Scale::of_displacement)}};
  for (std::size_t b = 0; b < model.bars.size(); ++b) {
    const Bar& bar = model.bars[b];
    Json span = Json::object();
    const results::BarDiagrams d = bar_diagrams(model, r, static_cast<int>(b));
    for (int q = 0; q < results::QUANTITIES; ++q) {
      const results::Extreme e = d.extreme(static_cast<results::Quantity>(q));
      const double k = s.of_quantity(q);
      // A value takes the scale of its quantity, its place along the bar that of a length. In a
      // model in metres the length scale is 1 / 100, so a place of 250 cm is written as 2.5.
      span[QUANTITY_KEYS[q]] = {{"max", rounded(e.max * k, DIGITS)},
                                {"at_max", rounded(e.at_max * s.length, DIGITS)},
                                {"min", rounded(e.min * k, DIGITS)},
                                {"at_min", rounded(e.at_min * s.length, DIGITS)}};
    }
    bars[std::to_string(bar.number)] = {
        {"nodes", {model.nodes[bar.nodes[0]].name, model.nodes[bar.nodes[1]].name}},
        {"end_forces", list(r.end_forces[b], s, &Scale::of_force)},
        {"span", std::move(span)}};
  }
  // r.reactions is indexed by node and not by support, so j still fits when other nodes are
  // skipped.
  for (std::size_t j = 0; j < model.nodes.size(); ++j)
    if (model.nodes[j].support)
      reactions[model.nodes[j].name] = list(r.reactions[j], s, &Scale::of_force);
  // Moved in once built: ordered_json keeps its members in a vector, so a
  // reference into it does not outlive the next member.
  c["nodes"] = std::move(nodes);
  c["bars"] = std::move(bars);
  c["reactions"] = std::move(reactions);
  return c;
}

// The four lists run in parallel: entry k of max_by names the result that gives entry k of max.
// The indices point into by, so by must be the list the envelope was made from, in the same order.
template <std::size_t N>
Json bounds(const std::array<Bound, N>& b, const std::vector<CaseResult>& by, const Scale& s,
            double (Scale::*of)(int) const) {
  Json j = {{"max", Json::array()}, {"max_by", Json::array()}, {"min", Json::array()}, {"min_by", Json::array()}};
  for (std::size_t k = 0; k < N; ++k) {
    const double f = (s.*of)(static_cast<int>(k));
    j["max"].push_back(rounded(b[k].max * f, DIGITS));
    j["max_by"].push_back(by[b[k].max_by].name);
    j["min"].push_back(rounded(b[k].min * f, DIGITS));
    j["min_by"].push_back(by[b[k].min_by].name);
  }
  return j;
}

// A bar's span also records where each bound lies, since that place can differ between
// combinations; displacements, reactions and end forces belong to fixed places and need just the
// name.
Json envelope_document(const Model& model, const Envelope& e, const std::vector<CaseResult>& by,
                       const Scale& s) {
  Json nodes = Json::object(), reactions = Json::object(), bars = Json::object();
  for (std::size_t j = 0; j < model.nodes.size(); ++j) {
    nodes[model.nodes[j].name] = {{"displacement", bounds(e.displacements[j], by, s, &Scale::of_displacement)}};
    if (model.nodes[j].support)
      reactions[model.nodes[j].name] = bounds(e.reactions[j], by, s, &Scale::of_force);
  }
  for (std::size_t b = 0; b < model.bars.size(); ++b) {
    Json span = Json::object();
    for (int q = 0; q < results::QUANTITIES; ++q) {
      const Bound& x = e.span[b][q];
      const double k = s.of_quantity(q);
      span[QUANTITY_KEYS[q]] = {{"max", rounded(x.max * k, DIGITS)},
                                {"at_max", rounded(x.at_max * s.length, DIGITS)},
                                {"max_by", by[x.max_by].name},
                                {"min", rounded(x.min * k, DIGITS)},
                                {"at_min", rounded(x.at_min * s.length, DIGITS)},
                                {"min_by", by[x.min_by].name}};
    }
    bars[std::to_string(model.bars[b].number)] = {
        {"end_forces", bounds(e.end_forces[b], by, s, &Scale::of_force)}, {"span", std::move(span)}};
  }
  return {{"nodes", std::move(nodes)}, {"reactions", std::move(reactions)}, {"bars", std::move(bars)}};
}

// A value holding nothing but scalars stays on one line; a deeper one is opened with one member a
// line, indented one blank per level. So a quantity's max and min share a line, while the span
// around them is broken up. An empty list or object also stays on one line, because all_of is true
// for an empty range.
void write_text(const Json& v, int depth, std::string& out) {
  const auto scalar = [](const Json& x) { return !x.is_structured(); };
  if (!v.is_structured() || std::all_of(v.begin(), v.end(), scalar)) {
    // With replace, bytes that are not valid UTF-8 become the replacement character; the default
    // handler would throw.
    out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  const std::string indent(static_cast<std::size_t>(depth + 1), ' ');
  out += v.is_array() ? "[" : "{";
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    out += first ? "\n" : ",\n";
    first = false;
    out += indent;
    // The key goes through dump as well, which quotes and escapes it: node names are keys.
    if (v.is_object()) out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ";
    write_text(*it, depth + 1, out);
  }
  out += "\n" + std::string(static_cast<std::size_t>(depth), ' ') + (v.is_array() ? "]" : "}");
}

}  // namespace

std::string results_text(const Json& document) {
  std::string out;
  write_text(document, 0, out);
  return out + "\n";
}

Json results_document(const Model& model, const std::vector<CaseResult>& cases,
                      const std::vector<CaseResult>& combinations,
                      const std::optional<Envelope>& envelope) {
  const Scale s(model.units);
  Json doc = Json::object();
  doc["format"] = "frame RESULTS.JSON";
  doc["version"] = 1;
  doc["title"] = model.title;
  doc["source"] = model.from_model_json ? "MODEL.JSON" : "plain folder";
  doc["units"] = {{"length", model.units.length}, {"force", model.units.force}};
  doc["model"] = {{"nodes", model.nodes.size()},
                  {"bars", model.bars.size()},
                  {"unknowns", model.neq},
                  {"half_band", model.half_band},
                  {"plane", model.plane.empty() ? Json() : Json(model.plane)}};
  doc["load_cases"] = Json::array();
  // The pointer to the load case makes case_document write a folder; the null pointer for a
  // combination makes it write factors.
  for (std::size_t k = 0; k < cases.size(); ++k)
    doc["load_cases"].push_back(case_document(model, cases[k], &model.cases[k], s));
  doc["combinations"] = Json::array();
  for (const CaseResult& r : combinations) doc["combinations"].push_back(case_document(model, r, nullptr, s));
  // The envelope's indices refer to combinations, so that list is passed and not cases. Without an
  // envelope the key stays, with null.
  doc["envelopes"] = envelope ? envelope_document(model, *envelope, combinations, s) : Json();
  return doc;
}

}  // namespace framereport
