//===- precision.cpp - framecalc's result against the double one ---------===//
//
// For each kind of result (translations, rotations, end forces, end
// moments) the largest difference over the largest double-precision
// magnitude of that kind. framecalc prints four digits; a figure above 1e-3
// is a difference they can no longer hide. A kind that is zero everywhere
// (the end moments of a truss, the translations of a beam that only turns)
// is measured against a thousandth of its partner instead: rotations against
// translations over the longest bar, moments against forces times it, and
// the other way round; below that a value means nothing to an engineer.
// This comparison is the verdict:
// a residual of framecalc's displacements says less (framecalc's cosines of
// 90 degrees are 7.5e-8, and a stiff bar times that gap is a residual of a
// sound result), so it is a figure only, taken with framecalc's own
// cosines and the matrix scaled to unit diagonal.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <algorithm>
#include <cmath>

namespace framecheck {

namespace {

constexpr double PRECISION_LIMIT = 1e-3;
constexpr double PARTNER_SHARE = 1e-3;

const char* const KIND_WORDS[4] = {"translations", "rotations", "end forces", "end moments"};
// What a kind that is zero everywhere is measured against.
const char* const PARTNER_WORDS[4] = {"rotation times the longest bar", "translation over the longest bar",
                                      "end moment over the longest bar", "end force times the longest bar"};

// The largest difference of one kind, and where it is: an unknown, or
// entry k (1..12) of a bar's end forces.
struct Worst {
  double largest = 0;  // largest double-precision magnitude
  double diff = -1;    // largest difference
  double framecalc = 0, exact = 0;
  int bar = 0, unknown = 0, k = 0;
};

void take(Worst& w, double framecalc, double exact, int bar, int unknown, int k) {
  w.largest = std::fmax(w.largest, std::fabs(exact));
  const double d = std::fabs(framecalc - exact);
  if (d > w.diff) w = {w.largest, d, framecalc, exact, bar, unknown, k};
}

// The bar unknown n first stands in, 0 for none.
int bar_of(const std::vector<Place>& places, int n) {
  return n >= 1 && n <= static_cast<int>(places.size()) ? places[static_cast<std::size_t>(n - 1)].bar : 0;
}

// The unknown at framecalc's pivot row, in the words of the other warnings.
std::string pivot_words(const FramecalcRun& run, const std::vector<Place>& places) {
  const int n = run.solution.row;
  if (n < 1 || n > static_cast<int>(places.size())) return "row " + std::to_string(n);
  return unknown_words(n, places[static_cast<std::size_t>(n - 1)]);
}

}  // namespace

void compare_precision(const ModelData& model, const Analysis& a, const std::vector<Place>& places,
                       Findings& f) {
  const FramecalcRun& run = f.framecalc;
  // A frame that is a mechanism, in all or in part, has no result to trust;
  // that warning says it.
  if (a.singular || !f.mechanism.empty()) return;
  if (!run.finished) {
    // A run that faults or is refused leaves nothing to trust.
    f.warnings.push_back({"precision", "framecalc gives no result for this model: " + run.why});
    return;
  }
  if (run.solution.outcome == stiffness::Solution::order_too_small) {
    // The solver refuses a band wider than the matrix before it starts
    // (no row failed); framecalc's half-band is never below 1.
    f.warnings.push_back({"precision", "framecalc's solver gives error parameter -1 without "
                                       "solving: its half-band width " +
                                           std::to_string(run.JH) + " needs more than " +
                                           count_text(unknowns(model), "unknown", "unknowns") +
                                           ", so its displacements are the load vector; add an unknown "
                                           "or check NEQ"});
    return;
  }
  const int row = run.solution.row;
  // An unknown nothing stiffens stops framecalc's solver; framecheck holds it,
  // and the warning on it says what it is.
  if (run.solution.outcome == stiffness::Solution::not_positive_definite &&
      std::binary_search(a.zero_rows.begin(), a.zero_rows.end(), row))
    return;
  if (run.solution.outcome == stiffness::Solution::not_positive_definite) {
    f.warnings.push_back({"precision",
                          "framecalc's single-precision solver finds its matrix not positive "
                          "definite at " + pivot_words(run, places) +
                              " (error parameter -1): its displacements are the load vector "
                              "and its end forces meaningless, though the matrix is positive "
                              "definite in double precision: the stiffnesses differ too much for "
                              "single precision (see the condition number); use framecheck's "
                              "reactions, or make the stiff bars less stiff",
                          bar_of(places, row), row});
    return;
  }
  if (run.solution.outcome == stiffness::Solution::precision_lost)
    f.warnings.push_back({"precision", "framecalc's solver reports error parameter " +
                                           std::to_string(stiffness::error_parameter(run.solution)) +
                                           ": the pivot of " + pivot_words(run, places) +
                                           " fell to 1e-8 of its diagonal entry",
                          bar_of(places, row), row});

  f.residual = residual(model, a, run.u);

  Worst worst[4];
  for (int n = 1; n <= unknowns(model); ++n) {
    const Place& p = places[static_cast<std::size_t>(n - 1)];
    if (p.bar == 0) continue;
    const std::size_t k = static_cast<std::size_t>(n - 1);
    take(worst[p.component <= 3 ? 0 : 1], run.u[k], a.u[k], p.bar, n, 0);
  }
  for (int bar = 1; bar <= bars(model); ++bar) {
    // framecalc's definition: the global end forces K u turned by lambda,
    // which is not k T u where the copied angles leave lambda not quite
    // orthogonal.
    const Vector12 exact = results::ends_to_local(bar_rotation(model, bar), a.end_forces[static_cast<std::size_t>(bar - 1)]);
    for (int k = 1; k <= 12; ++k)
      take(worst[(k - 1) % 6 < 3 ? 2 : 3], run.forces[static_cast<std::size_t>(bar - 1)][k - 1], exact[k - 1],
           bar, 0, k);
  }
  double length = 0;
  for (int bar = 1; bar <= bars(model); ++bar)
    length = std::fmax(length, std::fabs(model.BLEN[static_cast<std::size_t>(bar - 1)]));
  if (!(length > 0)) length = 1;
  const double scale[4] = {std::fmax(worst[0].largest, PARTNER_SHARE * worst[1].largest * length),
                           std::fmax(worst[1].largest, PARTNER_SHARE * worst[0].largest / length),
                           std::fmax(worst[2].largest, PARTNER_SHARE * worst[3].largest / length),
                           std::fmax(worst[3].largest, PARTNER_SHARE * worst[2].largest * length)};
  std::array<double, 4> ratio;
  for (int kind = 0; kind < 4; ++kind) {
    const Worst& w = worst[kind];
    const double diff = w.diff < 0 ? 0 : w.diff;
    ratio[kind] = diff == 0 ? 0 : (scale[kind] == 0 ? HUGE_VAL : diff / scale[kind]);
    if (!(ratio[kind] > PRECISION_LIMIT)) continue;
    const Place& p = w.unknown ? places[static_cast<std::size_t>(w.unknown - 1)] : Place{};
    const std::string where = w.unknown ? unknown_words(w.unknown, p)
                                        : "bar " + std::to_string(w.bar) + ", end " + std::to_string(w.k <= 6 ? 1 : 2) +
                                              ", " + local_force_words(w.k);
    const std::string unit = w.unknown ? unit_of(p.component) : force_unit_of(w.k);
    f.warnings.push_back({"precision", "framecalc's " + std::string(KIND_WORDS[kind]) + " differ by " +
                                           ratio_text(ratio[kind]) +
                                           (scale[kind] > w.largest
                                                ? std::string(" of a thousandth of the largest ") + PARTNER_WORDS[kind]
                                                : std::string(" of their largest value")) +
                                           "; the worst is " +
                                           where + ": framecalc " + number_text(w.framecalc) + " " + unit +
                                           ", double precision " + number_text(w.exact) + " " + unit +
                                           "; trust framecheck's figures, not the report's",
                          w.bar, w.unknown});
  }
  f.precision = ratio;
}

}  // namespace framecheck
