//===- progress.cpp - One line per case and stage on the terminal --------===//
//
// A stage's line is begun before the program starts, so a long run shows
// what it is doing, and ended with the verdict; what the program said that
// is worth reading follows, indented.
//
//===----------------------------------------------------------------------===//
#include "progress.hpp"

#include <cstdio>

namespace framerun {

std::string case_label(const Case& c, std::size_t number, std::size_t count) {
  std::string label = "case " + std::to_string(number) + "/" + std::to_string(count) + " \"" + c.name + "\"";
  if (c.folder != ".") label += " (" + c.folder + ")";
  return label;
}

void begin_stage(const std::string& label, const char* program) {
  std::printf("%s: %s ...", label.c_str(), program);
  std::fflush(stdout);
}

void end_stage(const Stage& stage) {
  std::printf(" %s\n", stage.word.c_str());
  for (const std::string& line : stage.lines) std::printf("    %s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace framerun
