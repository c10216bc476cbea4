//===- framecheck.hpp - The pieces of one framecheck run -----------------===//
//
// framecheck reads the model (and its geometry, when COS.DAT is there),
// analyses it again in double precision with LAPACK, runs framecalc's own
// steps in-process, and says whether the legacy result can be trusted and
// what the supports carry. It writes no file.
//
// Numbering follows the model file: bars, unknowns and degrees of freedom
// count from 1; bar b's entry k of a per-bar table is element n*(b-1)+k-1.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "stiffness.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace framecheck {

// framecheck's own bounds, far above framecalc's: a bigger model is refused
// rather than allowed to exhaust memory. A band copy holds at most
// MAX_CHECK_BAND doubles (128 MiB); three copies are kept.
inline constexpr int MAX_CHECK_BARS = 20000;
inline constexpr int MAX_CHECK_NEQ = 12 * MAX_CHECK_BARS;
inline constexpr long long MAX_CHECK_BAND = 1LL << 24;

inline constexpr int GEOMETRY_UNIT = 4;  // COS.DAT; KARKp0.DAT is framecalc's package::MODEL_FILE.unit

// --- input (read_input.cpp) -------------------------------------------------

// The lines of the model file on which one group of reals stands.
struct GroupLines {
  const char* group;  // what the group holds, for messages
  int first;
  int last;
  int values;  // how many values the group reads
};

struct ModelData {
  std::array<char, 80> TITLE{};
  int NEQ = 0;    // as read; below 0 counts as 0
  int NBARS = 0;  // as read; below 0 counts as 0
  std::vector<float> EMOD, AREA, GMOD, BLEN;
  std::vector<float> ANGLE;          // 9 per bar, degrees as read
  std::vector<float> SECT;           // Jt, Iy, Iz per bar
  std::vector<std::int16_t> INDEX;   // 12 per bar
  std::vector<float> LOAD;           // NEQ
  std::vector<GroupLines> real_lines;
  std::vector<std::string> lines;    // the file's lines, line ends dropped
};

struct Geometry {
  bool present = false;
  int NBARS = 0;
  std::vector<float> XYZ;  // per bar X1 X2 X3 Y1 Y2 Y3 Z1 Z2 Z3, as in COS.DAT
};

// Reads KARKp0.DAT as framecalc does; a missing file is the end-of-file
// failure, without the file being created. Read failures end the run.
void read_model_file(ModelData& model);
// Reads COS.DAT when it exists.
void read_geometry_file(Geometry& geometry);

inline int bars(const ModelData& m) { return m.NBARS > 0 ? m.NBARS : 0; }
inline int unknowns(const ModelData& m) { return m.NEQ > 0 ? m.NEQ : 0; }
inline int index_number(const ModelData& m, int bar, int k) { return m.INDEX[12 * (bar - 1) + k - 1]; }

// --- naming (naming.cpp) ----------------------------------------------------

// Where an unknown first stands in the index matrix: bar, end (1, 2) and
// component (1..6: translations along x, y, z, rotations about x, y, z, in
// global axes). bar 0: no bar uses it.
struct Place {
  int bar = 0;
  int end = 0;
  int component = 0;
};
// Element n-1 is the place of unknown n; numbers outside 1..NEQ are skipped.
std::vector<Place> first_places(const ModelData& model);

const char* component_key(int component);    // "ux" .. "rz"
const char* component_words(int component);  // "translation along x" ..
const char* local_force_words(int k);        // k = 1..12: "force along local x" ..
// "unknown 17 = bar 3, end 2, rotation about x"
std::string unknown_words(int unknown, const Place& place);
// "1-3, 7, 9"; a long list is cut, with its count.
std::string number_list(const std::vector<int>& numbers);
// A value for engineers: 4 significant digits, no exponent where it fits.
std::string number_text(double value);
// "1 bar", "3 bars"
std::string count_text(int n, const char* one, const char* many);
// A relative figure, as 1.2e-05.
std::string ratio_text(double value);
std::string utf8_title(const ModelData& model);

// --- the bar in double precision (bar_matrices.cpp) -------------------------

using Matrix12 = std::array<double, 144>;  // row-major
using Vector12 = std::array<double, 12>;

// Cosine of an angle in degrees, exact at the multiples of 90.
double cos_degrees(double degrees);
// lambda: row = local axis, column = global axis.
std::array<double, 9> bar_rotation(const ModelData& model, int bar);
Matrix12 local_stiffness(const ModelData& model, int bar);
// T' k T, T = four copies of lambda.
Matrix12 global_stiffness(const Matrix12& k, const std::array<double, 9>& lambda);
// The bar's end displacements in global axes, 0 where restrained.
Vector12 bar_displacements(const ModelData& model, int bar, const std::vector<double>& u);
Vector12 times(const Matrix12& a, const Vector12& x);
// End values (displacements or forces) in global axes turned into local axes.
Vector12 to_local(const std::array<double, 9>& lambda, const Vector12& global);

// --- the double-precision analysis (band_analysis.cpp) ----------------------

