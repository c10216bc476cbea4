//===- framecheck.hpp - The pieces of one framecheck run -----------------===//
//
// framecheck reads the model through framecalc's own reader (and its
// geometry through dircos's, when COS.DAT is there), runs framecalc's own
// steps in-process, analyses the model again in double precision with
// LAPACK, and says whether framecalc's single-precision result can be
// trusted and what the supports carry. It writes no file.
//
// Numbering follows the model file: bars, unknowns and degrees of freedom
// count from 1; bar b's entry k of a per-bar table is element n*(b-1)+k-1.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "bar_rotation.hpp"
#include "framecalc.hpp"
#include "results.hpp"
#include "stiffness.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <pthread.h>
#include <string>
#include <vector>

namespace framecheck {

// framecheck's own bound beyond framecalc's capacities, which its reading
// keeps: the double-precision band holds at most MAX_CHECK_BAND doubles
// (128 MiB); a wider numbering is refused rather than allowed to exhaust
// memory.
inline constexpr long long MAX_CHECK_BAND = 1LL << 24;

inline constexpr const char* MODEL_FILE = package::MODEL_FILE.name;
inline constexpr const char* GEOMETRY_FILE = package::GEOMETRY_FILE.name;

// --- the model as read (model_input.cpp, framecalc_steps.cpp, typing_scan.cpp)

// The reads of real values whose lines the typing check looks at: the six
// bar groups and the loads, in the order of framecalc's words for them
// (framecalc::GROUP_WORDS).
enum class Group { EMOD, AREA, GMOD, BLEN, ANGLE, SECT, LOAD };
inline constexpr int GROUPS = framecalc::REAL_GROUPS;
static_assert(static_cast<int>(Group::LOAD) == GROUPS - 1);

// Of the words that look like a decimal comma, a line keeps the first
// SHOWN_WORDS and a read the first SHOWN_LINES lines' words, besides their
// counts: a line of millions of such words is a finding of one line.
inline constexpr int SHOWN_WORDS = 3;
inline constexpr int SHOWN_LINES = 10;

// What the lines of one such read hold, as typed: the values the reader
// splits them into, and the words that look like a decimal comma.
struct GroupText {
  int first = 0;  // the line the read began on
  int last = 0;   // the line of its last value
  int needed = 0;     // values the read takes
  long long typed = 0;  // values typed on its lines (empty values and r*v included)
  // Lines holding values, with the count of values up to the end of each,
  // as far as the read takes them.
  std::vector<std::array<long long, 2>> counted;  // line, values so far
  // Each line that holds words of the form digits,digits whose halves read
  // as two values ("53,8", "2,1E6", not "1800,1800"): every line but the
  // read's last gives it two values or more, so their number is bounded by
  // the read's.
  struct CommaLine {
    int line;
    long long words;                 // how many such words it holds
    std::vector<std::string> shown;  // the first of them
  };
  std::vector<CommaLine> decimal_commas;
  bool one_word = false;  // its lines hold a single word, one line's
};

struct ModelData {
  std::array<char, 80> TITLE{};
  int NEQ = 0;    // as read; below 0 counts as 0
  int NBARS = 0;  // as read; below 0 counts as 0
  std::vector<float> EMOD, AREA, GMOD, BLEN;
  std::vector<float> ANGLE;          // 9 per bar, degrees as read
  std::vector<float> BARCOS;         // 9 per bar, framecalc's cosines of them
  std::vector<float> SECT;           // Jt, Iy, Iz per bar
  std::vector<std::int16_t> INDEX;   // 12 per bar
  std::vector<float> LOAD;           // NEQ
  int counts_line = 0;               // the line the counts' read began on
  std::array<GroupText, GROUPS> text;  // the lines of each real read
  std::vector<int> index_lines;      // the line each bar's index record began on
};

// Reads KARKp0.DAT through framecalc's read_model, with its failures and
// refusals; a missing file is the end-of-file failure, without the file being
// created. framecalc's single-precision run then goes on from what was read
// (run_framecalc_steps). The typing check's look at the lines follows.
void read_model_file(ModelData& model);
void scan_model_text(ModelData& model);

inline int bars(const ModelData& m) { return m.NBARS > 0 ? m.NBARS : 0; }
inline int unknowns(const ModelData& m) { return m.NEQ > 0 ? m.NEQ : 0; }
inline int index_number(const ModelData& m, int bar, int k) { return m.INDEX[12 * (bar - 1) + k - 1]; }
// Whether any of the bar's twelve index numbers is an unknown: a bar held at
// both ends in every direction reaches none.
inline bool reaches_an_unknown(const ModelData& m, int bar) {
  for (int k = 1; k <= 12; ++k)
    if (index_number(m, bar, k) != 0) return true;
  return false;
}

// The line of KARKp0.DAT that value `k` (from 0) of a real read stands on.
int value_line(const ModelData& m, Group g, long long k);
// The line of the first value of bar `bar`'s part of group `g`.
int bar_line(const ModelData& m, Group g, int bar);

struct Geometry {
  bool present = false;
  int NBARS = 0;
  std::vector<float> XYZ;  // per bar X1 X2 X3 Y1 Y2 Y3 Z1 Z2 Z3, as dircos reads them
  std::vector<int> lines;  // the line each bar's read began on
};
// Reads COS.DAT, when it exists, through dircos's reads; only the bar count
// unless it is the model's.
void read_geometry_file(Geometry& geometry, int model_bars);

// The nodes as positions, numbered as results numbers them for every
// program (a node is a position, numbered in the order bar ends first
// appear): from COS.DAT's bar ends when it is used, else placed from the
// bars' lengths and directions (calc nodes, for the size only). Large: keep
// it off the stack.
struct Nodes {
  bool from_geometry = false;
  int NNODES = 0;
  stiffness::EndNodes END_NODE{};  // end L of bar I is element 2*(I-1) + L-1
  results::NodePoints POS{};       // cm
  double size = 0;                 // the largest extent along X, Y or Z, cm
};
void find_nodes(const ModelData& model, const Geometry& geometry, bool geometry_used, Nodes& nodes);

// The loads MODEL.JSON (framemodel's, in the folder or the one above it)
// puts on held components: the nodal loads given there and the member loads'
// equivalent nodal loads, which the reactions take off at the supports.
struct MemberLoads {
  // "none" (no MODEL.JSON), "included", "not this model's" (no load case of
  // it has this KARKp0.DAT), "unreadable", "no COS.DAT" (reactions per bar
  // end, not per node)
  std::string state = "none";
  std::string file;        // where MODEL.JSON was found
  std::string load_case;   // the case this folder holds
  std::string why;         // for "unreadable"
  // Node by bar end (bar, end from 1), and each node's held loads, global
  // ux uy uz rx ry rz (kgf, kgf·cm), nodal and member together.
  std::map<std::array<int, 2>, std::string> node_of_end;
  std::map<std::string, std::array<double, 6>> held;
  // The bars the load case gives member loads, wherever it is found
  // ("included" or "no COS.DAT").
  std::vector<int> loaded_bars;
};
MemberLoads find_member_loads(bool geometry_used);
// Whether COS.DAT is there and describes the model's bars: it is compared,
// and gives the nodes.
bool geometry_used(const Geometry& geometry, const ModelData& model);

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
const char* unit_of(int component);          // "cm" or "rad"
const char* force_unit_of(int k);            // k = 1..12: "kgf" or "kgf·cm"
// "unknown 17 = bar 3, end 2, rotation about x"
std::string unknown_words(int unknown, const Place& place);
// "1-3, 7, 9"; a long list is cut, with its count.
std::string number_list(const std::vector<int>& numbers);
// A value for engineers: 4 significant digits, no exponent where it fits.
std::string number_text(double value);
// "1 bar", "3 bars"
std::string count_text(long long n, const char* one, const char* many);
// A relative figure, as 1.2e-05.
std::string ratio_text(double value);
// "line 4 of KARKp0.DAT"
std::string line_words(int line, const char* file = MODEL_FILE);
std::string utf8_title(const ModelData& model);

// --- the bar in double precision (bar_matrices.cpp) -------------------------

using Matrix12 = std::array<double, 144>;  // row-major
using Vector12 = std::array<double, 12>;
using Rotation = results::Rotation;        // lambda: row = local axis, column = global axis

// The cosines of the bar's angles as typed, exact (results/bar_rotation);
// and framecalc's own.
Rotation bar_rotation(const ModelData& model, int bar);
Rotation framecalc_rotation(const ModelData& model, int bar);
// T' k T, T = four copies of lambda: the textbook bar, no shear deformation.
Matrix12 global_stiffness(const ModelData& model, int bar, const Rotation& lambda);
// The bar's end displacements in global axes, 0 where restrained.
Vector12 bar_displacements(const ModelData& model, int bar, const std::vector<double>& u);
Vector12 times(const Matrix12& a, const Vector12& x);

// --- the double-precision analysis (band_analysis.cpp) ----------------------

// Doubles that start as zero, on pages of their own from the system, in huge
// pages where it gives them (zero_pages.cpp): a band of megabytes otherwise
// costs a page fault per 4 KiB, and a pass to zero it. Every vector LAPACK
// and the BLAS work on lives here, so at one alignment whatever the heap
// holds: OpenBLAS's kernels can round differently at another (its condition
// estimate changed in its last bits with where malloc had put two vectors,
// and so with whether the report went to a pipe or a file).
class ZeroedDoubles {
 public:
  ZeroedDoubles() = default;
  explicit ZeroedDoubles(std::size_t n);
  ZeroedDoubles(const ZeroedDoubles& other);
  ZeroedDoubles& operator=(const ZeroedDoubles& other);
  // A move hands the pages over: no copy, no page touched.
  ZeroedDoubles(ZeroedDoubles&& other) noexcept;
  ZeroedDoubles& operator=(ZeroedDoubles&& other) noexcept;
  ~ZeroedDoubles();
  double* data() { return data_; }
  const double* data() const { return data_; }
  std::size_t size() const { return n_; }
  double& operator[](std::size_t i) { return data_[i]; }
  double operator[](std::size_t i) const { return data_[i]; }

