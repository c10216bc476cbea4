//===- framemodel.hpp - A frame model into the package's files -----------===//
//
// framemodel reads a model by nodes and bars (MODEL.TOML, or a Frame3DD .3dd
// file) and writes, per load case, the files the package's programs read:
// KARKp0.DAT, COS.DAT and ANSWER.TXT, and MODEL.JSON beside them. The steps,
// each in its own file:
//
//   read_toml.cpp, read_3dd.cpp   the file into a Model (model.hpp)
//   geometry.cpp                  lengths, local axes, angles, COS.DAT's P3
//   supports.cpp                  held components, the bar ends' own rotations
//   spin.cpp                      bars free to spin about their axis stopped
//   numbering.cpp                 the node order and the unknowns
//   member_loads.cpp              loads on bars as pieces in local axes
//   fixed_end_forces.cpp          Q_f of those pieces
//   case_loads.cpp                each case's load vector and held loads
//   title.cpp                     the title in code page 866
//   package_files.cpp             the bytes of the package files
//   model_json_out.cpp            MODEL.JSON's description of it all
//   build.cpp                     the steps in order, for one model file
//   leftovers.cpp                 an earlier run's case files, left as they are
//   run_framemodel.cpp            the command line, the files, the console
//
// A model that cannot be built is refused (refusal.hpp) before any file is
// touched.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "model.hpp"
#include "model_json.hpp"