// Upper band in LAPACK's storage: entry (i, j), i <= j <= i + kd, from 1, is
// ab[kd + i - j + (j - 1)*(kd + 1)].
struct Band {
  int n = 0;
  int kd = 0;
  std::vector<double> ab;
  double& at(int i, int j) { return ab[static_cast<std::size_t>(kd + i - j) + static_cast<std::size_t>(j - 1) * (kd + 1)]; }
  double at(int i, int j) const { return ab[static_cast<std::size_t>(kd + i - j) + static_cast<std::size_t>(j - 1) * (kd + 1)]; }
};

// Largest difference of two nonzero numbers of one bar (0 for none).
int half_band(const ModelData& model);
void assemble(const ModelData& model, Band& K);

inline constexpr double PIVOT_TOLERANCE = 1e-9;  // of the unknown's diagonal entry

struct Analysis {
  Band K;          // as assembled
  Band KS;         // scaled to unit diagonal; zero rows held by a 1
  Band factor;     // Cholesky factor of KS
  std::vector<double> scale;  // KS = S K S
  std::vector<int> zero_rows;  // unknowns whose row of K is zero
  bool factored = false;       // dpbtrf succeeded
  int first_failure = 0;       // first unknown whose pivot fails or is tiny
  std::optional<double> condition;  // 1-norm, of KS
  bool solved = false;         // factored and no pivot is tiny
  std::vector<double> u;       // displacements, zero rows held at 0
  double error_bound = 0;      // dpbrfs forward error bound (relative)
  std::vector<Vector12> end_forces;  // per bar, K u in global axes, when solved
};
void analyse(const ModelData& model, Analysis& a);
// ||K u - f||inf / ||f||inf with the assembled double matrix.
double residual(const ModelData& model, const Analysis& a, const std::vector<double>& u);

// --- mechanisms (mechanisms.cpp) --------------------------------------------

// A displacement pattern that nothing resists: the null space of K, one
// vector per failing pivot of a factorization that holds each such unknown.
struct Motion {
  int pivot = 0;           // the unknown that could not be resisted
  std::vector<double> x;   // the pattern, largest entry 1 (scaled units)
};
inline constexpr int MAX_MOTIONS = 60;
std::vector<Motion> find_motions(const Analysis& a, bool& more);

// --- framecalc's own steps (legacy_run.cpp) ---------------------------------

struct LegacyResult {
  bool finished = false;
  std::string why;       // when not finished
  stiffness::SolveStatus solution{};   // what its solver found
  int JH = 0;                           // framecalc's half-band width
  std::vector<double> u;                // displacements, NEQ
  std::vector<Vector12> forces;         // local end forces per bar
};
LegacyResult run_legacy(const ModelData& model);

// --- findings ---------------------------------------------------------------

struct Warning {
  std::string kind;  // precision, residual, mechanism, geometry, input
  std::string text;
};

struct MechanismUnknown {
  int unknown;
  Place place;
};

struct Reaction {
  std::optional<std::array<double, 3>> xyz;
  std::vector<std::array<int, 2>> ends;  // bar, end
  std::array<double, 3> force{};
  std::array<double, 3> moment{};
};

struct Findings {
  std::string title;
  int neq = 0;
  int nbars = 0;
  int half_band = 0;
  bool geometry_present = false;
  bool geometry_used = false;
  bool analysed = false;     // the double-precision analysis could be set up
  std::string not_analysed;  // why not
  bool solved = false;
  double error_bound = 0;
  std::vector<int> held;     // unknowns held at 0 in the double solution

  LegacyResult legacy;
  std::optional<std::array<double, 4>> precision;  // translations, rotations, forces, moments
  std::optional<double> residual;
  std::optional<double> condition;
  std::optional<double> digits_lost;
  std::optional<double> error_bound_single;  // cond 2^-24, the relative error single precision allows

  std::vector<MechanismUnknown> mechanism;
  std::vector<std::string> mechanism_lines;

  std::vector<Reaction> reactions;
  std::optional<std::array<double, 6>> equilibrium;  // force, moment about the origin
  std::array<double, 2> equilibrium_size{};  // the sums' terms' sizes, forces and moments

  int geometry_bars_compared = 0;
  int decimal_commas = 0;
  int unused_unknowns = 0;

  std::vector<Warning> warnings;
};

// --- the checks -------------------------------------------------------------

// Check 2: the legacy result against the double one.
void compare_precision(const ModelData& model, const Analysis& a, const std::vector<Place>& places,
                       Findings& f);
// Check 4: what nothing resists.
void describe_mechanism(const ModelData& model, const Analysis& a, const std::vector<Place>& places,
                        Findings& f);
// Check 5.
void compute_reactions(const ModelData& model, const Geometry& geometry, const Analysis& a,
                       const std::vector<Place>& places, Findings& f);
// Check 6.
void check_geometry(const ModelData& model, const Geometry& geometry, Findings& f);
// Check 7, and index numbers outside 0..NEQ (which stop the analysis).
void check_typing(const ModelData& model, const std::vector<Place>& places, Findings& f);
bool check_index_numbers(const ModelData& model, Findings& f);

// --- the run (run_framecheck.cpp, report_*.cpp) -----------------------------

// Every check on the model in the current folder.
Findings check_model();
// 0: every check passes; 2: a check failed.
int exit_status(const Findings& f);
std::string text_report(const Findings& f);
std::string json_report(const Findings& f);
std::string help_text();

}  // namespace framecheck