 private:
  void* map_ = nullptr;
  std::size_t bytes_ = 0;
  double* data_ = nullptr;
  std::size_t n_ = 0;
};

// Upper band in LAPACK's storage: entry (i, j), i <= j <= i + kd, from 1, is
// ab[kd + i - j + (j - 1)*(kd + 1)].
struct Band {
  int n = 0;
  int kd = 0;
  ZeroedDoubles ab;
  double& at(int i, int j) { return ab[static_cast<std::size_t>(kd + i - j) + static_cast<std::size_t>(j - 1) * (kd + 1)]; }
  double at(int i, int j) const { return ab[static_cast<std::size_t>(kd + i - j) + static_cast<std::size_t>(j - 1) * (kd + 1)]; }
};

// Largest difference of two nonzero numbers of one bar (0 for none).
int half_band(const ModelData& model);

// Each bar's share of the diagonal of the assembled matrix, at the unknowns
// it reaches: how stiff it is there.
struct Diagonal {
  std::vector<std::array<double, 12>> of_bar;  // per bar, per degree of freedom
};

struct Analysis {
  Band factor;                 // Cholesky factor of S K S, S = the scale
  std::vector<double> scale;   // 1/sqrt(K(i,i)), 1 on a zero row
  std::vector<int> zero_rows;  // unknowns whose row of K is zero, held at 0
  Diagonal diagonal;
  bool factored = false;       // dpbtrf succeeded
  int failed_pivot = 0;        // where it failed
  std::optional<double> rcond;      // LAPACK's estimate for S K S, 1-norm (dlacn2)
  bool singular = false;       // not factored, or rcond below NEQ eps: a mechanism
  double singular_below = 0;   // NEQ eps, the rcond a sound matrix reaches
  bool solved = false;
  std::vector<double> u;       // displacements, zero rows held at 0
  double error_bound = 0;      // eps / rcond: LAPACK's bound on the relative error of S^-1 u
  std::vector<double> u_bound;  // per unknown, in its units
  std::vector<Vector12> end_forces;  // per bar, K u in global axes, when solved
};
void analyse(const ModelData& model, Analysis& a);
// S K S assembled again, with zero rows held by a 1 (for the motions).
Band scaled_matrix(const ModelData& model, const Analysis& a);
// ||S (K u - f)||inf / ||S f||inf, K with framecalc's own cosines.
double residual(const ModelData& model, const Analysis& a, const std::vector<double>& u);

// --- mechanisms (mechanisms.cpp) --------------------------------------------

// A displacement pattern that nothing resists: the null space of K, one
// vector per failing pivot of a factorization that holds each such unknown.
struct Motion {
  int pivot = 0;           // the unknown that could not be resisted
  std::vector<double> x;   // the pattern, largest entry 1 (scaled units)
};
inline constexpr int MAX_MOTIONS = 60;
std::vector<Motion> find_motions(Band scaled, const std::vector<int>& zero_rows, bool& more);

// --- framecalc's single-precision run (framecalc_steps.cpp) -----------------

struct FramecalcRun {
  bool finished = false;
  std::string why;       // when not finished
  stiffness::SolveStatus solution{};   // what its solver found
  int JH = 0;                           // framecalc's half-band width
  std::vector<double> u;                // displacements, NEQ
  std::vector<Vector12> forces;         // local end forces per bar
};
// framecalc's analysis sequence on the model read_model_file read, as its
// run takes it, without files; faults are caught, as framecalc would end.
FramecalcRun run_framecalc_steps(const ModelData& model);

// --- findings ---------------------------------------------------------------

// One finding: a warning (the verdict fails) or a note (worth a look).
// Kinds of warnings, one meaning each:
//   precision     framecalc's result differs from the double-precision one,
//                 or framecalc gives none
//   mechanism     the double-precision matrix is singular: a motion nothing resists
//   geometry      copying slips against COS.DAT, or cosines no angles can have
//   equilibrium   loads and reactions do not balance
//   data          values or index records that make no frame
//   input         typing and numbering: decimal commas, unknowns no bar uses
//   displacement  too large for a linear analysis
// Kinds of notes: material (E/G), section (A, Iy, Iz, Jt), stiffness (a bar
// among far stiffer ones), held (a bar held at both ends whose member loads
// go straight to the supports).
struct Finding {
  std::string kind;
  std::string text;
  int bar = 0;       // 0: none
  int unknown = 0;   // 0: none
  const char* file = nullptr;
  int line = 0;      // with file
};

struct MechanismUnknown {
  int unknown;
  Place place;
};

struct Reaction {
  int node = 0;  // with COS.DAT: the node, as results numbers them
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
  std::vector<double> displacements, displacement_bounds;  // the double solution, cm and rad
  double frame_size = 0;     // the largest dimension, cm

