//===- run_framereport.cpp - The run of framereport ----------------------===//
//
// Every file is read and checked before an output is opened, so a refused
// run leaves the old outputs as they were; both are then replaced together
// when the run ends. framereport computes in double precision on values it
// has checked, and lets a value that is not finite become null, so it runs
// with the floating-point traps off.
//
//===----------------------------------------------------------------------===//
#include "framereport.hpp"

#include "textio.hpp"

#include <cfenv>
#include <sys/stat.h>

namespace framereport {

namespace {

constexpr int RESULTS_UNIT = 7;  // "RESULTS.JSON"
constexpr int PAGE_UNIT = 8;     // "REPORT.HTML"

void write_file(int unit, const char* name, const std::string& bytes) {
  textio::open_binary_unit(unit, name);
  textio::write_bytes(unit, bytes.data(), bytes.size());
}

}  // namespace

void run_framereport() {
  ::fedisableexcept(FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);

  Model model;
  std::vector<CaseResult> cases;
  struct stat info {};
  if (::stat("MODEL.JSON", &info) == 0) {
    model = read_model_json();
    for (const LoadCase& c : model.cases) cases.push_back(case_result(model, c, read_case_folder(model, c)));
  } else {
    CaseFiles files;
    read_plain_folder(model, files);
    cases.push_back(case_result(model, model.cases[0], files));
  }
  std::vector<CaseResult> combinations;
  for (const Combination& c : model.combinations) combinations.push_back(combine(model, c, cases));
  const std::optional<Envelope> bounds = envelope(model, combinations);

  const Json results = results_document(model, cases, combinations, bounds);
  const Json drawing = drawing_document(model, cases, combinations);
  const std::string page = report_page(model, cases, combinations, results, drawing);
  write_file(RESULTS_UNIT, "RESULTS.JSON", results_text(results));
  write_file(PAGE_UNIT, "REPORT.HTML", page);
  textio::stop_run();
}

}  // namespace framereport
