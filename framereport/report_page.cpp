//===- report_page.cpp - REPORT.HTML from its template -------------------===//
//
// The template (page/report.html) holds {{name}} marks; each is replaced by
// a part built here, in one pass from left to right, so nothing inserted is
// read for marks again. The model's summary and the list of cases are HTML
// written here, every user text escaped for where it stands; the page's
// script builds the rest from the documents inside.
//
//===----------------------------------------------------------------------===//
#include "framereport.hpp"
#include "page_files.hpp"

#include <map>

namespace framereport {

namespace {

// Builds the page as one string. report_page renders the summary tables and the case choices to
// HTML, packs the results and the drawing into one JSON document, and hands these parts, with the
// style sheet and the script, to filled, which sets them into the template. row puts its value in
// as markup, so a caller escapes user text before passing it; the cell builders escape their own.
// No state is kept between calls.
std::string row(std::string_view head, const std::string& value) {
  return "<tr><th>" + std::string(head) + "</th><td>" + value + "</td></tr>\n";
}

// An empty status becomes the class status-error with the label "unreadable", so a verdict that is
// present still shows a label.
std::string verdict_cell(const Verdict& v) {
  if (!v.present) return "<span class=\"status status-none\">no CHECK.JSON</span>";
  std::string out = "<span class=\"status status-" + html_attribute(v.status.empty() ? "error" : v.status) +
                    "\">" + html_text(v.status.empty() ? "unreadable" : v.status) + "</span>";
  if (!v.error.empty()) out += " " + html_text(v.error);
  // The loop goes over pointers to the two lists, so the address tells which one is at hand and
  // picks its class. An empty list leaves no empty ul behind.
  for (const auto* list : {&v.warnings, &v.notes}) {
    if (list->empty()) continue;
    out += list == &v.warnings ? "<ul class=\"warnings\">" : "<ul class=\"notes\">";
    for (const Verdict::Finding& f : *list)
      out += "<li><span class=\"kind\">" + html_text(f.kind) + "</span> " + html_text(f.text) + "</li>";
    out += "</ul>";
  }
  return out;
}

// Notes a and b of a valid result give "valid; a; b". The notes of a result that is not valid are
// not shown, just its reason.
std::string results_cell(const CaseResult& r) {
  if (!r.valid) return "<span class=\"invalid\">not valid</span>: " + html_text(r.why);
  std::string out = "valid";
  for (const std::string& note : r.notes) out += "; " + html_text(note);
  return out;
}

// cases[k] must be the result of model.cases[k]: the folder is taken from the model by the same
// index.
std::string summary(const Model& model, const std::vector<CaseResult>& cases,
                    const std::vector<CaseResult>& combinations) {
  const Units& u = model.units;
  std::string out = "<table class=\"summary\">\n";
  out += row("Read from", model.from_model_json ? "MODEL.JSON and its load case folders"
                                                : "a folder of framecalc's files (no MODEL.JSON)");
  out += row("Nodes", std::to_string(model.nodes.size()));
  out += row("Bars", std::to_string(model.bars.size()));
  out += row("Unknowns", std::to_string(model.neq));
  out += row("Half-band width", std::to_string(model.half_band));
  // The units are escaped one by one, because the &middot; between them is markup and must reach
  // the page as it is.
  out += row("Units", "lengths " + html_text(u.length) + ", forces " + html_text(u.force) + ", moments " +
                          html_text(u.force) + "&middot;" + html_text(u.length) + ", rotations rad");
  if (!model.plane.empty()) out += row("Plane frame", "in the " + html_text(model.plane) + " plane");
  out += row("Load cases", std::to_string(cases.size()));
  out += row("Combinations", std::to_string(combinations.size()));
  out += "</table>\n<table class=\"verdicts\">\n<thead><tr><th>Load case</th><th>Folder</th>"
         "<th>Results</th><th>framecheck</th></tr></thead>\n<tbody>\n";
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const CaseResult& r = cases[k];
    out += std::string("<tr class=\"") + (r.valid ? "valid" : "invalid") + "\"><td>" + html_text(r.name) +
           "</td><td>" + html_text(model.cases[k].folder) + "</td><td>" + results_cell(r) + "</td><td>" +
           verdict_cell(r.verdict) + "</td></tr>\n";
  }
  return out + "</tbody>\n</table>\n";
}

// Load cases come first, then combinations, the order in which drawing_document lists its
// drawings. The second group is left out when there are no combinations.
std::string case_options(const std::vector<CaseResult>& cases, const std::vector<CaseResult>& combinations) {
  auto option = [](const CaseResult& r) {
    return "<option value=\"" + html_attribute(r.name) + "\">" + html_text(r.name) +
           (r.valid ? "" : " (not valid)") + "</option>\n";
  };
  std::string out = "<optgroup label=\"Load cases\">\n";
  for (const CaseResult& r : cases) out += option(r);
  out += "</optgroup>\n";
  if (combinations.empty()) return out;
  out += "<optgroup label=\"Combinations\">\n";
  for (const CaseResult& r : combinations) out += option(r);
  return out + "</optgroup>\n";
}

// For "a{{title}}b" open is 1 and close is 8, so the name is the 5 characters from 3, and the
// search goes on at 10, behind the mark.
std::string filled(std::string_view text, const std::map<std::string, std::string, std::less<>>& parts) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0;;) {
    const std::size_t open = text.find("{{", at);
    // When no mark opens, close takes over npos from open. The one test below then covers both a
    // text without further marks and a mark that is never closed, and copies the rest unchanged.
    const std::size_t close = open == std::string_view::npos ? open : text.find("}}", open);
    if (close == std::string_view::npos) {
      out.append(text.substr(at));
      return out;
    }
    const auto part = parts.find(text.substr(open + 2, close - open - 2));
    out.append(text.substr(at, open - at));
    // A name without a part keeps its mark in the page, braces included.
    if (part == parts.end())
      out.append(text.substr(open, close + 2 - open));
    else
      out.append(part->second);
    at = close + 2;
  }
}

}  // namespace

std::string report_page(const Model& model, const std::vector<CaseResult>& cases,
                        const std::vector<CaseResult>& combinations, const Json& results,
                        const Json& drawing) {
  const std::string title = model.title.empty() ? "Frame results" : model.title;
  const Json data = {{"results", results}, {"drawing", drawing}};
  // The title is escaped as element text, which leaves quotes alone, so its mark belongs between
  // tags and not in an attribute's value.
  return filled(page::TEMPLATE, {{"title", html_text(title)},
                                 {"summary", summary(model, cases, combinations)},
                                 {"cases", case_options(cases, combinations)},
                                 {"style", std::string(page::STYLE)},
                                 {"script", std::string(page::SCRIPT)},
                                 {"data", script_json(data)}});
}

}  // namespace framereport
