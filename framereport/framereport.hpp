//===- framereport.hpp - The results of an analysis on one page ----------===//
//
// framereport runs in a folder where framecalc has run: a plain folder of a
// model typed by hand, or the folder framemodel wrote (MODEL.JSON, and one
// folder per load case). It gathers every case's results by node and by
// bar, adds the member loads, combines the cases, and writes RESULTS.JSON
// and REPORT.HTML, changing nothing else:
//
//   Model model = read_model_folder();           // or read_plain_folder(model, files)
//   read_case_folder(model, c, files);           // each load case's folder
//   CaseResult r = case_result(model, c, files);
//   combine(...); envelope(...);
//   results_document(...); drawing_document(...); report_page(...);
//
// Inside, lengths are cm and forces kgf, as in the case folders' files;
// the outputs give them in the model's units (Units).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "bar_diagrams.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framereport {

using Vec3 = std::array<double, 3>;
using Vec6 = std::array<double, 6>;
using Vec12 = std::array<double, 12>;
using Json = nlohmann::ordered_json;

// The units of the outputs: one model length in cm, one model force in kgf.
struct Units {
  std::string length = "cm", force = "kgf";
  double length_cm = 1.0, force_kgf = 1.0;
};

struct Node {
  std::string name;
  Vec3 xyz{};                     // model units, as given
  std::array<int, 6> unknowns{};  // its own global components: n >= 1 unknown n, 0 held, -1 free but stiffened by no bar
  std::array<bool, 6> held{};     // components held at the node (by a support or the plane)
  bool support = false;           // its reactions are reported
};

struct Bar {
  int number = 0;                  // from 1, the order of the model file
  std::array<int, 2> nodes{};      // elements of Model::nodes
  double length = 0.0;             // cm
  std::array<double, 9> rotation{};  // lambda, row by row: local x, y, z in global X, Y, Z
  double EA = 0.0, EIy = 0.0, EIz = 0.0;  // kgf, kgf cm^2
  std::array<int, 12> index{};     // the bar's index numbers in the model file
};

struct LoadCase {
  std::string name;
  std::string folder;  // "." for the folder itself
  std::string digest;  // of its KARKp0.DAT; empty: nothing to check it against
  std::vector<std::vector<results::MemberLoad>> member_loads;  // per bar, cm and kgf
  std::vector<Vec12> fixed_end_forces;                         // per bar
  std::vector<Vec6> nodal_loads;                               // per node, global
};

struct Combination {
  std::string name;
  std::vector<std::pair<int, double>> factors;  // element of Model::cases, factor
};

struct Model {
  bool from_model_json = false;
  std::string title;
  Units units;
  std::string plane;  // "xz", "xy", "yz", or empty
  std::vector<Node> nodes;
  std::vector<Bar> bars;
  int neq = 0, half_band = 0;
  std::vector<LoadCase> cases;
  std::vector<Combination> combinations;
};

// framecheck's verdict on a case (its CHECK.JSON), as far as the page shows it.
struct Verdict {
  bool present = false;
  std::string status;  // "ok", "warnings", "error", or what the file says
  struct Finding {
    std::string kind, text;
  };
  std::vector<Finding> warnings, notes;
  std::string error;  // "error" of a failed check, or why the file could not be read
};

// What a case folder's files give, before the member loads are added.
struct CaseFiles {
  bool valid = true;
  std::string why;              // when not valid
  int errpar = 0;               // framecalc's error parameter
  std::vector<double> unknown;  // the value of unknown n at element n-1: translations
                                // from st_DB.DAT, rotations from the report
  std::vector<Vec12> end_forces;  // framecalc's, per bar, local
  Verdict verdict;
};

// The results of one load case or combination, cm, kgf and radians.
struct CaseResult {
  std::string name;
  bool valid = true;
  std::string why;
  std::vector<std::string> notes;
  std::vector<std::pair<std::string, double>> factors;  // a combination's cases
  std::vector<Vec6> displacements;      // per node, global
  std::vector<Vec12> end_forces;        // per bar, local, member loads included
  std::vector<Vec12> end_displacements; // per bar, local
  std::vector<Vec6> reactions;          // per node; those of Node::support are reported
  std::vector<std::vector<results::MemberLoad>> member_loads;  // per bar
  Verdict verdict;
};

// The envelope of the combinations: for every value its largest and
// smallest, and which combination (element of the list) gives each.
struct Bound {
  double max = 0.0, min = 0.0;
  int max_by = -1, min_by = -1;       // -1: nothing taken yet
  double at_max = 0.0, at_min = 0.0;  // within the span: where, cm
  void take(double hi, double at_hi, double lo, double at_lo, int by);
  void take(double v, int by) { take(v, 0.0, v, 0.0, by); }
};
struct Envelope {
  std::vector<std::array<Bound, 6>> displacements;  // per node
  std::vector<std::array<Bound, 6>> reactions;      // per node
  std::vector<std::array<Bound, 12>> end_forces;    // per bar
  std::vector<std::array<Bound, results::QUANTITIES>> span;  // per bar
};