#include "command_line.hpp"

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framemodel {

// --- reading --------------------------------------------------------------------

// `command_line_units`: what --units names, or nullptr.
Model read_toml(const std::string& file, std::string_view text, const Units* command_line_units);
Model read_3dd(const std::string& file, std::string_view bytes, const Units* command_line_units);

// --- geometry -------------------------------------------------------------------

struct BarAxes {
  double length = 0;                 // cm
  std::array<double, 9> rotation{};  // rows local x, y, z in global X, Y, Z
};

// The largest span of the bars' nodes along a global axis, cm.
double frame_extent(const Model& m);

// Refuses a bar whose nodes are one point and an orientation on its axis.
BarAxes bar_axes(const Model& m, const Bar& b, double extent);

// A console note on the bars a rounding off vertical (0 < 1 - |Cz| < 1e-9)
// that take the unrolled axes of an inclined bar, which a vertical bar's
// differ from by a turn about the bar; empty when there are none.
std::string near_vertical_note(const Model& m, const std::vector<BarAxes>& axes);

// The nine angles (degrees) between the local and the global axes.
std::array<double, 9> axis_angles(const std::array<double, 9>& rotation);

// The least X, Y and Z of the nodes a bar reaches: the origin of COS.DAT's
// points, which dircos reads as floats (a frame in site coordinates, at
// x = 500 000 m, would lose its centimetres there).
Vec3 frame_corner(const Model& m);

// A point on local z, one bar length from the first end at p1: COS.DAT's P3.
Vec3 orientation_point(const Vec3& p1, const BarAxes& axes);

// --- supports and numbering -----------------------------------------------------

struct Restraints {
  std::array<bool, 6> plane{};                 // the components a plane frame holds everywhere
  std::vector<std::array<bool, 6>> held;       // per node: by its support or the plane
  std::vector<std::array<bool, 6>> supported;  // per node: by its support
  std::vector<bool> reached;                   // per node: a bar ends there
  // Per bar and end: the global rotations that are the end's own unknowns,
  // and those of them held (out of a plane frame's plane, or a spin stopped).
  std::vector<std::array<std::array<bool, 3>, 2>> own;
  std::vector<std::array<std::array<bool, 3>, 2>> own_held;
  // Per bar: 0, or the number of bars in its line whose spin about their
  // common axis framemodel stopped (1: the bar alone, pinned at both ends).
  std::vector<int> spin_stopped;
};

Restraints restrain(const Model& m, const std::vector<BarAxes>& axes, double extent);

// Bars on one line that, with the nodes only they reach, could spin about
// it freely (a pin-ended bar, or one split at nodes along it): one own
// rotation of theirs, the one most nearly along the line at the first bar
// end freed about it, is held.
void stop_spins(const Model& m, const std::vector<BarAxes>& axes, Restraints& r);

enum class NumberingOrder { small_band, as_given };

struct Numbering {
  NumberingOrder order = NumberingOrder::small_band;
  int neq = 0;
  int half_band = 1;            // of the numbering made
  int half_band_as_given = 1;   // of the file's order
  int half_band_reordered = 1;  // of the best reordering found
  // Per node: ux uy uz rx ry rz: n >= 1 its unknown, 0 held, -1 stiffened by no bar.
  std::vector<std::array<int, 6>> node_unknowns;
  std::vector<std::array<int, 12>> index;  // per bar, its index record
};

// Refuses a model beyond the unknowns or band entries framecalc holds.
Numbering number_unknowns(const Model& m, const Restraints& r, NumberingOrder order);

// --- loads ----------------------------------------------------------------------

// The pieces, in local axes, of one load on a bar; refuses a place off the bar.
void add_local_pieces(const Model& m, const BarLoad& load, const BarAxes& axes,
                      std::vector<results::MemberLoad>& pieces);

// A case's self-weight on bar `bar`; refuses a material without a density.
void add_self_weight(const Model& m, const LoadCase& c, int bar, const BarAxes& axes,
                     std::vector<results::MemberLoad>& pieces);

// Q_f of a bar of length L under `pieces`.
std::array<double, 12> fixed_end_forces(const std::vector<results::MemberLoad>& pieces, double L);

struct CaseLoads {
  std::vector<double> loads;  // on unknowns 1..neq, global
  std::map<int, std::vector<results::MemberLoad>> member_loads;  // by bar number
  std::map<int, std::array<double, 12>> fixed_end_forces;        // by bar number
  std::map<int, std::array<double, 6>> nodal;                    // by node index, as given
  std::map<int, results::HeldLoads> held;                        // by node index
};

// Refuses a nodal load on a component that nothing resists, a load across a
// plane frame's plane where no support holds it, and a torque on a bar whose
// spin is stopped.
CaseLoads case_loads(const Model& m, const LoadCase& c, const std::vector<BarAxes>& axes, const Restraints& r,
                     const Numbering& n);

// --- the files ------------------------------------------------------------------

// UTF-8 text in code page 866: a character CP866 lacks, or a byte that is
// not UTF-8, as '?'; control characters as blanks.
std::string to_cp866(std::string_view utf8);

// The title line of KARKp0.DAT: at most its 80 columns; `cut` says whether
// the title was longer.
std::string title_line(std::string_view utf8, bool& cut);

// One free-form value as the package files hold it: nine significant digits.
std::string nine_digits(double value);

// The value those digits give back.
double as_written(double value);

struct BarRecord {
  double E, A, G, L;
  std::array<double, 9> angles;
  double Jt, Iy, Iz;
  std::array<int, 12> index;
  std::array<double, 9> cos_coordinates;  // X1 X2 X3 Y1 Y2 Y3 Z1 Z2 Z3, from frame_corner
};

std::string karkp0_text(std::string_view title, int neq, const std::vector<BarRecord>& bars,
                        const std::vector<double>& loads);
std::string cos_text(const std::vector<BarRecord>& bars);
std::string answer_text(std::array<int, 2> answer);

// --- a whole model --------------------------------------------------------------

struct CaseFolder {
  std::string name;    // the load case's
  std::string folder;  // "." or "LC1", "LC2", ...
  std::string karkp0, cos, answer;  // the files' bytes
};

// MODEL.JSON's description; `file` is the model file as named.
results::ModelJson describe_model(const Model& m, const std::string& file, const std::vector<BarAxes>& axes,
                                  const std::vector<BarRecord>& records, const Numbering& n,
                                  const std::vector<CaseLoads>& cases, const std::vector<CaseFolder>& folders);

struct Built {
  std::vector<CaseFolder> folders;
  std::string model_json;
  std::vector<std::string> console;  // lines for the console, UTF-8
};

struct Options {
  std::string model;                 // the model file
  std::string output = ".";          // -o
  bool units_given = false;          // --units
  Units units;
  NumberingOrder order = NumberingOrder::small_band;
};

// Reads the model file and builds every file's bytes; refuses (throws
// Refused) what cannot be built.
Built build(const Options& options);

// What an earlier run left in the output folder that a model of `cases`
// load cases does not write: the case files beside MODEL.JSON (several
// cases), the case folders LCn past its last (any, for one case).
std::vector<std::string> left_over(const std::string& output, std::size_t cases);

// The options, or the command line refused (exit status 1, no file touched).
Options read_command_line(std::span<const char* const> args);

extern const textio::ProgramHelp FRAMEMODEL_HELP;

// The whole run, from the command line to the stop line; never returns.
[[noreturn]] void run_framemodel(std::span<const char* const> args);

}  // namespace framemodel
