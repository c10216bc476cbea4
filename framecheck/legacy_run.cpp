//===- legacy_run.cpp - framecalc's own steps, in-process, without files -===//
//
// Everything framecheck takes from framecalc goes through this file: the
// model read into framecalc's Model, its assembly, its solver and its end
// forces, bit for bit as framecalc computes them. Nothing is written, and
// the operator is not asked.
//
// framecalc ends its run at the first floating-point fault; here the traps
// are off and the exception flags are looked at after each step instead.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include "framecalc.hpp"
#include "textio.hpp"

#include <cfenv>
#include <cstdint>

namespace framecheck {

namespace {

Model model;  // far too large for the stack, like framecalc's own

// The message framecalc would end with, for the flags a step raised. Which
// operation faulted first is not known here; a division by 0 or an overflow
// comes before the invalid operations its infinities lead to.
const char* fault_text() {
  if (std::fetestexcept(FE_DIVBYZERO)) return "run-time error M6103 (divide by 0)";
  if (std::fetestexcept(FE_OVERFLOW)) return "run-time error M6104 (overflow)";
  if (std::fetestexcept(FE_INVALID)) return "run-time error M6101 (invalid)";
  return nullptr;
}

bool faulted(LegacyResult& r, const char* step) {
  const char* fault = fault_text();
  if (fault == nullptr) return false;
  r.why = std::string("framecalc would end with ") + fault + " in " + step;
  return true;
}

}  // namespace

LegacyResult run_legacy(const ModelData& m) {
  LegacyResult r;
  if (bars(m) > MAX_BARS) {
    r.why = "framecalc refuses a model of more than " + std::to_string(MAX_BARS) + " bars";
    return r;
  }
  if (unknowns(m) > MAX_NEQ) {
    r.why = "framecalc refuses a model of more than " + std::to_string(MAX_NEQ) + " unknowns";
    return r;
  }

  zero_model(model);
  std::feclearexcept(FE_ALL_EXCEPT);
  textio::open_unit(::MODEL_UNIT, "KARKp0.DAT", textio::Access::read);
  read_model(model, Echo::none);
  if (faulted(r, "the angle conversion")) return r;

  // Bars without an unknown leave JH alone; framecalc warns of them on the
  // console, which framecheck reports in words of its own.
  (void)check_index_matrix(model.JH, model.LAST_BAR_MAX, model.INDEX, model.NBARS);
  const std::int64_t mm = band_entries(model.NEQ, model.JH);
  if (mm > MAX_BAND) {
    r.why = "framecalc refuses a band matrix of more than " + std::to_string(MAX_BAND) + " entries";
    return r;
  }
  model.MM = static_cast<int>(mm);

  assemble_band_matrix(model.BAND, model.BARS, model.NBARS, model.NEQ, model.JH, model.MM,
                       model.INDEX);
  if (faulted(r, "the assembly")) return r;
  solve_band(textio::elements(model.LOAD, 1, model.NEQ), textio::elements(model.BAND, 1, model.MM),
             model.NEQ, model.JH, model.ERRPAR);
  if (faulted(r, "the solution")) return r;
  r.ERRPAR = model.ERRPAR;
  r.JH = model.JH;
  r.u.assign(model.LOAD.begin(), model.LOAD.begin() + unknowns(m));

  r.forces.resize(static_cast<std::size_t>(bars(m)));
  for (int bar = 1; bar <= bars(m); ++bar) {
    compute_bar_end_forces(model, bar);
    for (int k = 0; k < 12; ++k) r.forces[bar - 1][k] = model.WORK.UBAR[k];
  }
  if (faulted(r, "the end forces")) return r;
  r.finished = true;
  return r;
}

}  // namespace framecheck
