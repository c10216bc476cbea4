//===- framerun.hpp - One command from a model to its results ------------===//
//
// framerun runs the package's programs one after another, each as its own
// process (never through a shell): framemodel on the model; in every case
// folder framecalc (its answer from ANSWER.TXT, its console into
// CONSOLE.TXT), framecheck --json (into CHECK.JSON) and frameplot; then
// framereport in the output folder. A case that fails does not stop the
// others. One line per case and stage shows how far it has come.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "command_line.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace framerun {

// --- the command line (command_line.cpp) ------------------------------------

extern const textio::ProgramHelp FRAMERUN_HELP;

struct Options {
  std::string model;                        // the model file, as given
  std::vector<std::string> framemodel_args; // the options, passed to framemodel as given
  std::string output = ".";                 // where framemodel writes (-o)
};

// Reads framemodel's command line; refuses anything else (exit status 1).
Options read_command_line(int argc, char** argv);

// --- the programs (find_program.cpp) ----------------------------------------

// Where program `name` is: beside framerun's own executable (an installed
// package), else in the build tree (build/<preset>/<name>/<name> beside
// build/<preset>/framerun/framerun), else on PATH. Empty when nowhere.
std::string find_program(std::string_view name);

// --- child processes (spawn.cpp) --------------------------------------------

struct Child {
  std::string exe;
  std::vector<std::string> args;  // after the program's name
  std::string dir;                // its current folder; empty: framerun's own
  int in = -1, out = -1, err = -1;  // descriptors for 0, 1 and 2; -1: framerun's own
};

struct Ended {
  bool started = false;
  int status = -1;   // exit status, when it exited
  int signal = 0;    // the signal that ended it, if one did
  std::string why;   // why it did not start
};

// Starts the child with posix_spawn and waits for it.
Ended run_child(const Child& child);

// A temporary file that takes a child's output.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  int fd() const;
  std::string text() const;   // everything written to it

 private:
  std::FILE* file_;
};

// The whole content of a file of at most `max_bytes` (results/small_file.hpp);
// empty when it cannot be read or is no regular file, or larger.
std::string file_text(const std::string& path, std::size_t max_bytes);

// --- the case folders (case_list.cpp) ---------------------------------------

struct Case {
  std::string name;    // the load case's name, UTF-8
  std::string folder;  // its folder below the output folder ("." for one case)
};

// The load cases of the MODEL.JSON framemodel wrote in `output`, read
// through results/model_json.hpp; on failure none, and `why` says what is
// wrong.
std::vector<Case> read_cases(const std::string& output, std::string& why);

// --- the stages (stages.cpp) --------------------------------------------------

enum class Verdict { ok, warned, failed };

struct Stage {
  Verdict verdict = Verdict::ok;
  std::string word;                // "ok", "not positive definite", "failed (exit status 1)", ...
  std::vector<std::string> lines;  // what the program said that is worth showing, UTF-8
};

struct Programs {
  std::string framemodel, framecalc, framecheck, frameplot, framereport;
};

Stage run_framecalc(const Programs& programs, const std::string& folder);
Stage run_framecheck(const Programs& programs, const std::string& folder);
Stage run_frameplot(const Programs& programs, const std::string& folder);
Stage run_framereport(const Programs& programs, const std::string& output);

// The lines of a program's console worth showing, in UTF-8 (console.cpp).
std::vector<std::string> console_lines(std::string_view console);

// --- the run (run_framerun.cpp) -----------------------------------------------

// Every stage; returns the exit status: 0 every case analysed and checked
// without a warning, 2 a matrix not positive definite or a warning of
// framecheck, 1 a program failed or the model was refused.
int run(const Options& options);

}  // namespace framerun
