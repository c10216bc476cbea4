//===- mechanisms.cpp - What nothing resists -----------------------------===//
//
// The null space comes from LAPACK's right-looking unblocked band Cholesky
// (dpbtf2), which leaves the Schur complement in place when a pivot fails.
// With the matrix scaled to unit diagonal and shifted down by the pivot
// tolerance, a pivot fails wherever the unshifted one keeps less than that
// tolerance. At such a pivot j the vector y_j = 1, y(1..j-1) =
// -U11^-1 U(1..j-1, j) (dtbsv) is a null vector of the positive semidefinite
// matrix; then unknown j is held (unit pivot, zero row) and the
// factorization resumes at j. Held unknowns are 0 in later vectors, so the
// vectors are independent, one per mechanism.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

extern "C" void dpbtf2_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab,
                        int* info, std::size_t uplo_length);

namespace framecheck {

namespace {

// A pivot that keeps less than this of its (unit) diagonal entry fails the
// search: the unknown is then resisted by nothing to roundoff.
constexpr double PIVOT_TOLERANCE = 1e-9;

}  // namespace

std::vector<Motion> find_motions(Band work, const std::vector<int>& zero_rows, bool& more) {
  std::vector<Motion> motions;
  more = false;
  const int n = work.n, kd = work.kd, ld = kd + 1;
  for (int i = 1; i <= n; ++i)
    if (!std::binary_search(zero_rows.begin(), zero_rows.end(), i)) work.at(i, i) -= PIVOT_TOLERANCE;

  for (int start = 1; start <= n;) {
    const int order = n - start + 1;
    int info = 0;
    dpbtf2_("U", &order, &kd, &work.ab[static_cast<std::size_t>(start - 1) * ld], &ld, &info, 1);
    if (info == 0) break;
    if (motions.size() == static_cast<std::size_t>(MAX_MOTIONS)) {
      more = true;
      break;
    }
    const int j = start + info - 1;
    Motion m;
    m.pivot = j;
    m.x.assign(static_cast<std::size_t>(n), 0.0);
    m.x[static_cast<std::size_t>(j - 1)] = 1;
    if (j > 1) {
      ZeroedDoubles w(static_cast<std::size_t>(j - 1));
      for (int i = std::max(1, j - kd); i < j; ++i) w[static_cast<std::size_t>(i - 1)] = work.at(i, j);
      cblas_dtbsv(CblasColMajor, CblasUpper, CblasNoTrans, CblasNonUnit, j - 1, kd, work.ab.data(),
                  ld, w.data(), 1);
      for (int i = 0; i < j - 1; ++i) m.x[static_cast<std::size_t>(i)] = -w[static_cast<std::size_t>(i)];
    }
    double largest = 0;
    for (double v : m.x) largest = std::max(largest, std::fabs(v));
    for (double& v : m.x) v /= largest;
    motions.push_back(std::move(m));
    // Hold unknown j and go on from it.
    work.at(j, j) = 1;
    for (int c = j + 1; c <= std::min(n, j + kd); ++c) work.at(j, c) = 0;
    start = j;
  }
  return motions;
}

namespace {

// Participation below this share of the largest (scaled) entry is noise.
constexpr double MOVES = 1e-6;

std::string direction_text(const std::array<double, 3>& v) {
  const double norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  std::string s = "(";
  for (int k = 0; k < 3; ++k) {
    double c = std::round(v[k] / norm * 1000) / 1000;
    if (c == 0) c = 0;  // no "-0"
    s += (k ? ", " : "") + number_text(c);
  }
  return s + ")";
}

// A share of a bar's own motion below which it does not deform: a rigid
// motion leaves roundoff only.
constexpr double DEFORMS = 1e-3;

// The deformations a section constant of 0 leaves unresisted: bending about
// the local y axis (Iy), about the local z axis (Iz), and twist (G Jt).
constexpr int FREED_KINDS = 3;
struct Freed {
  std::vector<int> bars[FREED_KINDS];
  bool any() const { return !bars[0].empty() || !bars[1].empty() || !bars[2].empty(); }
};

// How the bar deforms under end displacements `global` (global axes, model
// units), in the ways that its constants of 0 do not resist.
void add_freed(const ModelData& model, int bar, const Vector12& global, Freed& freed) {
  const Vector12 d = results::ends_to_local(bar_rotation(model, bar), global);
  const std::size_t b = static_cast<std::size_t>(bar - 1);
  const double L = model.BLEN[b];
  double size = 0;  // the bar's motion: rotations, and translations over its length
  for (int k = 0; k < 12; ++k) size = std::fmax(size, std::fabs(d[k]) / (k % 6 < 3 ? L : 1));
  // Rotations beyond the chord's: v' = rz, w' = -ry.
  const double chord_y = -(d[8] - d[2]) / L, chord_z = (d[7] - d[1]) / L;
  const double bends[FREED_KINDS] = {std::fmax(std::fabs(d[4] - chord_y), std::fabs(d[10] - chord_y)),
                                     std::fmax(std::fabs(d[5] - chord_z), std::fabs(d[11] - chord_z)),
                                     std::fabs(d[9] - d[3])};
  const bool zero[FREED_KINDS] = {model.SECT[3 * b + 1] == 0, model.SECT[3 * b + 2] == 0,
                                  model.SECT[3 * b] == 0 || model.GMOD[b] == 0};
  for (int kind = 0; kind < FREED_KINDS; ++kind)
    if (zero[kind] && bends[kind] > DEFORMS * size) freed.bars[kind].push_back(bar);
}

// "bars 1, 3 bend with it about their local y axes, and their Iy is 0 cm⁴
// (bar 1's on line 10 of KARKp0.DAT)"; the first bar named, and its line.
std::string freed_words(const ModelData& model, const Freed& freed, int& bar, int& line) {
  std::string s;
  bar = 0;
  for (int kind = 0; kind < FREED_KINDS; ++kind) {
    const std::vector<int>& bars = freed.bars[kind];
    if (bars.empty()) continue;
    const bool one = bars.size() == 1;
    const int first = bars.front();
    const std::size_t b = static_cast<std::size_t>(first - 1);
    const bool shear = kind == 2 && model.GMOD[b] == 0;
    const int at = bar_line(model, shear ? Group::GMOD : Group::SECT, first);
    if (bar == 0) bar = first, line = at;
    s += (s.empty() ? "" : "; ") + std::string(one ? "bar " : "bars ") + number_list(bars);
    if (kind < 2)
      s += std::string(one ? " bends" : " bend") + " with it about " + (one ? "its" : "their") + " local " +
           (kind == 0 ? "y" : "z") + (one ? " axis" : " axes") + ", and " + (one ? "its " : "their ") +
           (kind == 0 ? "Iy" : "Iz") + " is 0 cm⁴";
    else
      s += std::string(one ? " twists" : " twist") + " with it, and " + (one ? "its " : "their ") +
           (shear ? "shear modulus G is 0 kgf/cm²" : "torsion constant Jt is 0 cm⁴");
    s += " (" + std::string(one ? "" : "bar " + std::to_string(first) + "'s on ") + line_words(at) + ")";
  }
  return s;
}

// In words: the unknown nothing resists, and the bars that move with it;
// where a section constant of 0 lets bars deform, those bars instead.
std::string motion_words(const ModelData& model, const Analysis& a, const Motion& m,
                         const std::vector<Place>& places, Freed& freed, int& freed_bar, int& freed_line) {
  std::vector<int> moving;
  // The end with the largest rotation, and the one with the largest
  // translation, in model units.
  std::array<double, 3> rotation{}, translation{};
  double most_rotation = 0, most_translation = 0;
  bool rotates = false;
  for (int bar = 1; bar <= bars(model); ++bar) {
    bool moves = false;
    Vector12 ends{};
    for (int end = 0; end < 2; ++end) {
      std::array<double, 3> t{}, r{};
      for (int c = 0; c < 6; ++c) {
        const int n = index_number(model, bar, 6 * end + c + 1);
        if (n == 0) continue;
        const double y = m.x[static_cast<std::size_t>(n - 1)];
        ends[static_cast<std::size_t>(6 * end + c)] = y * a.scale[static_cast<std::size_t>(n - 1)];
        if (std::fabs(y) <= MOVES) continue;
        moves = true;
        const double v = y * a.scale[static_cast<std::size_t>(n - 1)];
        if (c < 3) {
          t[c] = v;
        } else {
          r[c - 3] = v;
          rotates = true;
        }
      }
      const double tn = std::hypot(t[0], t[1], t[2]), rn = std::hypot(r[0], r[1], r[2]);
      if (tn > most_translation) most_translation = tn, translation = t;
      if (rn > most_rotation) most_rotation = rn, rotation = r;
    }
    if (!moves) continue;
    moving.push_back(bar);
    add_freed(model, bar, ends, freed);
  }
  std::string s = unknown_words(m.pivot, places[static_cast<std::size_t>(m.pivot - 1)]) +
                  ": nothing resists it; ";
  if (freed.any()) return s + freed_words(model, freed, freed_bar, freed_line);
  const bool one = moving.size() == 1;
  s += (one ? "bar " : "bars ") + number_list(moving);
  s += rotates ? (one ? " turns" : " turn") + std::string(" with it without deforming, about an axis along ") +
                     direction_text(rotation)
               : (one ? " shifts" : " shift") + std::string(" with it without deforming, along ") +
                     direction_text(translation);
  return s;
}

void add(Findings& f, int unknown, const std::vector<Place>& places) {
  for (const MechanismUnknown& m : f.mechanism)
    if (m.unknown == unknown) return;
  f.mechanism.push_back({unknown, places[static_cast<std::size_t>(unknown - 1)]});
}

// What to do, where the unknown stands in the model.
std::string remedy(const ModelData& model, const Place& p) {
  if (p.bar == 0) return "";
  return "; hold it (0 in the index record of bar " + std::to_string(p.bar) + ", " +
         line_words(model.index_lines[static_cast<std::size_t>(p.bar - 1)]) +
         ") or connect a bar that resists it";
}

Finding mechanism_finding(const ModelData& model, int unknown, const Place& p, std::string text) {
  if (p.bar == 0) return {"mechanism", std::move(text), 0, unknown};
  const int line = model.index_lines[static_cast<std::size_t>(p.bar - 1)];
  return {"mechanism", std::move(text) + remedy(model, p), p.bar, unknown, MODEL_FILE, line};
}

}  // namespace

void describe_mechanism(const ModelData& model, const Analysis& a, const std::vector<Place>& places,
                        Findings& f) {
  Listing out(f.warnings, "mechanism", "more unknowns that nothing resists");
  for (int z : a.zero_rows) {
    const Place& p = places[static_cast<std::size_t>(z - 1)];
    if (p.bar == 0) continue;  // used by no bar: an input finding
    add(f, z, places);
    const double load = model.LOAD[static_cast<std::size_t>(z - 1)];
    std::string text = unknown_words(z, p) + ": nothing resists it (it has no stiffness at all)";
    if (load != 0) text += ", and the load " + number_text(load) + " " + force_unit_of(p.component) + " on it cannot be carried";
    out.add(mechanism_finding(model, z, p, text));
  }
  if (!a.singular) return;
  if (a.factored)
    f.mechanism_summary = "the stiffness matrix is singular to double precision: LAPACK's reciprocal "
                          "condition estimate " + ratio_text(*a.rcond) + " is below NEQ·ε = " +
                          ratio_text(a.singular_below);
  else
    f.mechanism_summary = "the stiffness matrix is not positive definite: its factorization fails at " +
                          unknown_words(a.failed_pivot, places[static_cast<std::size_t>(a.failed_pivot - 1)]);
  bool more = false;
  const std::vector<Motion> motions = find_motions(scaled_matrix(model, a), a.zero_rows, more);
  for (const Motion& m : motions) {
    add(f, m.pivot, places);
    const Place& p = places[static_cast<std::size_t>(m.pivot - 1)];
    Freed freed;
    int freed_bar = 0, freed_line = 0;
    std::string text = motion_words(model, a, m, places, freed, freed_bar, freed_line);
    if (freed_bar == 0) {
      out.add(mechanism_finding(model, m.pivot, p, std::move(text)));
      continue;
    }
    // The bar whose constant of 0 lets it deform, and the line to mend.
    const std::size_t named = freed.bars[0].size() + freed.bars[1].size() + freed.bars[2].size();
    text += (named == 1 ? "; give it a value above 0" : "; give them values above 0") +
            (p.bar ? ", or hold the unknown (0 in the index record of bar " + std::to_string(p.bar) + ", " +
                         line_words(model.index_lines[static_cast<std::size_t>(p.bar - 1)]) + ")"
                   : std::string());
    out.add({"mechanism", std::move(text), freed_bar, m.pivot, MODEL_FILE, freed_line});
  }
  if (motions.empty()) {
    // Singular to roundoff, with no pivot below the search's tolerance: the
    // smallest pivot is where it is.
    int j = a.failed_pivot;
    if (a.factored) {
      double least = HUGE_VAL;
      for (int i = 1; i <= unknowns(model); ++i)
        if (a.factor.at(i, i) < least) least = a.factor.at(i, i), j = i;
    }
    add(f, j, places);
    out.add(mechanism_finding(model, j, places[static_cast<std::size_t>(j - 1)],
                              unknown_words(j, places[static_cast<std::size_t>(j - 1)]) +
                                  ": nothing resists it to double precision"));
  }
  if (more)
    f.warnings.push_back({"mechanism", "more than " + std::to_string(MAX_MOTIONS) +
                                           " independent motions; the rest are not listed"});
}

}  // namespace framecheck