  FramecalcRun framecalc;
  std::optional<std::array<double, 4>> precision;  // translations, rotations, forces, moments
  std::optional<double> residual;
  std::optional<double> condition;
  std::optional<double> digits_lost;
  std::optional<double> error_bound_single;  // cond 2^-24, the relative error single precision allows

  std::vector<MechanismUnknown> mechanism;
  std::string mechanism_summary;  // where the factorization gives up

  std::vector<Reaction> reactions;
  std::optional<std::array<double, 6>> equilibrium;  // force, moment about the origin
  std::array<double, 2> equilibrium_size{};  // the sums' terms' sizes, forces and moments
  int shared_unknowns = 0;  // unknowns shared by several nodes, whose constraint forces are summed too
  MemberLoads member_loads;  // what became of MODEL.JSON's member loads

  int geometry_bars_compared = 0;
  int decimal_commas = 0;
  int unused_unknowns = 0;

  std::vector<Finding> warnings;
  std::vector<Finding> notes;
};

// Adds findings of one kind, the first MAX_LISTED of them, then one line for
// how many more.
inline constexpr int MAX_LISTED = 10;
class Listing {
 public:
  Listing(std::vector<Finding>& to, const char* kind, const char* more_words)
      : to_(to), kind_(kind), more_words_(more_words) {}
  Listing(const Listing&) = delete;
  ~Listing();
  void add(Finding f);

