//===- case_state.cpp - Whose files a case folder holds, and how the run went
//
// framerun keeps framecalc's console in CONSOLE.TXT: a run-time error message in it, or no stop line, means the
// run failed, whatever files it left. A run that ended may still have
// solved a singular matrix.
//
//===----------------------------------------------------------------------===//
#include "framereport.hpp"

namespace framereport {

std::string failed_run(const std::string& console) {
  // The console's lines, CR LF or LF; the message of a failure is the line
  // that starts with "run-time error" and the one after it.
  std::size_t from = 0;
  bool stopped = false, cause = false;
  std::string message;
  while (from < console.size()) {
    std::size_t end = console.find('\n', from);
    if (end == std::string::npos) end = console.size();
    std::string line = console.substr(from, end - from);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (cause) {
      message += " (" + line.substr(line.rfind("- ", 0) == 0 ? 2 : 0) + ")";
      cause = false;
    }
    if (line.rfind("run-time error", 0) == 0 && message.empty()) {
      message = line;
      cause = true;
    }
    if (line == "Stop - Program terminated.") stopped = true;
    from = end + 1;
  }
  if (!message.empty()) return "framecalc's run failed: " + clean_text(message);
  if (!stopped) return "framecalc's run did not end (CONSOLE.TXT has no stop line)";
  return {};
}

std::string meaningless(const CaseFiles& files) {
  if (files.errpar == -1)
    return "the stiffness matrix is not positive definite (framecalc's error parameter -1): "
           "the displacements and end forces are meaningless";
  for (const Verdict::Finding& f : files.verdict.warnings)
    if (f.kind == "mechanism")
      return "framecheck finds a mechanism (" + f.text +
             "): the stiffness matrix is singular, the displacements and end forces are meaningless";
  return {};
}

}  // namespace framereport
