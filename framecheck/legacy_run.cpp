//===- legacy_run.cpp - framecalc's own steps, in-process, without files -===//
//
// Everything framecheck takes from framecalc goes through this file: the
// model read into framecalc's framecalc::Model, its assembly, its solver and its end
// forces, bit for bit as framecalc computes them. Nothing is written, and
// the operator is not asked.
//
// framecalc ends its run at the first floating-point fault. Its traps are
// on here too, while its steps run, so the fault named is the one framecalc
// would end with; the handler jumps back instead of ending the run.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include "framecalc.hpp"
#include "textio.hpp"

#include <cfenv>
#include <csetjmp>
#include <csignal>
#include <cstdint>

namespace framecheck {

namespace {

framecalc::Model model;  // far too large for the stack, like framecalc's own

sigjmp_buf fault_jump;
volatile sig_atomic_t fault_code = 0;
const char* volatile step = nullptr;  // the step under way, for the message

void on_fault(int, siginfo_t* info, void*) {
  fault_code = info->si_code;
  siglongjmp(fault_jump, 1);
}

// framecalc's message for a trap's si_code.
const char* fault_text(int code) {
  if (code == FPE_FLTDIV || code == FPE_INTDIV) return "run-time error M6103 (divide by 0)";
  if (code == FPE_FLTOVF) return "run-time error M6104 (overflow)";
  return "run-time error M6101 (invalid)";
}

// framecalc's steps on `model`, as its run takes them; nullptr, or why
// framecalc refuses the model before its solution.
const char* run_steps() {
  step = "the angle conversion";
  textio::open_unit(package::MODEL_FILE.unit, "KARKp0.DAT", textio::Access::read);
  framecalc::read_model(model, framecalc::Echo::none);

  // Bars without an unknown leave JH alone; framecalc warns of them on the
  // console, which framecheck reports in words of its own.
  (void)stiffness::check_index_matrix(model.JH, model.LAST_BAR_MAX, model.INDEX, model.NBARS);
  const std::int64_t mm = stiffness::band_entries(model.NEQ, model.JH);
  if (mm > package::MAX_BAND) return "framecalc refuses its band matrix of more than the entries it can hold";
  model.MM = static_cast<int>(mm);

  step = "the assembly";
  stiffness::assemble_band_matrix(model.BAND, model.BARS, model.NBARS, model.NEQ, model.JH, model.MM,
                       model.INDEX);
  step = "the solution";
  model.SOLUTION = stiffness::solve_band(textio::elements(model.LOAD, 1, model.NEQ),
                               textio::elements(model.BAND, 1, model.MM), model.NEQ, model.JH);
  return nullptr;
}

void end_forces(int bar) {
  step = "the end forces";
  framecalc::compute_bar_end_forces(model, bar);
}

// Calls `steps` with framecalc's traps on; false, with the message, when one
// of them faulted.
template <class Steps>
bool trapped(LegacyResult& r, Steps steps) {
  struct sigaction action {}, saved {};
  action.sa_sigaction = on_fault;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, &saved);
  bool ok = true;
  if (sigsetjmp(fault_jump, 1) == 0) {
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    steps();
  } else {
    r.why = std::string("framecalc ends with ") + fault_text(fault_code) + " in " + step;
    ok = false;
  }
  fedisableexcept(FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  sigaction(SIGFPE, &saved, nullptr);
  return ok;
}

}  // namespace

LegacyResult run_legacy(const ModelData& m) {
  LegacyResult r;
  if (bars(m) > package::MAX_BARS) {
    r.why = "framecalc refuses a model of more than " + std::to_string(package::MAX_BARS) + " bars";
    return r;
  }
  if (unknowns(m) > package::MAX_NEQ) {
    r.why = "framecalc refuses a model of more than " + std::to_string(package::MAX_NEQ) + " unknowns";
    return r;
  }

  framecalc::zero_model(model);
  const char* refused = nullptr;
  if (!trapped(r, [&refused] { refused = run_steps(); })) return r;
  if (refused != nullptr) {
    r.why = refused;
    return r;
  }
  r.solution = model.SOLUTION;
  r.JH = model.JH;
  r.u.assign(model.LOAD.begin(), model.LOAD.begin() + unknowns(m));

  r.forces.resize(static_cast<std::size_t>(bars(m)));
  for (int bar = 1; bar <= bars(m); ++bar) {
    if (!trapped(r, [bar] { end_forces(bar); })) return r;
    for (int k = 0; k < 12; ++k) r.forces[bar - 1][k] = model.WORK.UBAR[k];
  }
  r.finished = true;
  return r;
}

}  // namespace framecheck
