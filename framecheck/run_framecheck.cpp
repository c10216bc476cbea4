//===- run_framecheck.cpp - The checks in their order --------------------===//
//
// Everything is read first, so that a read failure ends the run before a
// line of findings is out. Then the input checks, the double-precision
// analysis, what it finds singular, framecalc's own run, and the checks
// that compare the two.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include "refusal.hpp"
#include "textio.hpp"

#include <cfenv>
#include <cmath>

namespace framecheck {

namespace {

// Bars whose data make no frame: framecalc would divide by a zero length,
// and a negative stiffness is no material.
bool check_bar_data(const ModelData& m, Findings& f) {
  bool ok = true;
  for (int bar = 1; bar <= bars(m); ++bar) {
    const std::size_t b = static_cast<std::size_t>(bar - 1);
    const std::string name = "bar " + std::to_string(bar);
    if (!(m.BLEN[b] > 0)) {
      f.warnings.push_back({"input", name + " has the length " + number_text(m.BLEN[b]) +
                                         ": it cannot be analysed"});
      ok = false;
    }
    const float values[] = {m.EMOD[b], m.AREA[b], m.GMOD[b], m.SECT[3 * b], m.SECT[3 * b + 1],
                            m.SECT[3 * b + 2]};
    static const char* const NAMES[] = {"modulus of elasticity", "area", "shear modulus",
                                        "torsion constant", "Iy", "Iz"};
    for (int k = 0; k < 6; ++k)
      if (values[k] < 0) {
        f.warnings.push_back({"input", name + " has a negative " + NAMES[k] + " (" +
                                           number_text(values[k]) + "): it cannot be analysed"});
        ok = false;
      }
  }
  return ok;
}

// Without unknowns there is nothing to solve: framecalc's solver refuses
// the band, and its run ends without a result.
bool check_unknowns(const ModelData& m, Findings& f) {
  if (unknowns(m) > 0) return true;
  f.warnings.push_back({"input", "the model has no unknowns (NEQ = " + std::to_string(m.NEQ) +
                                     "): there is nothing to analyse, and framecalc ends without "
                                     "a result"});
  return false;
}

// Loads on unknowns that nothing resists go nowhere.
void check_lost_loads(const ModelData& m, const Analysis& a, const std::vector<Place>& places,
                      Findings& f) {
  for (int z : a.zero_rows) {
    const double load = m.LOAD[static_cast<std::size_t>(z - 1)];
    if (load == 0) continue;
    const Place& p = places[static_cast<std::size_t>(z - 1)];
    f.warnings.push_back({p.bar == 0 ? "input" : "mechanism",
                          "the load " + number_text(load) + " on " + unknown_words(z, p) +
                              " cannot be carried"});
  }
}

}  // namespace

Findings check_model() {
  // The traps stay off: framecalc's steps are watched through the flags.
  std::feclearexcept(FE_ALL_EXCEPT);
  fedisableexcept(FE_ALL_EXCEPT);
  ModelData model;
  read_model_file(model);
  Geometry geometry;
  read_geometry_file(geometry);

  Findings f;
  f.title = utf8_title(model);
  f.neq = model.NEQ;
  f.nbars = model.NBARS;
  const std::vector<Place> places = first_places(model);
  check_geometry(model, geometry, f);
  check_typing(model, places, f);
  const bool numbers_ok = check_index_numbers(model, f);
  const bool bars_ok = check_bar_data(model, f);
  const bool unknowns_ok = check_unknowns(model, f);
  if (!numbers_ok || !bars_ok || !unknowns_ok) {
    f.not_analysed = !numbers_ok ? "index numbers outside 0..NEQ"
                     : !bars_ok  ? "bars that make no frame"
                                 : "no unknowns";
    f.legacy.why = "not run, as the model is not analysed";
    return f;
  }
  f.half_band = half_band(model);
  if (static_cast<long long>(f.half_band + 1) * unknowns(model) > MAX_CHECK_BAND)
    (textio::Refusal() << "framecheck: the band of " << unknowns(model) << " unknowns and half-band "
                       << f.half_band << " is more than " << static_cast<long long>(MAX_CHECK_BAND)
                       << " entries")
        .refuse();

  Analysis a;
  analyse(model, a);
  f.analysed = true;
  f.solved = a.solved;
  f.error_bound = a.error_bound;
  f.held = a.zero_rows;
  f.condition = a.condition;
  if (a.condition) {
    f.digits_lost = std::fmin(std::fmax(std::log10(*a.condition), 0.0), 24 * std::log10(2.0));
    f.error_bound_single = std::ldexp(*a.condition, -24);
  }
  describe_mechanism(model, a, places, f);
  check_lost_loads(model, a, places, f);

  f.legacy = run_legacy(model);
  compare_precision(model, a, places, f);
  compute_reactions(model, geometry, a, places, f);
  return f;
}

int exit_status(const Findings& f) { return f.warnings.empty() ? 0 : 2; }

}  // namespace framecheck
