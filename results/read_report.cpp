//===- read_report.cpp - KARK00.RES read back by the layouts that wrote it ===//
//
// Record by record, in the order the run writes them, with framecalc's own
// layouts (report_layouts.hpp): the echo of the model, then the results.
// How many records each group takes follows from the counts, as it does for
// the writer; the lines that depend on a check (more than 30 bars, a half-
// band over 50) are read where the values say they stand. Every literal must
// stand in its columns, every field hold a number, or the asterisks of one
// too wide for it, which keep what the side files say. A value that cannot
// be read ends the run with the read failure message; a report of another
// model, or one whose records are not where the run puts them, is refused.
//
//===----------------------------------------------------------------------===//
#include "results.hpp"

#include "input.hpp"
#include "package/files.hpp"
#include "refusal.hpp"
#include "report_layouts.hpp"
#include "textio.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <sys/stat.h>

namespace results {

namespace {

using namespace framecalc::layouts;
using textio::elements;
using textio::ItemNames;
using textio::LineText;
using textio::Refusal;

constexpr int UNIT = package::REPORT_FILE.unit;

// What a read reads, for the message of one that fails: `what`, numbered
// by the item when `numbered`, of bar `bar` when it is not 0. A read of
// `per_bar` values for each bar in turn names the bar of each value.
struct Named {
  const char* what;
  int bar = 0;
  bool numbered = false;
  int per_bar = 0;
};

void name_item(const void* context, int item, LineText& out) {
  const Named& n = *static_cast<const Named*>(context);
  out << n.what;
  if (item == textio::NO_ITEM) return;
  const int bar = n.per_bar > 0 ? item / n.per_bar + 1 : n.bar;
  const int number = n.per_bar > 0 ? item % n.per_bar + 1 : item + 1;
  if (n.numbered) out << ' ' << number;
  if (bar > 0) out << " of bar " << bar;
}

// The twelve (K, force) pairs of a bar's end forces.
void name_pair(const void* context, int item, LineText& out) {
  out << (item % 2 == 0 ? "the number of end force " : "end force ") << item / 2 + 1 << " of bar "
      << static_cast<const Named*>(context)->bar;
}

ItemNames names(const Named& n) { return {name_item, &n}; }

struct Reading {
  const char* program;
  const Bars& BARS;
  Report& R;
  int NEQ = 0;  // the loads and displacements the report holds
};

[[noreturn]] void refuse_line(const Reading& r, int line, std::string_view what, std::string_view more = {}) {
  (Refusal() << r.program << ": KARK00.RES line " << line << ": " << what << more).refuse();
}

[[noreturn]] void refuse_other(const Reading& r, std::string_view why) {
  (Refusal() << r.program << ": KARK00.RES is not the report of st_S.DAT and st_DB.DAT: " << why)
      .refuse();
}

// A record of literals alone, which must stand where the layout puts them.
void expect(const Reading& r, textio::LayoutRef layout, const char* what) {
  const int line = textio::line_number(UNIT);
  const Named n{what};
  if (!textio::read_layout(UNIT, layout, names(n))) refuse_line(r, line, "not ", what);
}

void read_title(Reading& r) {
  std::array<std::array<char, 4>, 20> title{};
  const Named n{"the title"};
  textio::read_layout(UNIT, TITLE_LINE, names(n), std::span<std::array<char, 4>>(title));
  for (std::size_t k = 0; k < r.R.TITLE.size(); ++k) r.R.TITLE[k] = title[k / 4][k % 4];
  expect(r, INPUT_HEADING, "the heading of the model's echo");
}

// The counts; NEQ too wide for its field is the largest index number, as it
// is for every model whose matrix can be positive definite.
void read_counts(Reading& r) {
  int NEQ = TOO_WIDE, NBARS = TOO_WIDE;
  const Named n{"the counts of unknowns and bars"};
  textio::read_layout(UNIT, COUNTS_LINE, names(n), NEQ, NBARS);
  if (NBARS != r.BARS.NBARS) refuse_other(r, "it has another bar count");
  r.R.NEQ = NEQ;
  r.NEQ = NEQ;
  if (NEQ == TOO_WIDE) {
    r.NEQ = 0;
    for (int k = 0; k < 12 * NBARS; ++k) r.NEQ = std::max<int>(r.NEQ, r.BARS.INDEX[k]);
  }
  r.NEQ = std::max(r.NEQ, 0);
  if (r.NEQ > MAX_NEQ) refuse_other(r, "it numbers more unknowns than an analysis has");
}

void read_angles(Reading& r) {
  const int NBARS = r.BARS.NBARS, first_line = textio::line_number(UNIT);
  std::fill_n(r.R.ANGLE.begin(), 9 * NBARS, TOO_WIDE_REAL);
  const Named n{"angle", 0, true, 9};
  textio::read_layout(UNIT, ANGLE_ECHO, names(n), elements(r.R.ANGLE, 1, 9 * NBARS));
  for (int I = 1; I <= NBARS; ++I) {
    for (int K = 0; K < 9; ++K) {
      const float angle = r.R.ANGLE[9 * (I - 1) + K];
      // Not a value an angle between axes has.
      if (angle == TOO_WIDE_REAL) refuse_line(r, first_line + I - 1, "an angle too wide for its field");
      // st_S.DAT holds the x angles as F11.3, the report as F8.4.
      if (K < 3 && std::fabs(static_cast<double>(angle) - r.BARS.XANGLE[3 * (I - 1) + K]) > 0.0006)
        refuse_other(r, "its bar directions differ");
    }
  }
}

// The bar groups, each one read of one value per bar (nine angles, three
// section constants).
void read_bar_groups(Reading& r) {
  const int NBARS = r.BARS.NBARS;
  const std::pair<const char*, std::array<float, MAX_BARS>*> GROUPS[] = {
      {"the modulus of elasticity", &r.R.EMOD}, {"the area", &r.R.AREA},
      {"the shear modulus", &r.R.GMOD}, {"the length", &r.R.BLEN}};
  for (const auto& [what, values] : GROUPS) {
    const Named n{what, 0, false, 1};
    std::fill_n(values->begin(), NBARS, TOO_WIDE_REAL);
    textio::read_layout(UNIT, ECHO, names(n), elements(*values, 1, NBARS));
  }
  read_angles(r);
  const Named n{"section constant", 0, true, 3};
  std::fill_n(r.R.SECT.begin(), 3 * NBARS, TOO_WIDE_REAL);
  textio::read_layout(UNIT, ANGLE_ECHO, names(n), elements(r.R.SECT, 1, 3 * NBARS));
}

// The index matrix bar by bar; a number too wide for its field keeps the
// one st_S.DAT gives.
void read_index_matrix(Reading& r) {
  expect(r, INDEX_HEADING, "the heading of the index matrix");
  for (int I = 1; I <= r.BARS.NBARS; ++I) {
    std::array<std::int16_t, 12> numbers{};
    std::copy_n(r.BARS.INDEX.begin() + 12 * (I - 1), 12, numbers.begin());
    const Named n{"index number", I, true};
    textio::read_layout(UNIT, INDEX_ECHO, names(n), std::span<std::int16_t>(numbers));
    if (!std::equal(numbers.begin(), numbers.end(), r.BARS.INDEX.begin() + 12 * (I - 1)))
      refuse_other(r, "its index matrix differs");
  }
  if (r.BARS.NBARS > 30) expect(r, BAR_COUNT_LINE, "the line on more than 30 bars");
}

void read_echo(Reading& r) {
  read_title(r);
  read_counts(r);
  read_bar_groups(r);
  read_index_matrix(r);
  expect(r, LOAD_HEADING, "the heading of the loads");
  const Named n{"the load on unknown", 0, true};
  std::fill_n(r.R.LOAD.begin(), r.NEQ, TOO_WIDE_REAL);
  textio::read_layout(UNIT, ECHO, names(n), elements(r.R.LOAD, 1, r.NEQ));
}

// The band size, with its warning where JH calls for it, and the answer to
// the operator's query.
void read_band_and_query(Reading& r) {
  Report& R = r.R;
  expect(r, RESULT_HEADING, "the heading of the results");
  R.JH = R.MM = TOO_WIDE;
  int line = textio::line_number(UNIT);
  const Named band{"the band size"};
  if (!textio::read_layout(UNIT, BAND_SIZE, names(band), R.JH, R.MM)) refuse_line(r, line, "not the band size");
  if (R.JH == TOO_WIDE || R.JH > 50) expect(r, BAND_WARNING, "the warning on a half-band over 50");
  R.QUERY_I = R.QUERY_J = TOO_WIDE;
  line = textio::line_number(UNIT);
  const Named query{"the answer to the operator's query"};
  if (!textio::read_layout(UNIT, QUERY_ANSWER, names(query), R.QUERY_I, R.QUERY_J, R.QUERY_K))
    refuse_line(r, line, "not the answer to the operator's query");
  expect(r, DISP_HEADING, "the heading of the displacements");
}

void read_displacements(Reading& r) {
  Report& R = r.R;
  R.ERRPAR = ERRPAR_TOO_WIDE;
  const int line = textio::line_number(UNIT);
  const Named errpar{"the error parameter"};
  if (!textio::read_layout(UNIT, ERROR_PARAMETER, names(errpar), R.ERRPAR))
    refuse_line(r, line, "not the error parameter");
  const Named n{"displacement", 0, true};
  textio::read_layout(UNIT, DISPLACEMENTS, names(n), elements(R.DISP, 1, r.NEQ));
  R.NDISP = r.NEQ;
  for (int k = 0; k < 12 * r.BARS.NBARS; ++k)
    if (r.BARS.INDEX[k] > R.NDISP) refuse_other(r, "it has fewer displacements than st_S.DAT numbers");
}

// Each bar's heading and its twelve (K, force) pairs; a bar number too wide
// for its field (from bar 100 on) is the bar's own.
void read_end_forces(Reading& r) {
  for (int I = 1; I <= r.BARS.NBARS; ++I) {
    int number = I;
    const int line = textio::line_number(UNIT);
    const Named heading{"the heading of the end forces", I};
    if (!textio::read_layout(UNIT, BAR_HEADING, names(heading), number) || number != I)
      refuse_line(r, line, "not the heading of the next bar's end forces");
    std::array<std::int32_t, 12> K{};
    std::array<textio::InItems, 24> items{};
    for (int k = 0; k < 12; ++k) {
      items[2 * k] = textio::in_items(K[k]);
      items[2 * k + 1] = textio::in_items(r.R.FORCE[12 * (I - 1) + k]);
    }
    const Named pairs{"", I};
    textio::read_layout_list(UNIT, BAR_FORCES, items, {name_pair, &pairs});
    for (int k = 0; k < 12; ++k)
      if (K[k] != k + 1) refuse_line(r, line + 1 + k / 6, "not a line of six end forces");
  }
  if (textio::peek_char(UNIT) != textio::END_OF_FILE) refuse_other(r, "it has more bars");
}

// Each node's translations as the report has them, against st_DB.DAT: E12.4
// keeps four digits, so they agree to half a unit of the fourth.
void check_translations(const Run& RUN, const char* program) {
  const stiffness::NodeNumbers* numbers[3] = {&RUN.NODE_NUM_X, &RUN.NODE_NUM_Y, &RUN.NODE_NUM_Z};
  for (int J = 1; J <= RUN.NCALC; ++J) {
    for (int K = 0; K < 3; ++K) {
      const int number = (*numbers[K])[J - 1];
      const double printed = number >= 1 && number <= RUN.REPORT.NDISP ? RUN.REPORT.DISP[number - 1] : 0.0;
      const double kept = RUN.CALC_TRANS[J - 1][K];
      if (std::fabs(printed - kept) > 5.0001e-4 * std::max(std::fabs(printed), std::fabs(kept)) + 1e-37)
        (Refusal() << program << ": KARK00.RES is not the report of st_S.DAT and st_DB.DAT: "
                   << "the translations of node " << J << " differ")
            .refuse();
    }
  }
}

}  // namespace

void read_report(Run& RUN, const char* program) {
  Report& R = RUN.REPORT;
  R = Report{};
  struct stat info {};
  if (::stat(package::REPORT_FILE.name, &info) != 0) return;  // a folder without a report
  R.PRESENT = true;
  textio::open_unit(UNIT, package::REPORT_FILE.name, textio::Access::read);
  Reading r{program, RUN.BARS, R};
  read_echo(r);
  read_band_and_query(r);
  read_displacements(r);
  read_end_forces(r);
  check_translations(RUN, program);
}

}  // namespace results
