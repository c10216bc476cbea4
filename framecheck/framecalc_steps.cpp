//===- framecalc_steps.cpp - framecalc's single-precision run, in-process -===//
//
// Everything framecheck takes from framecalc goes through this file: the
// model read by framecalc's own read_model into its framecalc::Model, and
// its analysis sequence run on it without files (no echo, no operator, no
// side files), bit for bit as framecalc computes. framecheck's own copy of
// the model is taken while it is read: the angles in degrees before they are
// converted, the line each read began on, the loads before the solver
// turns them into displacements.
//
// framecalc ends its run at the first floating-point fault. Its traps are on
// here too while its steps run, so the fault named is the one framecalc
// would end with, in its own words (textio's message, framecalc's place);
// the handler jumps back instead of ending the run.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include "input.hpp"
#include "textio.hpp"

#include <cfenv>
#include <csetjmp>
#include <csignal>
#include <sys/stat.h>

namespace framecheck {

namespace {

constexpr int MODEL_UNIT = package::MODEL_FILE.unit;

framecalc::Model model;  // far too large for the stack, like framecalc's own

sigjmp_buf fault_jump;
volatile sig_atomic_t fault_code = 0;

void on_fault(int, siginfo_t* info, void*) {
  fault_code = info->si_code;
  siglongjmp(fault_jump, 1);
}

// Calls `steps` with framecalc's traps on; the fault's message, or "".
template <class Steps>
std::string trapped(Steps steps) {
  struct sigaction action {}, saved {};
  action.sa_sigaction = on_fault;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, &saved);
  std::string fault;
  if (sigsetjmp(fault_jump, 1) == 0) {
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    steps();
  } else {
    const textio::FaultMessage m = textio::math_fault_message(textio::math_fault_of(fault_code));
    fault = std::string("run-time error ") + m.code + ": MATH (" + m.cause + ")";
    if (!m.place.empty()) fault += ", " + std::string(m.place.view());
  }
  fedisableexcept(FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  sigaction(SIGFPE, &saved, nullptr);
  return fault;
}

// Takes framecheck's copy as framecalc's reading goes.
class Copier final : public framecalc::RunWatch {
 public:
  explicit Copier(ModelData& m) : m_(m) {}

  void read(const framecalc::Model& fc, framecalc::ReadStep step) override {
    using framecalc::ReadStep;
    const int n = framecalc::bars_held(fc);
    switch (step.kind) {
      case ReadStep::title: break;
      case ReadStep::counts:
        m_.counts_line = next_begins_;
        m_.index_lines.assign(static_cast<std::size_t>(std::min(n, package::MAX_BARS)), 0); break;
      case ReadStep::bar_group:
        if (step.group == framecalc::BarGroup::ANGLE)
          m_.ANGLE.assign(fc.BARS.ANGLE().begin(), fc.BARS.ANGLE().end());  // degrees, not yet converted
        group_read(fc, static_cast<int>(step.group), static_cast<int>(step.group) == 4 ? 9 * n
                                                     : static_cast<int>(step.group) == 5 ? 3 * n
                                                                                         : n);
        break;
      case ReadStep::index_record:
        m_.index_lines[static_cast<std::size_t>(step.bar - 1)] = next_begins_;
        next_begins_ = textio::line_number(MODEL_UNIT);
        break;
      case ReadStep::loads:
        m_.LOAD.assign(fc.LOAD.begin(), fc.LOAD.begin() + std::max(fc.NEQ, 0));
        group_read(fc, static_cast<int>(Group::LOAD), std::max(fc.NEQ, 0));
        break;
    }
    if (step.kind != ReadStep::index_record) next_begins_ = textio::line_number(MODEL_UNIT);
  }

  void end_forces(const framecalc::Model&, int) override {}

 private:
  // The lines of a read of reals: from where it began to the line of its
  // last value, which is the line before the next read begins, or the last
  // line when the file ends there.
  void group_read(const framecalc::Model&, int g, int needed) {
    GroupText& t = m_.text[static_cast<std::size_t>(g)];
    t.first = next_begins_;
    t.needed = needed;
    const int after = textio::line_number(MODEL_UNIT);
    const bool at_end = textio::peek_char(MODEL_UNIT) == textio::END_OF_FILE;
    t.last = std::max(t.first, at_end ? after : after - 1);
  }

