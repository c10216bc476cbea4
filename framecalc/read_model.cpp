//===- read_model.cpp - Model file groups and their echo in the report ---===//
//
// Each group of KARKp0.DAT is one read, and has its echo into the report
// (read_model calls the two in turn).
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"

#include "report_layouts.hpp"
#include "rounded_math.hpp"
#include "textio.hpp"

#include <cmath>

namespace framecalc {

namespace {

using textio::elements;
using textio::layout;

inline constexpr auto TITLE_IN = layout("20A4");
using namespace layouts;

// The values of one bar group in the bar table (none for a count of 0 or less).
template <class M>
auto group_values(M& model, BarGroup group) {
  auto& bars = model.BARS;
  const int n = bars_held(model);
  switch (group) {
    case BarGroup::EMOD: return elements(bars.EMOD(), 1, n);
    case BarGroup::AREA: return elements(bars.AREA(), 1, n);
    case BarGroup::GMOD: return elements(bars.GMOD(), 1, n);
    case BarGroup::BLEN: return elements(bars.BLEN(), 1, n);
    case BarGroup::ANGLE: return elements(bars.ANGLE(), 1, 9 * n);
    case BarGroup::SECT: break;
  }
  return elements(bars.SECT(), 1, 3 * n);
}

}  // namespace

void read_title(Model& model) {
  textio::read_layout(package::MODEL_FILE.unit, TITLE_IN, title_names(),
                      std::span<std::array<char, 4>>(model.TITLE));
}

void echo_title(const Model& model) {
  textio::write_layout(package::REPORT_FILE.unit, TITLE_LINE, model.TITLE);
  textio::write_layout(package::REPORT_FILE.unit, INPUT_HEADING);
}

void read_counts(Model& model) {
  textio::read_free(package::MODEL_FILE.unit, count_names(), model.NEQ, model.NBARS);
}

void echo_counts(const Model& model) {
  textio::write_layout(package::REPORT_FILE.unit, COUNTS_LINE, model.NEQ, model.NBARS);
}

// Each group is a single read into the bar table.
void read_bar_group(Model& model, BarGroup group) {
  textio::read_free(package::MODEL_FILE.unit, bar_group_names(group), group_values(model, group));
}

void echo_bar_group(const Model& model, BarGroup group) {
  const bool angles_or_sections = group == BarGroup::ANGLE || group == BarGroup::SECT;
  const textio::LayoutRef echo = angles_or_sections ? textio::LayoutRef(ANGLE_ECHO) : ECHO;
  textio::write_layout(package::REPORT_FILE.unit, echo, group_values(model, group));
}

void write_index_heading() { textio::write_layout(package::REPORT_FILE.unit, INDEX_HEADING); }

void convert_angles(Model& model, int bar) {
  std::span<float> angle = elements(model.BARS.ANGLE(), 9 * (bar - 1) + 1, 9 * bar);
  std::span<float> cosine = elements(model.BARS.BARCOS(), 9 * (bar - 1) + 1, 9 * bar);
  for (int k = 0; k < 9; ++k) {
    // Multiply first, divide second, each rounded to float.
    const float degrees_times_pi = angle[k] * PI_DEGREES;
    angle[k] = degrees_times_pi / 180.0f;
    cosine[k] = stiffness::rounded_cos(angle[k]);
  }
}

void read_index_record(Model& model, int bar) {
  textio::read_free(package::MODEL_FILE.unit, index_record_names(bar), elements(model.INDEX, 12 * (bar - 1) + 1, 12 * bar));
}

void echo_index_record(const Model& model, int bar) {
  textio::write_layout(package::REPORT_FILE.unit, INDEX_ECHO, elements(model.INDEX, 12 * (bar - 1) + 1, 12 * bar));
}

void write_bar_count_message() { textio::write_layout(package::REPORT_FILE.unit, BAR_COUNT_LINE); }

void read_load_vector(Model& model) {
  if (model.NEQ > package::MAX_NEQ) refuse_unknown_count(model.NEQ);
  textio::read_free(package::MODEL_FILE.unit, load_names(), elements(model.LOAD, 1, model.NEQ));
}

void echo_load_vector(const Model& model) {
  textio::write_layout(package::REPORT_FILE.unit, LOAD_HEADING);
  textio::write_layout(package::REPORT_FILE.unit, ECHO, elements(model.LOAD, 1, model.NEQ));
}

}  // namespace framecalc