// --- refusing ------------------------------------------------------------------

// framereport's own refusals are thrown, so that what the run holds on the
// heap is released before the run ends with the refusal's one line.
struct Refused {
  std::string text;
};
[[noreturn]] void refuse(std::string_view text);

// --- reading ------------------------------------------------------------------

// MODEL.JSON of the current folder, read by its reader (results/model_json)
// and checked for what framereport needs besides; a document that is not
// one is refused.
Model read_model_folder();

// A plain folder: the nodes numbered by their positions (COS.DAT, or the bars
// placed from st_S.DAT), the one load case of KARKp0.DAT, and its files.
void read_plain_folder(Model& model, CaseFiles& files);

// The files of one case folder of MODEL.JSON. Refuses a folder whose
// KARKp0.DAT is not the case's, whose results are not those of its
// KARKp0.DAT (an earlier run's: the report's echo is not the file), or whose
// KARKp0.DAT MODEL.JSON does not describe; a run of framecalc that failed,
// or a matrix that is not positive definite, makes the case not valid.
void read_case_folder(const Model& model, const LoadCase& c, CaseFiles& files);

// Whether the console framecalc left in CONSOLE.TXT tells of a failed run:
// the message, or empty when the run ended normally (or there is no file).
std::string failed_run(const std::string& console);

// CHECK.JSON of a case folder, when there is one.
Verdict read_verdict(const std::string& folder);

// Why a case whose files were read has no results that mean anything: its
// stiffness matrix is not positive definite (framecalc's error parameter
// -1), or framecheck finds a mechanism (which framecalc's single precision
// may let through); empty when neither.
std::string meaningless(const CaseFiles& files);

// --- working out ----------------------------------------------------------------

// End forces with the member loads, displacements by node, reactions.
CaseResult case_result(const Model& model, const LoadCase& c, const CaseFiles& files);

// Whether the case's loads in MODEL.JSON, on each unknown (the nodal loads
// given there and the equivalent nodal loads of the fixed-end forces), are
// `loads`, KARKp0.DAT's, to the single precision framecalc reads them in:
// the first unknown whose load differs, or 0.
int differing_load(const Model& model, const LoadCase& c, std::span<const float> loads);

// A combination of valid cases; not valid when one of its cases is not.
CaseResult combine(const Model& model, const Combination& combination,
                   const std::vector<CaseResult>& cases);

// The bar's diagrams in a case.
results::BarDiagrams bar_diagrams(const Model& model, const CaseResult& r, int bar);

// The envelope of the valid combinations; none when there is none.
std::optional<Envelope> envelope(const Model& model, const std::vector<CaseResult>& combinations);

// --- writing --------------------------------------------------------------------

// Text that may be shown anywhere: valid UTF-8, every control character other
// than tab, line feed and carriage return (and every byte of a malformed
// sequence) replaced by '?'.
std::string clean_text(std::string_view text);
// The same, escaped for HTML element text and for an attribute value in
// double quotes.
std::string html_text(std::string_view text);
std::string html_attribute(std::string_view text);
// A JSON document as the text of a <script> element: <, >, & and the line
// and paragraph separators written as \u escapes, so that nothing in it can
// end the element or be read as markup.
std::string script_json(const Json& document);

// A number to `digits` significant digits; not finite stays as it is.
double rounded(double value, int digits);

// RESULTS.JSON as a document.
Json results_document(const Model& model, const std::vector<CaseResult>& cases,
                      const std::vector<CaseResult>& combinations,
                      const std::optional<Envelope>& envelope);

// A document as text, indented one blank a level: an object or list whose
// members are all numbers, texts, booleans or null stands on one line. Ends
// with a line feed.
std::string results_text(const Json& document);

// What the page draws besides RESULTS.JSON: the bars' local axes and, per
// case and combination, their diagrams and deflected shapes at stations.
Json drawing_document(const Model& model, const std::vector<CaseResult>& cases,
                      const std::vector<CaseResult>& combinations);

// REPORT.HTML: the template with the model's summary, the cases and every
// document inside.
std::string report_page(const Model& model, const std::vector<CaseResult>& cases,
                        const std::vector<CaseResult>& combinations, const Json& results,
                        const Json& drawing);

// The whole run: reads, works out, writes both files, stops.
[[noreturn]] void run_framereport();

}  // namespace framereport
