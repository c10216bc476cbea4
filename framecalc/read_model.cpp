//===- read_model.cpp - Model file groups and their echo in the report ---===//
//
// Each group of KARKp0.DAT is one read and is echoed into the report right
// after it is read. Bars beyond the bar table's capacity are read into the
// echo-only area, so a too-large model is still echoed as it stands.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"

#include "rounded_math.hpp"
#include "textio.hpp"

#include <bit>
#include <cmath>

namespace {

using textio::elements;
using textio::layout;

inline constexpr auto TITLE_IN = layout("20A4");
inline constexpr auto TITLE_LINE = layout("10X, 20A4, /");
inline constexpr auto INPUT_HEADING = layout("20X, 'ИCXOДHЫE ДAHHЫE', /, /");
inline constexpr auto COUNTS_LINE = layout("1X, I3, I3");
inline constexpr auto ECHO = layout("1X, 10E12.4");
inline constexpr auto ANGLE_ECHO = layout("1X, 9F8.4");
inline constexpr auto INDEX_HEADING = layout("5X, 'MATPИЦA ИHДEKCOB'");
inline constexpr auto INDEX_ECHO = layout("1X, 12I3");
inline constexpr auto BAR_COUNT_LINE = layout("5X, 'ЧИCЛO CTEPЖHEЙ ПPEBЫШAET 30'");
inline constexpr auto LOAD_HEADING = layout("40X, 'BEKTOP HAГPУЗKИ', /");

// 3.1415925: one unit in the last place below the float nearest to pi.
inline constexpr float PI_DEGREES = std::bit_cast<float>(0x40490FDAu);

// One group of `per_bar` floats for every bar: a single read into the bar
// table and the echo-only area, then its echo.
template <std::size_t N, std::size_t M>
void read_bar_group(const Model& model, std::array<float, N>& kept, std::array<float, M>& extra,
                    int per_bar, textio::LayoutRef echo) {
  auto first = elements(kept, 1, per_bar * kept_bars(model));
  auto rest = elements(extra, 1, per_bar * extra_bars(model));
  textio::read_free(MODEL_UNIT, first, rest);
  textio::write_layout(REPORT_UNIT, echo, first, rest);
}

}  // namespace

void read_title(Model& model) {
  textio::read_layout(MODEL_UNIT, TITLE_IN, std::span<std::array<char, 4>>(model.TITLE));
  textio::write_layout(REPORT_UNIT, TITLE_LINE, model.TITLE);
  textio::write_layout(REPORT_UNIT, INPUT_HEADING);
}

void read_counts(Model& model) {
  textio::read_free(MODEL_UNIT, model.NEQ, model.NBARS);
  write_side_bar_count(model);
  textio::write_layout(REPORT_UNIT, COUNTS_LINE, model.NEQ, model.NBARS);
  if (model.NBARS > MAX_ECHO_BARS) refuse_unreadable_bar_count(model.NBARS);
}

void read_bar_groups(Model& model) {
  BarTable& bars = model.BARS;
  ExtraBars& extra = model.EXTRA;
  read_bar_group(model, bars.EMOD, extra.EMOD, 1, ECHO);
  read_bar_group(model, bars.AREA, extra.AREA, 1, ECHO);
  read_bar_group(model, bars.GMOD, extra.GMOD, 1, ECHO);
  read_bar_group(model, bars.BLEN, extra.BLEN, 1, ECHO);
  write_side_lengths(model);
  read_bar_group(model, bars.ANGLE, extra.ANGLE, 9, ANGLE_ECHO);
  write_side_angles(model);
  read_bar_group(model, bars.SECT, extra.SECT, 3, ANGLE_ECHO);
}

void write_index_heading() { textio::write_layout(REPORT_UNIT, INDEX_HEADING); }

std::span<float> bar_angles(Model& model, int bar) {
  if (bar <= MAX_BARS) return elements(model.BARS.ANGLE, 9 * (bar - 1) + 1, 9 * bar);
  const int k = bar - MAX_BARS;
  return elements(model.EXTRA.ANGLE, 9 * (k - 1) + 1, 9 * k);
}

std::span<std::int16_t> bar_index(Model& model, int bar) {
  if (bar <= MAX_BARS) return elements(model.INDEX, 12 * (bar - 1) + 1, 12 * bar);
  const int k = bar - MAX_BARS;
  return elements(model.EXTRA.INDEX, 12 * (k - 1) + 1, 12 * k);
}

void convert_angles(Model& model, int bar) {
  std::span<float> angle = bar_angles(model, bar);
  for (int k = 0; k < 9; ++k) {
    // Multiply first, divide second, each rounded to float.
    const float degrees_times_pi = angle[k] * PI_DEGREES;
    angle[k] = degrees_times_pi / 180.0f;
    if (bar <= MAX_BARS) model.BARCOS[9 * (bar - 1) + k] = rounded_cos(angle[k]);
  }
}

void read_index_record(Model& model, int bar) {
  std::span<std::int16_t> numbers = bar_index(model, bar);
  textio::read_free(MODEL_UNIT, numbers);
  textio::write_layout(REPORT_UNIT, INDEX_ECHO, numbers);
}

void write_bar_count_message() { textio::write_layout(REPORT_UNIT, BAR_COUNT_LINE); }

void read_load_vector(Model& model) {
  // LOAD has room for every unknown a model within the bar table can number.
  if (model.NEQ > MAX_NEQ) refuse_unknown_count(model.NEQ);
  auto loads = elements(model.LOAD, 1, model.NEQ);
  textio::read_free(MODEL_UNIT, loads);
  textio::write_layout(REPORT_UNIT, LOAD_HEADING);
  textio::write_layout(REPORT_UNIT, ECHO, loads);
}
