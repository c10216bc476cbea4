//===- report_json.cpp - The findings as one JSON document ---------------===//
//
// Every key, its type and its unit are in docs/framecheck-json.md, which a
// test reads against real documents. A number that is not finite is null.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <nlohmann/json.hpp>

namespace framecheck {

namespace {

using Json = nlohmann::ordered_json;

// An empty optional becomes null here. A value that is present but infinite or NaN passes through
// as a number, and the library writes it as null when the document is dumped.
Json number(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

// Bar, unknown, file and line are left out when they are not set, so a reader tests for the key
// rather than for a 0. Bars and unknowns count from 1, which leaves 0 free to mean none.
Json finding(const Finding& w) {
  Json j = {{"kind", w.kind}, {"text", w.text}};
  if (w.bar) j["bar"] = w.bar;
  if (w.unknown) j["unknown"] = w.unknown;
  if (w.file) j["file"] = w.file;
  // A line number means nothing without its file, so it needs both.
  if (w.file && w.line) j["line"] = w.line;
  return j;
}

Json findings(const std::vector<Finding>& list) {
  // Starting from an explicit array makes an empty list come out as [] and not as null.
  Json j = Json::array();
  for (const Finding& w : list) j.push_back(finding(w));
  return j;
}

// An indent of -1 puts the document on one line. UTF-8 stays unescaped, and the replace handler
// puts U+FFFD for bytes that are not valid UTF-8, such as a title typed in another encoding; the
// default handler would throw and lose the whole report.
std::string text_of(const Json& j) {
  return j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

// The ordered JSON type keeps keys in the order they are assigned, so moving a statement moves its
// key in the output. The status follows the warnings alone; notes leave it at "ok".
std::string json_report(const Findings& f) {
  Json o;
  o["status"] = f.warnings.empty() ? "ok" : "warnings";
  o["title"] = f.title;
  o["neq"] = f.neq;
  o["nbars"] = f.nbars;
  o["half_band"] = f.analysed ? Json(f.half_band) : Json(nullptr);
  o["cos_dat"] = !f.geometry_present ? "absent" : f.geometry_used ? "compared" : "not this model's";
  o["member_loads"] = f.member_loads.state;
  o["solved"] = f.solved;
  o["condition"] = number(f.condition);
  o["digits_lost"] = number(f.digits_lost);
  o["error_bound_single"] = number(f.error_bound_single);
  // These three are plain members, not optionals, so f.solved has to decide between the figure and
  // null.
  o["error_bound"] = f.solved ? Json(f.error_bound) : Json(nullptr);
  o["displacements"] = f.solved ? Json(f.displacements) : Json(nullptr);
  o["displacement_bounds"] = f.solved ? Json(f.displacement_bounds) : Json(nullptr);
  o["frame_size"] = f.frame_size > 0 ? Json(f.frame_size) : Json(nullptr);
  if (f.precision) {
    const auto& p = *f.precision;
    // The order is that of the kinds in compare_precision: 0 translations, 1 rotations, 2 end
    // forces, 3 end moments.
    o["precision"] = {{"translations", p[0]}, {"rotations", p[1]}, {"forces", p[2]}, {"moments", p[3]}};
  } else {
    o["precision"] = nullptr;
  }
  o["residual"] = number(f.residual);
  o["mechanism"] = Json::array();
  for (const MechanismUnknown& m : f.mechanism)
    o["mechanism"].push_back({{"unknown", m.unknown}, {"bar", m.place.bar}, {"end", m.place.end},
                              {"dof", m.place.bar ? component_key(m.place.component) : "ux"}});
  o["reactions"] = Json::array();
  for (const Reaction& r : f.reactions) {
    Json ends = Json::array();
    for (const auto& e : r.ends) ends.push_back({e[0], e[1]});
    // Node 0 and an empty xyz mark a reaction listed by bar end, without COS.DAT; both become
    // null.
    o["reactions"].push_back({{"node", r.node ? Json(r.node) : Json(nullptr)},
                              {"xyz", r.xyz ? Json(*r.xyz) : Json(nullptr)},
                              {"ends", ends},
                              {"force", r.force},
                              {"moment", r.moment}});
  }
  if (f.equilibrium) {
    const auto& e = *f.equilibrium;
    o["equilibrium"] = {{"force", {e[0], e[1], e[2]}}, {"moment", {e[3], e[4], e[5]}}};
  } else {
    o["equilibrium"] = nullptr;
  }
  o["warnings"] = findings(f.warnings);
  o["notes"] = findings(f.notes);
  const FramecalcRun& r = f.framecalc;
  // Of errpar and why exactly one is filled in: a finished run has an error parameter, an
  // unfinished one a reason.
  o["framecalc"] = {{"finished", r.finished},
                    {"errpar", r.finished ? Json(stiffness::error_parameter(r.solution)) : Json(nullptr)},
                    {"why", r.finished ? Json(nullptr) : Json(r.why)}};
  return text_of(o);
}

std::string json_error(std::string_view message) {
  // The message as standard error shows it: the empty line first and CR LF
  // line ends; here its lines joined by LF.
  std::string text;
  // Carriage returns go first, so that the trimming below meets bare line feeds: "\nA\r\nB\r\n"
  // becomes "A\nB". Line feeds inside the message stay.
  for (char c : message)
    if (c != '\r') text += c;
  while (!text.empty() && text.front() == '\n') text.erase(0, 1);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text_of(Json{{"status", "error"}, {"error", text}});
}

}  // namespace framecheck
