//===- main.cpp - framecheck: an independent check of a frame analysis ---===//
//
// The report goes to standard output in one piece, every write checked: a
// report that cannot be written whole ends with the write failure's message
// and exit status 1. Under --json a run that ends with exit status 1 still
// gives one document, {"status": "error", "error": <its message>}.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include "framecalc.hpp"

#include "command_line.hpp"
#include "textio.hpp"

#include <cerrno>
#include <string>
#include <string_view>

namespace {

// The message of a failure, as standard error shows it, also as the JSON
// document. framecheck's traps are off outside framecalc's steps, which have
// a handler of their own, so this never runs inside a signal handler.
void failure_as_json(std::string_view message) {
  (void)textio::write_fd(1, framecheck::json_error(message));  // if it fails, nothing more can be said
}

// All of `text` to standard output, or the run ends with the write's failure.
void write_report(const std::string& text) {
  if (!textio::write_fd(1, text)) textio::fail_write("CON", errno);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string about = framecheck::help_text();
  const textio::ProgramHelp help = {"framecheck", "framecheck [--json] [--help | --version]",
                                    about.c_str()};
  textio::begin_run();
  bool json = false;
  for (int k = 1; k < argc; ++k) json = json || std::string_view(argv[k]) == "--json";
  if (json) textio::set_failure_watch(failure_as_json);
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    textio::answer_help_or_version(arg, help);
    if (arg != "--json")
      textio::refuse_command_line(help,
                                  "unknown argument '" + std::string(arg.substr(0, 100)) + "'");
  }
  framecalc::choose_solver_form("framecheck");  // framecheck solves with framecalc's solver
  const framecheck::Findings& findings = framecheck::check_model();
  write_report(json ? framecheck::json_report(findings) : framecheck::text_report(findings));
  textio::end_run(framecheck::exit_status(findings));
}
