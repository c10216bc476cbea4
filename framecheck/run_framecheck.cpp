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
#include <chrono>
#include <cstdio>
#include <cstdlib>
static double T0(){return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count()*1e3;}
#define TT(x) std::fprintf(stderr,"%-12s %.3f\n",x,T0()-t0)
#include <cmath>
#include <system_error>
#include <thread>

namespace framecheck {

Findings check_model() {
  // The traps stay off: framecalc's steps are watched through them only
  // while they run.
  std::feclearexcept(FE_ALL_EXCEPT);
  fedisableexcept(FE_ALL_EXCEPT);
  const double t0=T0();
  ModelData model;
  read_model_file(model);TT("read");
  Geometry geometry;
  read_geometry_file(geometry, bars(model));
  scan_model_text(model);

  Findings f;
  f.title = utf8_title(model);
  f.neq = model.NEQ;
  f.nbars = model.NBARS;
  f.member_loads = find_member_loads();
  const std::vector<Place> places = first_places(model);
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

  // framecalc's steps keep to their own static model and their own
  // floating-point state, traps included, on their own thread.
  TT("checks");std::thread single;
  if (std::getenv("NOTHREAD")) f.framecalc = run_framecalc_steps(model);
  else single = std::thread([&f, &model,t0] { TT("single start"); f.framecalc = run_framecalc_steps(model); TT("single end"); });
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

  TT("main done");if (single.joinable()) single.join();TT("joined");
  compare_precision(model, a, places, f);
  compute_reactions(model, geometry, a, places, f);
  check_displacements(model, geometry, a, places, f);
  return f;
}

int exit_status(const Findings& f) { return f.warnings.empty() ? 0 : 2; }

}  // namespace framecheck
