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

constexpr auto TITLE_IN = textio::layout("20A4");

// TEMPORARY: framecalc's reads without their echo into the report and
// st_S.DAT, until framecalc's reader can run without writing.
void read_into(Model& fc) {
  textio::open_unit(::MODEL_UNIT, "KARKp0.DAT");
  textio::read_layout(::MODEL_UNIT, TITLE_IN, std::span<std::array<char, 4>>(fc.TITLE));
  textio::read_free(::MODEL_UNIT, fc.NEQ, fc.NBARS);
  const int n = kept_bars(fc);
  BarTable& b = fc.BARS;
  textio::read_free(::MODEL_UNIT, textio::elements(b.EMOD, 1, n));
  textio::read_free(::MODEL_UNIT, textio::elements(b.AREA, 1, n));
  textio::read_free(::MODEL_UNIT, textio::elements(b.GMOD, 1, n));
  textio::read_free(::MODEL_UNIT, textio::elements(b.BLEN, 1, n));
  textio::read_free(::MODEL_UNIT, textio::elements(b.ANGLE, 1, 9 * n));
  textio::read_free(::MODEL_UNIT, textio::elements(b.SECT, 1, 3 * n));
  for (int bar = 1; bar <= n; ++bar) {
    convert_angles(fc, bar);
    textio::read_free(::MODEL_UNIT, bar_index(fc, bar));
  }
  textio::read_free(::MODEL_UNIT, textio::elements(fc.LOAD, 1, fc.NEQ));
}

// framecalc's half-band width. Bars without an unknown are left out, which
// leaves JH as it is and keeps check_index_matrix from warning on the console.
int legacy_half_band(const Model& fc) {
  IndexMatrix numbered{};
  int count = 0;
  for (int bar = 1; bar <= fc.NBARS; ++bar) {
    bool any = false;
    for (int k = 0; k < 12; ++k) any = any || fc.INDEX[12 * (bar - 1) + k] != 0;
    if (!any) continue;
    for (int k = 0; k < 12; ++k) numbered[12 * count + k] = fc.INDEX[12 * (bar - 1) + k];
    ++count;
  }
  int JH = 1, last = 0;
  check_index_matrix(JH, last, numbered, count);
  return JH;
}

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
  read_into(model);
  if (faulted(r, "the angle conversion")) return r;

  model.JH = legacy_half_band(model);
  const std::int64_t jh = model.JH;
  const std::int64_t mm = (jh + 1) * model.NEQ - jh * (jh + 1) / 2;
  if (mm > MAX_BAND) {
    r.why = "framecalc refuses a band matrix of more than " + std::to_string(MAX_BAND) + " entries";
    return r;
  }
  model.MM = static_cast<int>(mm);

  assemble_band_matrix(model.BAND, model.BARS, model.NBARS, model.NEQ, model.JH, model.MM,
                       model.INDEX);
  if (faulted(r, "the assembly")) return r;
  solve_band(textio::elements(model.LOAD, 1, model.NEQ), textio::elements(model.BAND, 1, model.MM),
             model.NEQ, 1, model.JH, 1, model.ERRPAR);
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