 private:
  std::vector<Finding>& to_;
  const char* kind_;
  const char* more_words_;  // "more bars with a decimal comma"
  int count_ = 0;
};

// --- the checks -------------------------------------------------------------

// framecalc's result against the double one.
void compare_precision(const ModelData& model, const Analysis& a, const std::vector<Place>& places,
                       Findings& f);
// What nothing resists.
void describe_mechanism(const ModelData& model, const Analysis& a, const std::vector<Place>& places,
                        Findings& f);
// What the supports carry, and the balance with the loads.
void compute_reactions(const ModelData& model, const Nodes& nodes, const Analysis& a,
                       const std::vector<Place>& places, Findings& f);
// Displacements too large for a linear analysis.
void check_displacements(const ModelData& model, const Nodes& nodes, const Analysis& a,
                         const std::vector<Place>& places, Findings& f);
// The model's lengths and angles against COS.DAT, and cosines no angles have.
void check_geometry(const ModelData& model, const Geometry& geometry, Findings& f);
// Decimal commas, and unknowns no bar uses.
void check_typing(const ModelData& model, const std::vector<Place>& places, Findings& f);
// Values and index records that make no frame; false when the model cannot
// be analysed. A bar held at both ends to which MODEL.JSON gives member
// loads (f.member_loads) is a note: the supports carry them straight away.
bool check_data(const ModelData& model, Findings& f);
// Values that are possible but seldom meant.
void note_plausibility(const ModelData& model, const Analysis* a, Findings& f);

// --- work beside the run (side_thread.cpp) ---------------------------------

// Starts work() on a thread of its own, placed on a CPU other than the
// caller's; false where no thread can be had (the caller then does the work
// itself). The thread is joined through `thread`.
bool start_beside(void (*work)(), pthread_t& thread);

// --- the run (run_framecheck.cpp, report_*.cpp) -----------------------------

// Every check on the model in the current folder; the findings stay until
// the next check.
const Findings& check_model();
// 0: every check passes; 2: a check failed.
int exit_status(const Findings& f);
std::string text_report(const Findings& f);
std::string json_report(const Findings& f);
// The document of a run that ends with exit status 1, for its message.
std::string json_error(std::string_view message);
std::string help_text();

}  // namespace framecheck
