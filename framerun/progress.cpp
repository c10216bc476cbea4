//===- progress.cpp - One line per case and stage on the terminal --------===//
//
// A stage's line is begun before the program starts, so a long run shows
// what it is doing, and ended with the verdict; what the program said that
// is worth reading follows, indented. Names and the programs' words are
// the user's text: each is made one line of plain text first.
//
//===----------------------------------------------------------------------===//
#include "progress.hpp"

#include "console_line.hpp"

#include <cstdio>

namespace framerun {

std::string case_label(const Case& c, std::size_t number, std::size_t count) {
  std::string label = "case " + std::to_string(number) + "/" + std::to_string(count) + " \"" +
                      textio::console_line(c.name, 80) + "\"";
  if (c.folder != ".") label += " (" + textio::console_line(c.folder, 80) + ")";
  return label;
}

void begin_stage(const std::string& label, const char* program) {
  std::printf("%s: %s ...", label.c_str(), program);
  std::fflush(stdout);
}

void end_stage(const Stage& stage) {
  std::printf(" %s\n", textio::console_line(stage.word).c_str());
  for (const std::string& line : stage.lines) std::printf("    %s\n", textio::console_line(line).c_str());
  std::fflush(stdout);
}

}  // namespace framerun
