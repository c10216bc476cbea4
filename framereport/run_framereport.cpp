//===- run_framereport.cpp - The run of framereport ----------------------===//
//
// Every file is read and checked before an output is opened, so a refused
// run leaves the old outputs as they were; both are then replaced together
// when the run ends. A run may end inside another program's reader, which
// does not come back: what the run holds lives in one static record. framereport computes in double precision on values it
// has checked, and lets a value that is not finite become null, so it runs
// with the floating-point traps off.
//
//===----------------------------------------------------------------------===//
#include "framereport.hpp"

#include "console_line.hpp"
#include "package/files.hpp"
#include "textio.hpp"

#include <cfenv>
#include <sys/stat.h>

namespace framereport {

namespace {

// What a run holds while other readers may end it (a read failure, a
// refusal of the readers of a finished run): kept here, where it stays reachable, and
// made afresh by every run.
struct Run {
  Model model;
  CaseFiles files;
  std::vector<CaseResult> cases, combinations;
  std::string results, page;
};
Run RUN;

void gather() {
  Run& r = RUN;
  struct stat info {};
  if (::stat("MODEL.JSON", &info) == 0) {
    r.model = read_model_folder();
    for (const LoadCase& c : r.model.cases) {
      read_case_folder(r.model, c, r.files);
      r.cases.push_back(case_result(r.model, c, r.files));
    }
  } else {
    read_plain_folder(r.model, r.files);
    r.cases.push_back(case_result(r.model, r.model.cases[0], r.files));
  }
  for (const Combination& c : r.model.combinations) r.combinations.push_back(combine(r.model, c, r.cases));
  const std::optional<Envelope> bounds = envelope(r.model, r.combinations);
  const Json results = results_document(r.model, r.cases, r.combinations, bounds);
  const Json drawing = drawing_document(r.model, r.cases, r.combinations);
  r.page = report_page(r.model, r.cases, r.combinations, results, drawing);
  r.results = results_text(results);
}

void write_file(const package::File& file, const std::string& bytes) {
  textio::open_binary_unit(file.unit, file.name);
  textio::write_bytes(file.unit, bytes.data(), bytes.size());
}

}  // namespace

void refuse(std::string_view text) {
  throw Refused{textio::console_line(text, 300)};
}

void run_framereport() {
  ::fedisableexcept(FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  RUN = Run{};
  // Room for the refusal's line, so that nothing of the run is on the heap
  // when it ends with it.
  static char refusal[512];
  std::size_t refused = 0;
  try {
    gather();
  } catch (const Refused& r) {
    refused = r.text.copy(refusal, sizeof refusal);
  }
  if (refused > 0) {
    RUN = Run{};
    textio::refuse_run(std::string_view(refusal, refused));
  }
  write_file(package::RESULTS_FILE, RUN.results);
  write_file(package::REPORT_PAGE, RUN.page);
  textio::stop_run();
}

}  // namespace framereport
