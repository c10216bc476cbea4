//===- folder_files.cpp - A folder's side files and report, read ---------===//
//
// The readers name fixed files in the current folder, so a case folder is
// read from inside it, and the folder of the run is the current one again
// afterwards. (A refusal ends the run inside the case folder, before any
// output is open.)
//
//===----------------------------------------------------------------------===//
#include "folder_files.hpp"

#include "package/files.hpp"

#include <charconv>
#include <cstdlib>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace framereport {

namespace {

results::Run RUN;  // static: with 999 bars far too large for the stack

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

[[noreturn]] void refuse_folder(const std::string& folder, std::string_view why) {
  refuse("framereport: " + (folder == "." ? std::string() : folder.substr(0, 60) + ": ") + std::string(why));
}

// The run's folder while a case folder is read; a run that ends in there
// leaves it open, and the next closes it.
int RUN_FOLDER = -1;

// A single-precision value as the shortest decimal that gives it back: the
// digits the file holds, without those of the widening to double.
double as_written(float v) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}

}  // namespace

void in_folder(const std::string& folder, const std::function<void()>& read) {
  if (RUN_FOLDER >= 0) ::close(RUN_FOLDER);
  RUN_FOLDER = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (RUN_FOLDER < 0 || ::chdir(folder.c_str()) != 0) refuse_folder(folder, "the folder cannot be entered");
  read();
  const bool back = ::fchdir(RUN_FOLDER) == 0;
  ::close(RUN_FOLDER);
  RUN_FOLDER = -1;
  if (!back) refuse_folder(folder, "the run's folder cannot be entered again");
}

const results::Run& read_folder_results(const std::string& folder) {
  for (const char* name : {package::BAR_FILE.name, package::NODES_FILE.name, package::REPORT_FILE.name})
    if (!exists(folder + "/" + name))
      refuse_folder(folder, std::string("no ") + name + "; framecalc has not run here");
  std::destroy_at(&RUN);
  std::construct_at(&RUN);
  in_folder(folder, [] { results::read_run(RUN, "framereport"); });
  if (!RUN.REPORT.PRESENT) refuse_folder(folder, "no KARK00.RES; framecalc has not run here");
  return RUN;
}

void take_results(const results::Run& P, CaseFiles& files) {
  const results::Report& R = P.REPORT;
  files.errpar = R.ERRPAR;
  files.unknown.assign(static_cast<std::size_t>(R.NDISP), 0.0);
  for (int n = 0; n < R.NDISP; ++n) files.unknown[n] = as_written(R.DISP[n]);
  const stiffness::NodeNumbers* numbers[3] = {&P.NODE_NUM_X, &P.NODE_NUM_Y, &P.NODE_NUM_Z};
  for (int J = 1; J <= P.NCALC; ++J)
    for (int K = 0; K < 3; ++K) {
      const int n = (*numbers[K])[J - 1];
      if (n >= 1 && n <= R.NDISP) files.unknown[n - 1] = as_written(static_cast<float>(P.CALC_TRANS[J - 1][K]));
    }
  files.end_forces.assign(static_cast<std::size_t>(P.BARS.NBARS), Vec12{});
  for (int I = 0; I < P.BARS.NBARS; ++I)
    for (int k = 0; k < 12; ++k) files.end_forces[I][k] = as_written(R.FORCE[12 * I + k]);
}

}  // namespace framereport
