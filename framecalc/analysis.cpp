//===- analysis.cpp - Band size, assembly, solution and end forces -------===//
//
// The second half of the run: measure the numbering, refuse numbers that
// would address outside the arrays, assemble, answer the operator, solve,
// and report the displacements and every bar's end forces in local axes.
// Without the echo the same steps run with nothing written or asked.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"

#include "textio.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace framecalc {

namespace {

// The first index number outside 0..NEQ, in bar order, then degree of freedom.
// A 0 (restrained) addresses nothing and is never outside, whatever NEQ is.
struct BadNumber {
  int bar = 0;  // 0: none
  int dof = 0;
  int number = 0;
};

BadNumber find_bad_number(const Model& model) {
  for (int bar = 1; bar <= model.NBARS; ++bar)
    for (int k = 1; k <= 12; ++k) {
      const int n = model.INDEX[12 * (bar - 1) + k - 1];
      if (n < 0 || (n != 0 && n > model.NEQ)) return {bar, k, n};
    }
  return {};
}

// MM is exact for every model that gets to the assembly; out-of-range
// numbers can make it huge, and then it is printed as the nearest 32-bit
// value (asterisks in its field) before the run is refused.
std::int32_t printable(std::int64_t MM) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(MM, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void compute_bar_end_forces(Model& model, int bar) {
  stiffness::BarWork& work = model.WORK;
  std::array<float, 78> coefficients;
  stiffness::bar_stiffness_matrix(model.BARS, bar, coefficients);
  // KBAR cleared, then each coefficient added into it: 0.0 + v, which keeps
  // every value but turns -0.0 into 0.0.
#pragma GCC unroll 78
  for (int p = 0; p < 78; ++p) work.KBAR[p] = coefficients[p] + 0.0f;

  for (int k = 1; k <= 12; ++k) {
    const int n = model.INDEX[12 * (bar - 1) + k - 1];
    work.UBAR[k - 1] = n != 0 ? model.LOAD[n - 1] : 0.0f;
  }
  stiffness::band_times_vector(work);

  // Each triple (forces, moments, at either end) into local axes; the rows of
  // the rotation are the cosines of local x, y and z.
  const float* c = &model.BARS.BARCOS()[9 * (bar - 1)];
  for (int k = 0; k < 12; k += 3) {
    const float f1 = work.FBAR[k];
    const float f2 = work.FBAR[k + 1];
    const float f3 = work.FBAR[k + 2];
    work.UBAR[k] = (f2 * c[1] + f3 * c[2]) + f1 * c[0];
    work.UBAR[k + 1] = (f2 * c[4] + f3 * c[5]) + f1 * c[3];
    work.UBAR[k + 2] = (f2 * c[7] + f3 * c[8]) + f1 * c[6];
  }
}

Refused run_analysis(Model& model, Echo echo, RunWatch* watch) {
  const bool written = echo == Echo::report_and_side_files;
  if (written) write_result_heading();

  const int without_unknowns = stiffness::check_index_matrix(model.JH, model.LAST_BAR_MAX, model.INDEX, model.NBARS);
  // The last bar's largest number is the classic check; every other number
  // is looked at too, since one outside 0..NEQ would address outside LOAD
  // and BAND. The message line is written once either way.
  const BadNumber bad = find_bad_number(model);
  const std::int64_t MM = stiffness::band_entries(model.NEQ, model.JH);
  model.MM = printable(MM);
  if (written) {
    for (int k = 0; k < without_unknowns; ++k) write_index_warning();
    if (model.LAST_BAR_MAX > model.NEQ || bad.bar != 0) write_index_error();
    write_band_size(model.JH, model.MM);
    if (model.JH > 50) write_band_warning();
  }
  if (bad.bar != 0) {
    if (written) refuse_index_number(bad.bar, bad.dof, bad.number, model.NEQ);
    return Refused::index_number;
  }
  // Every number lies in 0..NEQ with NEQ <= package::MAX_NEQ; the band they span may
  // still be more than BAND holds.
  if (MM > package::MAX_BAND) {
    if (written) refuse_band_size(model.JH, MM);
    return Refused::band_size;
  }

  if (written)
    stiffness::number_nodes(model.NBARS, model.INDEX, model.NNODES, model.NODE_NUM_X,
                            model.NODE_NUM_Y, model.NODE_NUM_Z);
  note_step(RunStep::assembly);
  stiffness::assemble_band_matrix(model.BAND, model.BARS, model.NBARS, model.NEQ, model.JH, model.MM,
                       model.INDEX);

  if (written) operator_query(model);

  note_step(RunStep::solution);
  model.SOLUTION = stiffness::solve_band(textio::elements(model.LOAD, 1, model.NEQ),
                                         textio::elements(model.BAND, 1, model.MM), model.NEQ,
                                         model.JH);
  if (written) {
    write_displacements(model);
    write_node_translations(model);
  }

  note_step(RunStep::end_forces);
  for (int bar = 1; bar <= model.NBARS; ++bar) {
    compute_bar_end_forces(model, bar);
    if (written) write_bar_forces(bar, model.WORK);
    if (watch) watch->end_forces(model, bar);
  }
  return Refused::none;
}

}  // namespace framecalc
