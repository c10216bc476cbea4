//===- run_framecheck.cpp - The checks in their order --------------------===//
//
// Everything is read first, so that a read failure ends the run before a
// line of findings is out: the model through framecalc's reader, COS.DAT
// through dircos's, then the model's lines as typed. Then the checks of the
// data as read; the double-precision analysis and what it finds singular,
// while framecalc's own single-precision run goes on beside it on a thread
// of its own (the two share nothing but the model as read, and the wait for
// the slower is all a large frame costs); then the checks that compare them.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include "refusal.hpp"
#include "textio.hpp"

#include <cfenv>
#include <cmath>
#include <pthread.h>

namespace framecheck {

namespace {

// One run's model and findings, off the stack: a read that fails, or a
// refusal, ends the run from deep inside, and an in-process harness (the
// fuzz target, the tests) then leaves the stack at once.
struct Run {
  ModelData model;
  Geometry geometry;
  Nodes nodes;
  std::vector<Place> places;
  Findings findings;
};
Run run;

}  // namespace

const Findings& check_model() {
  // The traps stay off: framecalc's steps are watched through them only
  // while they run.
  std::feclearexcept(FE_ALL_EXCEPT);
  fedisableexcept(FE_ALL_EXCEPT);
  run = Run{};
  ModelData& model = run.model;
  read_model_file(model);
  Geometry& geometry = run.geometry;
  read_geometry_file(geometry, bars(model));
  scan_model_text(model);

  Findings& f = run.findings;
  f.title = utf8_title(model);
  f.neq = model.NEQ;
  f.nbars = model.NBARS;
  run.places = first_places(model);
  const std::vector<Place>& places = run.places;
  f.member_loads = find_member_loads(geometry_used(geometry, model));
  const bool data_ok = check_data(model, f);
  check_typing(model, places, f);
  check_geometry(model, geometry, f);
  if (!data_ok) {
    note_plausibility(model, nullptr, f);
    f.framecalc.why = "not run, as the model is not analysed";
    return f;
  }
  f.half_band = half_band(model);
  if (static_cast<long long>(f.half_band + 1) * unknowns(model) > MAX_CHECK_BAND)
    (textio::Refusal() << "framecheck: the band of " << unknowns(model) << " unknowns and half-band "
                       << f.half_band << " is more than " << static_cast<long long>(MAX_CHECK_BAND)
                       << " entries")
        .refuse();

  // framecalc's steps keep to their own static model and to their own
  // thread's floating-point state, traps included; this thread's traps stay
  // off, so that no fault of its own can meet their handler. Where no thread
  // can be had they run here, after the analysis.
  pthread_t single;
  const bool beside = start_beside([] { run.findings.framecalc = run_framecalc_steps(run.model); }, single);
  Analysis a;
  analyse(model, a);
  f.analysed = true;
  f.solved = a.solved;
  f.error_bound = a.error_bound;
  f.held = a.zero_rows;
  if (a.rcond && *a.rcond > 0) {
    f.condition = 1 / *a.rcond;
    f.digits_lost = std::fmin(std::fmax(std::log10(*f.condition), 0.0), 24 * std::log10(2.0));
    f.error_bound_single = std::ldexp(*f.condition, -24);
  }
  if (a.solved) {
    f.displacements = a.u;
    f.displacement_bounds = a.u_bound;
  }
  note_plausibility(model, &a, f);
  describe_mechanism(model, a, places, f);

  if (beside) pthread_join(single, nullptr);
  else f.framecalc = run_framecalc_steps(model);
  compare_precision(model, a, places, f);
  find_nodes(model, geometry, f.geometry_used, run.nodes);
  compute_reactions(model, run.nodes, a, places, f);
  check_displacements(model, run.nodes, a, places, f);
  return f;
}

int exit_status(const Findings& f) { return f.warnings.empty() ? 0 : 2; }

}  // namespace framecheck
