//===- main.cpp - Entry point of frameplot -------------------------------===//
#include "frameplot.hpp"

#include "command_line.hpp"
#include "textio.hpp"

int main(int argc, char** argv) {
  // Looks through all arguments before the run begins, so a request may stand anywhere among them.
  for (int k = 1; k < argc; ++k) textio::answer_help_or_version(argv[k], frameplot::FRAMEPLOT_HELP);
  textio::begin_run();
  // With argc 0 the count must be 0: -1 cast to std::size_t would be huge.
  frameplot::run_frameplot(std::span<const char* const>(argv + 1, argc > 0 ? static_cast<std::size_t>(argc - 1) : 0));
}
