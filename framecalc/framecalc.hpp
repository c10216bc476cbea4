//===- framecalc.hpp - The pieces of one framecalc run -------------------===//
#pragma once

#include "model.hpp"
#include "package/files.hpp"
#include "textio.hpp"

#include <bit>
#include <cstdint>
#include <string_view>

namespace framecalc {

// Degrees to radians: degrees * PI_DEGREES, then / 180, each rounded to
// float. 3.1415925: one unit in the last place below the float nearest to pi.
inline constexpr float PI_DEGREES = std::bit_cast<float>(0x40490FDAu);

// The whole run, from opening the files to the stop line. Expects a zeroed
// model and an unbound unit table (textio::begin_run).
[[noreturn]] void run_framecalc(Model& model);

// --- input phase (run_framecalc.cpp, read_model.cpp) ----------------------

// What the input phase writes besides reading the model.
enum class Echo {
  report_and_side_files,  // the echo into KARK00.RES and the lines of st_S.DAT
  none,                   // nothing at all
};

// The groups of KARKp0.DAT, each read and echoed in turn.
enum class BarGroup { EMOD, AREA, GMOD, BLEN, ANGLE, SECT };

// One read of KARKp0.DAT: its kind, and the group or the bar it is for.
struct ReadStep {
  enum Kind { title, counts, bar_group, index_record, loads } kind;
  BarGroup group = BarGroup::EMOD;  // for bar_group
  int bar = 0;                      // for index_record, from 1
};

// Looks on as framecalc's steps run in-process without their files
// (framecheck: the line each value stands on, the angles in degrees before
// they are converted, each bar's end forces). framecalc's own run has none.
class RunWatch {
 public:
  // A read is done; the next begins on textio::line_number(MODEL_FILE.unit).
  virtual void read(const Model& model, ReadStep step) = 0;
  // The local end forces of bar `bar` are in model.WORK.UBAR.
  virtual void end_forces(const Model& model, int bar) = 0;

 protected:
  ~RunWatch() = default;
};

// Reads KARKp0.DAT (unit 5, already open) into `model`: title, counts, bar
// groups, per bar its angles converted and its index record, the loads,
// noting in model.LINES where each read begins; a read that fails names
// them. Models beyond the capacities are refused on the way, as in the
// program.
void read_model(Model& model, Echo echo, RunWatch* watch = nullptr);

// The line of a failing read's message that names where the groups began
// ("groups as read: counts on line 2 (NEQ 18, NBARS 4); ..."), or nothing
// before the counts are read (read_lines.cpp).
void name_groups_read(const Model& model, textio::LineText& out);
void read_title(Model& model);
void echo_title(const Model& model);
void read_counts(Model& model);
void echo_counts(const Model& model);
void read_bar_group(Model& model, BarGroup group);
void echo_bar_group(const Model& model, BarGroup group);
void write_index_heading();
void read_index_record(Model& model, int bar);
void echo_index_record(const Model& model, int bar);
void write_bar_count_message();
void read_load_vector(Model& model);
void echo_load_vector(const Model& model);

// Degrees to radians in place for one bar, with their cosines.
void convert_angles(Model& model, int bar);

// The words for the groups of reals of KARKp0.DAT, in the file's order: the
// six bar groups (BarGroup's order), then the loads (item_names.cpp). The
// messages of a failing read use them, and so do framecheck's findings.
struct GroupWords {
  std::string_view one;    // the value of one bar: "the area A"
  std::string_view all;    // the group: "areas A"
  std::string_view brief;  // in the groups-as-read line: "areas A"
};
inline constexpr int REAL_GROUPS = 7;
extern const GroupWords GROUP_WORDS[REAL_GROUPS];

// What each read of KARKp0.DAT and of the console reads, named in the
// message of a read that fails (item_names.cpp). framecheck reads the model
// with the same names.
textio::ItemNames title_names();
textio::ItemNames count_names();
textio::ItemNames bar_group_names(BarGroup group);
textio::ItemNames index_record_names(const int& bar);  // bar from 1, alive during the read
textio::ItemNames load_names();
textio::ItemNames operator_answer_names();

// --- side files (side_files.cpp) ------------------------------------------
void write_side_bar_count(const Model& model);
void write_side_lengths(const Model& model);
void write_side_angles(const Model& model);
void write_side_index(const Model& model);
void write_node_translations(Model& model);

// --- analysis (analysis.cpp, operator_query.cpp) --------------------------

// What keeps the analysis from starting: an index number outside 0..NEQ, or
// a band larger than BAND holds.
enum class Refused { none, index_number, band_size };

// The analysis sequence on a model read by read_model. With the echo it
// writes its report lines, the console warning and the node translations,
// asks the operator, and refuses (ends the run on) a model it cannot
// analyse; with Echo::none it writes and asks nothing, and a model it cannot
// analyse comes back unanalysed with the reason.
Refused run_analysis(Model& model, Echo echo, RunWatch* watch = nullptr);
// The bar's local end forces into WORK.UBAR, from its coefficients, formed
// here, and the displacements in LOAD. No I/O.
void compute_bar_end_forces(Model& model, int bar);
void operator_query(Model& model);

// --- report lines after the echo (report.cpp) -----------------------------
void write_result_heading();
void write_index_warning();  // on the console
void write_index_error();
void write_band_size(int JH, int MM);
void write_band_warning();
void write_query_answer(int I, int J, float value);
void write_query_unaddressed(int I, int J);
void write_displacements(const Model& model);
void write_bar_forces(int bar, const stiffness::BarWork& work);

// --- the place of an arithmetic fault (fault_place.cpp) ------------------

// The steps of a run that can fault.
enum class RunStep : int { none, angles, assembly, solution, end_forces };

// From now on an arithmetic fault names its step and bar in `model`.
void name_faults_of(const Model& model);

// The step the run is in, and its bar for the steps taken bar by bar (the
// assembly's bar comes from the stiffness core).
void note_step(RunStep step, int bar = 0);

// --- the solver's form (solver_form.cpp) ---------------------------------

// The form FRAME_CPU names, else the widest this CPU offers, for every solve
// from now on; a name that is no form, or a form the CPU lacks, is refused
// in one line starting "PROGRAM: ". Called early in the run, before any file.
void choose_solver_form(const char* program);

// --- the end of a run (solver_note.cpp) -----------------------------------

// The stop line; after it, when the solver did not succeed, one line on
// standard error saying what its error parameter means. Exit status 2 when
// the matrix is not positive definite, else 0.
[[noreturn]] void stop_framecalc(const Model& model);

// --- runs that are refused (refusals.cpp) ---------------------------------
[[noreturn]] void refuse_bar_count(int NBARS);
[[noreturn]] void refuse_unknown_count(int NEQ);
[[noreturn]] void refuse_index_number(int bar, int dof, int number, int NEQ);
[[noreturn]] void refuse_band_size(int JH, std::int64_t MM);

}  // namespace framecalc
