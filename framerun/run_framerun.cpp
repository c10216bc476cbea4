//===- run_framerun.cpp - framemodel, the cases, framereport -------------===//
#include "framerun.hpp"

#include "progress.hpp"

#include "console_line.hpp"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace framerun {
namespace {

// Takes one model through framemodel, then framecalc, framecheck and frameplot for each case, and
// framereport last. Nothing starts until all five programs are found, and a refused model or an
// empty case list ends the run with 1 before any case. Stages run through staged, which appends a
// Problem when the verdict is not ok; that list, in run order, yields the closing messages and the
// exit status.
struct Problem {
  std::string where;    // the case's label, or the stage
  const char* program;
  Stage stage;
};

bool find_programs(Programs& p) {
  struct Wanted {
    const char* name;
    std::string* path;
  };
  const Wanted wanted[] = {{"framemodel", &p.framemodel}, {"framecalc", &p.framecalc},
                           {"framecheck", &p.framecheck}, {"frameplot", &p.frameplot},
                           {"framereport", &p.framereport}};
  // The loop goes on after a miss, so one run names every missing program.
  bool all = true;
  for (const Wanted& w : wanted) {
    *w.path = find_program(w.name);
    if (w.path->empty()) {
      std::fprintf(stderr, "framerun: cannot find %s (looked beside framerun, in the build tree and on PATH)\n",
                   w.name);
      all = false;
    }
  }
  return all;
}

Stage run_framemodel(const Programs& programs, const Options& options) {
  std::vector<std::string> args = {options.model};
  args.insert(args.end(), options.framemodel_args.begin(), options.framemodel_args.end());
  // With /dev/null as its input framemodel meets end of file at once instead of waiting on the
  // terminal. If the open fails, -1 leaves it framerun's own input.
  const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const Capture console;
  // The empty folder keeps framerun's current one, so relative model and output paths mean what
  // the user typed.
  const Ended e = run_child({programs.framemodel, args, "", nothing, console.fd(), console.fd()});
  if (nothing >= 0) ::close(nothing);
  Stage s{Verdict::ok, "ok", console_lines(console.text())};
  // These two tests come before the status, which stays -1 for a child that did not start or was
  // ended by a signal.
  if (!e.started) return {Verdict::failed, "could not be started: " + e.why, s.lines};
  if (e.signal != 0) return {Verdict::failed, "ended by signal " + std::to_string(e.signal), s.lines};
  if (e.status != 0) return {Verdict::failed, "refused the model (exit status " + std::to_string(e.status) + ")", s.lines};
  return s;
}

// Runs `stage` under `label`, and notes it when it is not ok.
template <class Run>
Stage staged(const std::string& label, const char* program, std::vector<Problem>& problems, Run run) {
  begin_stage(label, program);
  Stage s = run();
  end_stage(s);
  if (s.verdict != Verdict::ok) problems.push_back({label, program, s});
  return s;
}

}  // namespace

int run(const Options& options) {
  Programs programs;
  if (!find_programs(programs)) return 1;
  std::vector<Problem> problems;
  const std::string model_name = textio::console_line(options.model, 200);
  const Stage model = staged(model_name, "framemodel", problems, [&] { return run_framemodel(programs, options); });
  if (model.verdict != Verdict::ok) {
    std::fprintf(stderr, "framerun: %s: the model was refused\n", model_name.c_str());
    return 1;
  }
  std::string why;
  const std::vector<Case> cases = read_cases(options.output, why);
  if (cases.empty()) {
    std::fprintf(stderr, "framerun: %s\n", textio::console_line(why).c_str());
    return 1;
  }

  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    // Output "out" with folder "LC2" gives "out/LC2"; a folder of "." gives "out" itself.
    const std::string folder = c.folder == "." ? options.output : options.output + "/" + c.folder;
    const std::string label = case_label(c, k + 1, cases.size());
    const Stage calc = staged(label, "framecalc", problems, [&] { return run_framecalc(programs, folder); });
    staged(label, "framecheck", problems, [&] { return run_framecheck(programs, folder); });
    if (calc.verdict == Verdict::failed) {
      // Without framecalc's files there is nothing to draw.
      begin_stage(label, "frameplot");
      // Printed without staged, so the skip adds no second problem to framecalc's failure. A
      // framecalc that only warned is still drawn.
      end_stage({Verdict::ok, "skipped: framecalc did not finish", {}});
    } else {
      staged(label, "frameplot", problems, [&] { return run_frameplot(programs, folder); });
    }
  }
  const bool here = options.output == ".";
  const Stage report = staged(here ? "this folder" : textio::console_line(options.output, 200), "framereport", problems,
                              [&] { return run_framereport(programs, options.output); });

  int status = 0;
  for (const Problem& p : problems) {
    std::fprintf(stderr, "framerun: %s: %s %s\n", p.where.c_str(), p.program,
                 p.stage.word == "not positive definite" ? "found the stiffness matrix not positive definite"
                                                         : textio::console_line(p.stage.word).c_str());
    // A failure sets 1 whatever came before, a warning sets 2 only over 0: warned, failed, warned
    // gives 2, 1, 1.
    status = p.stage.verdict == Verdict::failed ? 1 : status == 0 ? 2 : status;
  }
  // Only the report's own verdict counts here, so the paths are printed even when a case failed.
  if (report.verdict == Verdict::ok) {
    const std::string in = here ? "" : textio::console_line(options.output, 200) + "/";
    std::printf("framerun: the results are in %sRESULTS.JSON and %sREPORT.HTML\n", in.c_str(), in.c_str());
  }
  return status;
}

}  // namespace framerun
