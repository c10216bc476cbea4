//===- read_report.cpp - What KARK00.RES adds: rotations, axes, forces ---===//
//
// The report is read line by line and its fixed columns taken apart here:
// the counts, the nine angles of every bar and the index matrix from the
// echo of the model; then, after the result heading, the error parameter,
// the displacements (up to ten E12.4 values to a line, until the first bar's
// heading) and every bar's twelve end forces. Each part is found where the
// analysis writes it, and checked against the side files, so that a report
// that is cut, damaged or written for another model is refused rather than
// drawn.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

#include "cp866.hpp"
#include "input.hpp"
#include "refusal.hpp"
#include "textio.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include <sys/stat.h>

namespace frameplot {

namespace {

using textio::cp866;
using textio::Refusal;

constexpr auto SOURCE_HEADING = cp866("ИCXOДHЫE ДAHHЫE");
constexpr auto INDEX_HEADING = cp866("MATPИЦA ИHДEKCOB");
constexpr auto RESULT_HEADING = cp866("PEЗУЛЬTAT");
constexpr auto ERROR_PARAMETER = cp866("ПAPAMETP OШИБKИ=");
constexpr auto BAR_HEADING = cp866("ЛOKAЛЬHЫE УЗЛOBЫE УCИЛИЯ B");
constexpr auto BAR_HEADING_END = cp866(" KOHEЧHOM ЭЛ-TE,       [Kg,Kg*CM]");

// One line of the report: no report line of the analysis is longer.
struct Line {
  std::array<char, 160> text{};
  int size = 0;
  bool too_long = false;
  int number = 0;
  std::string_view view() const { return {text.data(), static_cast<std::size_t>(size)}; }
};

bool next_line(Line& line) {
  ++line.number;
  line.size = 0;
  line.too_long = false;
  if (textio::peek_char(package::REPORT_FILE.unit) == textio::END_OF_FILE) return false;
  for (;;) {
    const int c = textio::peek_char(package::REPORT_FILE.unit);
    if (c == textio::END_OF_LINE || c == textio::END_OF_FILE) break;
    textio::next_char(package::REPORT_FILE.unit);
    if (line.size < static_cast<int>(line.text.size()))
      line.text[line.size++] = static_cast<char>(c);
    else
      line.too_long = true;
  }
  textio::skip_line(package::REPORT_FILE.unit);
  return true;
}

[[noreturn]] void refuse_line(const Line& line, std::string_view what) {
  (Refusal() << "frameplot: KARK00.RES line " << line.number << ": " << what).refuse();
}

[[noreturn]] void refuse_other(std::string_view why) {
  (Refusal() << "frameplot: KARK00.RES is not the report of st_S.DAT and st_DB.DAT: " << why)
      .refuse();
}

void need_line(Line& line, std::string_view what) {
  if (!next_line(line))
    (Refusal() << "frameplot: KARK00.RES ends at line " << line.number - 1 << ", before "
               << what)
        .refuse();
  if (line.too_long) refuse_line(line, "longer than any line of a report");
}

// `blanks` blanks, then `text`, then (unless `prefix`) nothing.
bool holds(const Line& line, int blanks, std::string_view text, bool prefix = false) {
  const std::string_view v = line.view();
  if (v.size() < static_cast<std::size_t>(blanks) + text.size()) return false;
  if (!prefix && v.size() != static_cast<std::size_t>(blanks) + text.size()) return false;
  for (int k = 0; k < blanks; ++k)
    if (v[k] != ' ') return false;
  return v.substr(static_cast<std::size_t>(blanks), text.size()) == text;
}

std::string_view field(const Line& line, int from, int width) {
  std::string_view v = line.view();
  if (static_cast<std::size_t>(from + width) > v.size()) return {};
  v = v.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(width));
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  return v;
}

// A real field (Fw.d or Ew.d) of `width` columns from column `from` (from 0).
// The largest floats print rounded up beyond the float range (.3403E+39);
// they are taken as the largest float.
bool real_field(const Line& line, int from, int width, float& value) {
  const std::string_view v = field(line, from, width);
  if (v.empty()) return false;
  double d = 0.0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  if (ec != std::errc() || end != v.data() + v.size() || !(std::fabs(d) < 3.4035e38)) return false;
  constexpr double LARGEST = std::numeric_limits<float>::max();
  value = static_cast<float>(std::clamp(d, -LARGEST, LARGEST));
  return true;
}

enum class IntField { number, stars, bad };

IntField int_field(const Line& line, int from, int width, int& value) {
  const std::string_view v = field(line, from, width);
  if (v.empty()) return IntField::bad;
  if (v.find_first_not_of('*') == std::string_view::npos) return IntField::stars;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  return ec == std::errc() && end == v.data() + v.size() ? IntField::number : IntField::bad;
}

int lines_of(int values, int per_line) { return std::max(1, (values + per_line - 1) / per_line); }

// The echo of the model: counts, angles and index matrix; returns NEQ as
// echoed, or -1 when its field overflowed.
int read_echo(Line& line, const SideBars& BARS, Report& R) {
  const int NBARS = BARS.NBARS;
  need_line(line, "the title");
  for (int k = 0; k < 80; ++k) R.TITLE[k] = 10 + k < line.size ? line.text[10 + k] : ' ';
  need_line(line, "the heading of the model");
  need_line(line, "the heading of the model");
  if (!holds(line, 20, SOURCE_HEADING.view())) refuse_line(line, "not the heading of a model's echo");
  need_line(line, "the counts");
  need_line(line, "the counts");
  need_line(line, "the counts");
  int NEQ = -1, bars = 0;
  const IntField neq = int_field(line, 1, 3, NEQ);
  const IntField nbars = int_field(line, 4, 3, bars);
  if (line.size != 7 || neq == IntField::bad || nbars == IntField::bad)
    refuse_line(line, "not the counts of unknowns and bars");
  if (nbars == IntField::number && bars != NBARS) refuse_other("it has another bar count");
  if (neq == IntField::stars) NEQ = -1;

  for (int k = 0; k < 4 * lines_of(NBARS, 10); ++k) need_line(line, "the angles");
  for (int I = 1; I <= NBARS; ++I) {
    need_line(line, "the angles");
    if (line.size != 1 + 9 * 8) refuse_line(line, "not a line of nine angles");
    for (int K = 0; K < 9; ++K) {
      float& angle = R.ANGLE[9 * (I - 1) + K];
      if (!real_field(line, 1 + 8 * K, 8, angle)) refuse_line(line, "an angle that is not a number");
      // st_S.DAT holds the x angles as F11.3, the report as F8.4.
      if (K < 3 && std::fabs(static_cast<double>(angle) - BARS.XANGLE[3 * (I - 1) + K]) > 0.0006)
        refuse_other("its bar directions differ");
    }
  }
  for (int k = 0; k < lines_of(3 * NBARS, 9); ++k) need_line(line, "the index matrix");
  need_line(line, "the index matrix");
  if (!holds(line, 5, INDEX_HEADING.view())) refuse_line(line, "not the heading of the index matrix");
  for (int I = 1; I <= NBARS; ++I) {
    need_line(line, "the index matrix");
    if (line.size != 1 + 12 * 3) refuse_line(line, "not a line of twelve index numbers");
    for (int K = 0; K < 12; ++K) {
      int number = 0;
      const IntField f = int_field(line, 1 + 3 * K, 3, number);
      if (f == IntField::bad) refuse_line(line, "an index number that is not a number");
      if (f == IntField::number && number != BARS.INDEX[12 * (I - 1) + K])
        refuse_other("its index matrix differs");
    }
  }
  return NEQ;
}

// The results: error parameter, displacements and end forces.
void read_results(Line& line, const SideBars& BARS, int NEQ, Report& R) {
  do need_line(line, "the results"); while (!holds(line, 50, RESULT_HEADING.view()));
  do need_line(line, "the displacements"); while (!holds(line, 5, ERROR_PARAMETER.view(), true));
  if (line.size != 5 + ERROR_PARAMETER.size + 2) refuse_line(line, "not the error parameter");
  switch (int_field(line, 5 + ERROR_PARAMETER.size, 2, R.ERRPAR)) {
    case IntField::number: break;
    case IntField::stars: R.ERRPAR = 100; break;
    case IntField::bad: refuse_line(line, "an error parameter that is not a number");
  }

  R.NDISP = 0;
  for (;;) {
    need_line(line, "the end forces of bar 1");
    if (holds(line, 25, BAR_HEADING.view(), true)) break;
    const int values = line.size == 0 ? 0 : (line.size - 1) / 12;
    if (line.size != 0 && (line.size != 1 + 12 * values || values > 10 || line.text[0] != ' '))
      refuse_line(line, "not a line of displacements");
    for (int k = 0; k < values; ++k) {
      if (R.NDISP == MAX_NEQ) refuse_line(line, "more displacements than an analysis has");
      if (!real_field(line, 1 + 12 * k, 12, R.DISP[R.NDISP]))
        refuse_line(line, "a displacement that is not a number");
      ++R.NDISP;
    }
  }
  if (NEQ >= 0 && R.NDISP != std::max(NEQ, 0)) refuse_line(line, "the displacements are not all there");
  for (int k = 0; k < 12 * BARS.NBARS; ++k)
    if (BARS.INDEX[k] > R.NDISP) refuse_other("it has fewer displacements than st_S.DAT numbers");

  for (int I = 1; I <= BARS.NBARS; ++I) {
    if (I > 1) need_line(line, "the end forces of the last bar");
    const std::size_t heading = 25 + BAR_HEADING.view().size() + 2 + BAR_HEADING_END.view().size();
    int number = 0;
    const IntField f = int_field(line, 25 + BAR_HEADING.size, 2, number);
    if (!holds(line, 25, BAR_HEADING.view(), true) || line.view().size() != heading ||
        line.view().substr(heading - BAR_HEADING_END.view().size()) != BAR_HEADING_END.view() ||
        f == IntField::bad || (f == IntField::number && number != I))
      refuse_line(line, "not the heading of the next bar's end forces");
    for (int half = 0; half < 2; ++half) {
      need_line(line, "the end forces of the last bar");
      if (line.size != 120) refuse_line(line, "not a line of six end forces");
      for (int k = 0; k < 6; ++k) {
        int K = 0;
        const int at = 20 * k;
        if (field(line, at, 5) != "" || int_field(line, at + 5, 2, K) != IntField::number ||
            K != 6 * half + k + 1 || line.text[at + 7] != ' ' ||
            !real_field(line, at + 8, 12, R.FORCE[12 * (I - 1) + 6 * half + k]))
          refuse_line(line, "not a line of six end forces");
      }
    }
  }
  if (next_line(line)) refuse_other("it has more bars");
}

// Each node's translations as the report has them, against st_DB.DAT: E12.4
// keeps four digits, so they agree to half a unit of the fourth.
void check_translations(const Plot& P) {
  const stiffness::NodeNumbers* numbers[3] = {&P.NODE_NUM_X, &P.NODE_NUM_Y, &P.NODE_NUM_Z};
  for (int J = 1; J <= P.NNODES; ++J) {
    for (int K = 0; K < 3; ++K) {
      const int number = (*numbers[K])[J - 1];
      const double printed = number >= 1 && number <= P.REPORT.NDISP ? P.REPORT.DISP[number - 1] : 0.0;
      const double kept = P.TRANS[J - 1][K];
      if (std::fabs(printed - kept) > 5.0001e-4 * std::max(std::fabs(printed), std::fabs(kept)) + 1e-37)
        (Refusal() << "frameplot: KARK00.RES is not the report of st_S.DAT and st_DB.DAT: "
                   << "the translations of node " << J << " differ")
            .refuse();
    }
  }
}

}  // namespace

void read_report(Plot& P) {
  Report& R = P.REPORT;
  R = Report{};
  struct stat info {};
  if (::stat(package::REPORT_FILE.name, &info) != 0) return;  // a folder without a report: chords
  R.PRESENT = true;
  textio::open_unit(package::REPORT_FILE.unit, package::REPORT_FILE.name, textio::Access::read);
  Line line;
  const int NEQ = read_echo(line, P.BARS, R);
  read_results(line, P.BARS, NEQ, R);
  check_translations(P);
}

}  // namespace frameplot
