//===- case_folder.cpp - One load case's folder, checked and read --------===//
//
// In this order: the folder's KARKp0.DAT must be the case's (its digest);
// a failed run of framecalc makes the case not valid without reading its
// files; the files must be whole and belong together (their readers); they
// must be the results of this KARKp0.DAT: the report's echo of the model is
// the file, read by framecalc's reader, to every printed digit (else they
// are an earlier run's); MODEL.JSON must describe that file: its bars,
// index numbers, unknowns and loads; and a singular matrix makes the case
// not valid.
//
// The echo holds every value the results follow from, so results of other
// loads, sections or numbering are told from it exactly. End forces that
// do not balance the loads say nothing more: framecalc's single precision
// may leave sound results of an ill-conditioned model out of balance, which
// is framecheck's to weigh.
//
//===----------------------------------------------------------------------===//
#include "folder_files.hpp"

#include "model_file.hpp"
#include "small_file.hpp"

namespace framereport {

namespace {

// Named by its folder, unless that is the run's own.
[[noreturn]] void refuse_case(const LoadCase& c, std::string_view why) {
  refuse("framereport: " + (c.folder == "." ? std::string() : c.folder.substr(0, 60) + ": ") + std::string(why));
}

[[noreturn]] void refuse_earlier(const LoadCase& c, const std::string& what) {
  refuse_case(c, "the results there are not those of its KARKp0.DAT (an earlier run's?): " + what +
                     "; run framecalc there again");
}

[[noreturn]] void refuse_model_json(const LoadCase& c, const std::string& what) {
  refuse_case(c, "MODEL.JSON does not describe its KARKp0.DAT: " + what + "; run framemodel again");
}

// MODEL.JSON against the case's KARKp0.DAT, which `P` has been found to be
// the report of.
void check_model_json(const Model& model, const LoadCase& c, const results::Run& P) {
  if (static_cast<std::size_t>(P.BARS.NBARS) != model.bars.size())
    refuse_model_json(c, "it has " + std::to_string(P.BARS.NBARS) + " bars");
  for (std::size_t b = 0; b < model.bars.size(); ++b)
    for (int k = 0; k < 12; ++k)
      if (P.BARS.INDEX[12 * b + k] != model.bars[b].index[k])
        refuse_model_json(c, "the index numbers of bar " + std::to_string(b + 1) + " differ");
  if (P.REPORT.NDISP != model.neq) refuse_model_json(c, "it has " + std::to_string(P.REPORT.NDISP) + " unknowns");
  if (const int n = differing_load(model, c, results::model_file_loads()))
    refuse_model_json(c, "the load on unknown " + std::to_string(n) + " differs");
}

void check_model_file(const LoadCase& c) {
  const std::string fault = results::model_file_fault(c.folder, c.digest);
  if (!fault.empty()) refuse_case(c, fault + "; run framemodel again");
}

// Why framecalc's run failed, from the console framerun kept, or empty. A
// console that is not framerun's file (not a regular one, larger than
// framecalc's) tells nothing, and is refused.
std::string failed_here(const LoadCase& c) {
  std::string why;
  const std::optional<std::string> console =
      results::read_small_file(c.folder + "/CONSOLE.TXT", results::LARGEST_CONSOLE, why);
  if (!console && why == results::FILE_MISSING) return {};
  if (!console) refuse_case(c, "CONSOLE.TXT: " + why);
  return failed_run(*console);
}

}  // namespace

void read_case_folder(const Model& model, const LoadCase& c, CaseFiles& files) {
  files = CaseFiles{};
  check_model_file(c);
  files.verdict = read_verdict(c.folder);
  files.why = failed_here(c);
  if (!files.why.empty()) {
    files.valid = false;
    return;
  }
  // Nothing of this run but what `files` and the model hold is on the heap
  // here: the readers may end the run.
  const results::Run& P = read_folder_results(c.folder);
  std::string differs;
  in_folder(c.folder, [&] { differs = results::model_file_difference(P); });
  if (!differs.empty()) refuse_earlier(c, "the report echoes another model: " + differs + " differs");
  check_model_json(model, c, P);
  take_results(P, files);

  files.why = meaningless(files);
  files.valid = files.why.empty();
}

}  // namespace framereport
