//===- precision.cpp - framecalc's result against the double one ---------===//
//
// For each kind of result (translations, rotations, end forces, end
// moments) the largest difference over the largest double-precision
// magnitude of that kind. framecalc prints four digits; a figure above 1e-3
// is a difference they can no longer hide.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <cmath>

namespace framecheck {

namespace {

constexpr double PRECISION_LIMIT = 1e-3;
constexpr double RESIDUAL_LIMIT = 1e-3;

const char* const KIND_WORDS[4] = {"translations", "rotations", "end forces", "end moments"};

struct Worst {
  double largest = 0;  // largest double-precision magnitude
  double diff = -1;    // largest difference
  double legacy = 0, exact = 0;
  std::string where;
};

void take(Worst& w, double legacy, double exact, const std::string& where) {
  w.largest = std::fmax(w.largest, std::fabs(exact));
  const double d = std::fabs(legacy - exact);
  if (d > w.diff) w.diff = d, w.legacy = legacy, w.exact = exact, w.where = where;
}

bool mechanism_found(const Findings& f) { return !f.mechanism.empty() || f.unused_unknowns > 0; }

// The unknown at framecalc's pivot row, in the words of the other warnings.
std::string pivot_words(const LegacyResult& legacy, const std::vector<Place>& places) {
  const int n = legacy.solution.row;
  if (n < 1 || n > static_cast<int>(places.size())) return "row " + std::to_string(n);
  return unknown_words(n, places[static_cast<std::size_t>(n - 1)]);
}

}  // namespace

void compare_precision(const ModelData& model, const Analysis& a, const std::vector<Place>& places,
                       Findings& f) {
  const LegacyResult& legacy = f.legacy;
  if (!legacy.finished) {
    // A run that faults or is refused leaves nothing to trust.
    f.warnings.push_back({"precision", "framecalc gives no result for this model: " + legacy.why});
    return;
  }
  if (legacy.solution.outcome == stiffness::Solution::order_too_small) {
    // The solver refuses a band wider than the matrix before it starts
    // (no row failed); framecalc's half-band is never below 1.
    f.warnings.push_back({"precision", "framecalc's solver gives error parameter -1 without "
                                       "solving: its half-band width " +
                                           std::to_string(legacy.JH) + " needs more than " +
                                           count_text(unknowns(model), "unknown", "unknowns") +
                                           ", so its displacements are the load vector"});
    return;
  }
  if (legacy.solution.outcome == stiffness::Solution::not_positive_definite) {
    if (!mechanism_found(f))
      f.warnings.push_back({"precision",
                            "framecalc's single-precision solver finds its matrix not positive "
                            "definite at " + pivot_words(legacy, places) +
                                " (error parameter -1): its displacements are the load vector "
                                "and its end forces meaningless, though the matrix is positive "
                                "definite in double precision"});
    return;
  }
  if (legacy.solution.outcome == stiffness::Solution::precision_lost)
    f.warnings.push_back({"precision", "framecalc's solver reports error parameter " +
                                           std::to_string(stiffness::error_parameter(legacy.solution)) + ": the pivot of " +
                                           pivot_words(legacy, places) +
                                           " fell to 1e-8 of its diagonal entry"});

  f.residual = residual(model, a, legacy.u);
  if (!(*f.residual <= RESIDUAL_LIMIT))
    f.warnings.push_back({"residual", "framecalc's displacements leave a residual of " +
                                          ratio_text(*f.residual) +
                                          " of the largest load in the double-precision equations"});
  if (!a.solved) return;

  Worst worst[4];
  for (int n = 1; n <= unknowns(model); ++n) {
    const Place& p = places[static_cast<std::size_t>(n - 1)];
    if (p.bar == 0) continue;
    take(worst[p.component <= 3 ? 0 : 1], legacy.u[n - 1], a.u[n - 1], unknown_words(n, p));
  }
  for (int bar = 1; bar <= bars(model); ++bar) {
    // framecalc's definition: the global end forces K u turned by lambda,
    // which is not k T u where the copied angles leave lambda not quite
    // orthogonal.
    const Vector12 exact = to_local(bar_rotation(model, bar), a.end_forces[bar - 1]);
    for (int k = 1; k <= 12; ++k) {
      const std::string where = "bar " + std::to_string(bar) + ", end " +
                                std::to_string(k <= 6 ? 1 : 2) + ", " + local_force_words(k);
      take(worst[(k - 1) % 6 < 3 ? 2 : 3], legacy.forces[bar - 1][k - 1], exact[k - 1], where);
    }
  }
  std::array<double, 4> ratio;
  for (int kind = 0; kind < 4; ++kind) {
    const Worst& w = worst[kind];
    const double diff = w.diff < 0 ? 0 : w.diff;
    ratio[kind] = diff == 0 ? 0 : (w.largest == 0 ? HUGE_VAL : diff / w.largest);
    if (ratio[kind] > PRECISION_LIMIT)
      f.warnings.push_back({"precision", std::string(KIND_WORDS[kind]) + " differ by " +
                                             ratio_text(ratio[kind]) +
                                             " of their largest value; the worst is " + w.where +
                                             ": framecalc " + number_text(w.legacy) +
                                             ", double precision " + number_text(w.exact)});
  }
  f.precision = ratio;
}

}  // namespace framecheck
