//===- report.cpp - Result lines of the report after the model echo ------===//
#include "framecalc.hpp"

#include "report_layouts.hpp"
#include "textio.hpp"

namespace framecalc {

namespace {

using namespace layouts;

// A bar with no unknown at all; on the console.
inline constexpr auto INDEX_WARNING = layout("1X, 'ПPOBEPЬ MATPИЦУ ИHДEKCOB', /");

// The K printed beside each end force: 1 to 6 for the first end of the bar, 7 to 12 for the
// second.
inline constexpr std::array<std::int32_t, 12> DOF_NUMBERS = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

}  // namespace

void write_result_heading() { textio::write_layout(package::REPORT_FILE.unit, RESULT_HEADING); }

void write_index_warning() { textio::write_layout(textio::CONSOLE, INDEX_WARNING); }

void write_index_error() { textio::write_layout(package::REPORT_FILE.unit, INDEX_ERROR); }

// With JH 12 and MM 345 the line ends in "JH= 12MM= 345"; an MM above 9999 is too wide for its I4
// field.
void write_band_size(int JH, int MM) { textio::write_layout(package::REPORT_FILE.unit, BAND_SIZE, JH, MM); }

void write_band_warning() { textio::write_layout(package::REPORT_FILE.unit, BAND_WARNING); }

// operator_query has already put the smaller number first, so an answer of 6 3 is reported as I=3,
// J=6.
void write_query_answer(int I, int J, float value) {
  textio::write_layout(package::REPORT_FILE.unit, QUERY_ANSWER, I, J, value);
}

void write_query_unaddressed(int I, int J) {
  textio::write_layout(package::REPORT_FILE.unit, QUERY_UNADDRESSED, I, J);
}

// Call this only after the solver has run: until then LOAD still holds the loads as read.
void write_displacements(const Model& model) {
  textio::write_layout(package::REPORT_FILE.unit, DISP_HEADING);
  textio::write_layout(package::REPORT_FILE.unit, ERROR_PARAMETER, stiffness::error_parameter(model.SOLUTION));
  textio::write_layout(package::REPORT_FILE.unit, DISPLACEMENTS, textio::elements(model.LOAD, 1, model.NEQ));
}

void write_bar_forces(int bar, const stiffness::BarWork& work) {
  textio::write_layout(package::REPORT_FILE.unit, BAR_HEADING, bar);
  std::array<textio::OutValues, 24> pairs;
  // The pairs interleave number and force: k = 6 puts 7 in item 12 and UBAR[6] in item 13, which
  // open the second line.
  for (int k = 0; k < 12; ++k) {
    pairs[2 * k] = textio::out_values(DOF_NUMBERS[k]);
    pairs[2 * k + 1] = textio::out_values(work.UBAR[k]);
  }
  textio::write_layout_list(package::REPORT_FILE.unit, BAR_FORCES, pairs);
}

}  // namespace framecalc