  ModelData& m_;
  int next_begins_ = 1;
};

// Collects the local end forces, bar by bar.
class Forces final : public framecalc::RunWatch {
 public:
  explicit Forces(FramecalcRun& r) : r_(r) {}
  void read(const framecalc::Model&, framecalc::ReadStep) override {}
  void end_forces(const framecalc::Model& fc, int bar) override {
    for (int k = 0; k < 12; ++k) r_.forces[static_cast<std::size_t>(bar - 1)][k] = fc.WORK.UBAR[k];
  }

 private:
  FramecalcRun& r_;
};

// What the angles' conversion ended with, when it faulted.
std::string conversion_fault;

void read_into(ModelData& m) {
  textio::open_unit(MODEL_UNIT, MODEL_FILE, textio::Access::read);
  framecalc::zero_model(model);
  framecalc::name_faults_of(model);
  m = ModelData{};
  Copier copier(m);
  framecalc::read_model(model, framecalc::Echo::none, &copier);
}

}  // namespace

void read_model_file(ModelData& m) {
  struct stat s;
  if (::stat(MODEL_FILE, &s) != 0)
    textio::fail_file(textio::Failure::end_of_file, MODEL_FILE, "KARKp0.DAT does not exist in this folder");
  // The model is read twice (its values, then its lines as typed): a FIFO
  // would give its bytes to one reading only, and a device may never end.
  if (!S_ISREG(s.st_mode))
    textio::fail_file(textio::Failure::read_fault, MODEL_FILE,
                      "KARKp0.DAT is not a regular file, and framecheck reads it twice");
  conversion_fault = trapped([&m] { read_into(m); });
  // framecalc ends its run there; framecheck reads the rest as well, with
  // the traps off, for its own analysis.
  if (!conversion_fault.empty()) read_into(m);

  for (int k = 0; k < 80; ++k) m.TITLE[static_cast<std::size_t>(k)] = model.TITLE[k / 4][k % 4];
  m.NEQ = model.NEQ;
  m.NBARS = model.NBARS;
  const framecalc::Model& fc = model;  // its bar arrays hold bars(m) bars
  auto copy = [](std::vector<float>& to, std::span<const float> from) { to.assign(from.begin(), from.end()); };
  copy(m.EMOD, fc.BARS.EMOD());
  copy(m.AREA, fc.BARS.AREA());
  copy(m.GMOD, fc.BARS.GMOD());
  copy(m.BLEN, fc.BARS.BLEN());
  copy(m.SECT, fc.BARS.SECT());
  copy(m.BARCOS, fc.BARS.BARCOS());
  m.INDEX.assign(fc.INDEX.begin(), fc.INDEX.begin() + 12 * bars(m));
}

FramecalcRun run_framecalc_steps(const ModelData& m) {
  FramecalcRun r;
  if (!conversion_fault.empty()) {
    r.why = "framecalc ends with " + conversion_fault;
    return r;
  }
  r.forces.resize(static_cast<std::size_t>(bars(m)));
  Forces forces(r);
  framecalc::Refused refused = framecalc::Refused::none;
  const std::string fault =
      trapped([&] { refused = framecalc::run_analysis(model, framecalc::Echo::none, &forces); });
  r.JH = model.JH;
  if (!fault.empty()) {
    r.why = "framecalc ends with " + fault;
    return r;
  }
  if (refused == framecalc::Refused::band_size) {
    r.why = "framecalc refuses its band of " + std::to_string(model.MM) + " entries, more than the " +
            std::to_string(package::MAX_BAND) + " it holds";
    return r;
  }
  if (refused == framecalc::Refused::index_number) {
    r.why = "framecalc refuses index numbers outside 0..NEQ";
    return r;
  }
  r.solution = model.SOLUTION;
  r.u.assign(model.LOAD.begin(), model.LOAD.begin() + unknowns(m));
  r.finished = true;
  return r;
}

}  // namespace framecheck
