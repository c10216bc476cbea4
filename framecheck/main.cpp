//===- main.cpp - framecheck: an independent check of a frame analysis ---===//
#include "framecheck.hpp"

#include "framecalc.hpp"

#include "command_line.hpp"
#include "textio.hpp"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
  const std::string about = framecheck::help_text();
  const textio::ProgramHelp help = {"framecheck", "framecheck [--json] [--help | --version]",
                                    about.c_str()};
  bool json = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    textio::answer_help_or_version(arg, help);
    if (arg != "--json")
      textio::refuse_command_line(help,
                                  "unknown argument '" + std::string(arg.substr(0, 100)) + "'");
    json = true;
  }
  textio::begin_run();
  framecalc::choose_solver_form("framecheck");  // framecheck solves with framecalc's solver
  const framecheck::Findings findings = framecheck::check_model();
  const std::string report = json ? framecheck::json_report(findings) : framecheck::text_report(findings);
  std::fwrite(report.data(), 1, report.size(), stdout);
  return std::fflush(stdout) == 0 ? framecheck::exit_status(findings) : 1;
}
