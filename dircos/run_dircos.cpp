//===- run_dircos.cpp - The run of the direction-cosine pre-processor -----===//
//
// Reads the bar count and, bar by bar, the coordinates of P1, P2 and P3 from
// COS.DAT; writes eight records per bar and then the table of all lengths to
// COS.RES. Every value is local to the run, so a harness can run it again.
//
//===----------------------------------------------------------------------===//
#include "run_dircos.hpp"

#include "direction_cosines.hpp"
#include "package/capacities.hpp"
#include "package/files.hpp"
#include "refusal.hpp"
#include "textio.hpp"

#include <array>
#include <csignal>
#include <cstdint>
#include <span>
#include <string_view>

namespace dircos {

namespace {

constexpr int INPUT_UNIT = package::GEOMETRY_FILE.unit;
constexpr int REPORT_UNIT = package::GEOMETRY_REPORT.unit;

constexpr auto BAR_LINE = textio::layout("1X, I2, 2X, 9E12.4");
constexpr auto LENGTH_LINE = textio::layout("1X, 'ДЛИНА=', E13.6");
constexpr auto CHECK_HEADING = textio::layout("1X, 'ПРОВЕРКА:'");
constexpr auto CHECK_LINE = textio::layout("1X, 6F5.1");
constexpr auto ANGLE_HEADING = textio::layout("1X, 'УГЛЫ:'");
constexpr auto ANGLE_LINE = textio::layout("1X, I2, 2X, 9F8.2");
constexpr auto EMPTY_RECORD = textio::layout("1X");
constexpr auto LENGTH_TABLE = textio::layout("1X, 10E13.6");

// What an arithmetic fault names: the bar being treated and its points.
const std::array<float, 9>* FAULT_COORD = nullptr;
volatile std::sig_atomic_t FAULT_BAR = 0;

// Only a 0/0 can fault here (direction_cosines.hpp); which one follows from
// the points, compared as read. Called from the trap handler.
void name_fault(textio::MathFault, textio::LineText& out) {
  if (FAULT_COORD == nullptr || FAULT_BAR < 1) return;
  const auto& [X1, X2, X3, Y1, Y2, Y3, Z1, Z2, Z3] = *FAULT_COORD;
  out << "bar " << static_cast<int>(FAULT_BAR) << ": ";
  if (X1 == X2 && Y1 == Y2 && Z1 == Z2)
    out << "its two ends are the same point (length 0)";
  else if (X1 == X3 && Y1 == Y3 && Z1 == Z3)
    out << "the orientation point is its first end";
  else
    out << "the orientation point lies on the bar's line";
}

// Refuses a count the length table cannot hold, before any record is
// written, so an old COS.RES stays as it was.
[[noreturn]] void refuse_bar_count(std::int32_t NBARS) {
  (textio::Refusal() << "dircos: COS.DAT gives " << NBARS << " bars; at most " << package::MAX_BARS
                      << " can be treated")
      .refuse();
}

// Steps of one bar: the coordinates, its length and records 1 and 2 first,
// so that a bar whose geometry fails leaves them in the file.
void treat_bar(std::int32_t I,
               std::array<float, 9>& COORD,  // kept from the bar before
               std::array<double, package::MAX_BARS>& BAR_LENGTH) {
  read_bar_points(I, COORD);
  FAULT_BAR = I;

  const double L = bar_length(COORD);
  BAR_LENGTH[I - 1] = L;
  textio::write_layout(REPORT_UNIT, BAR_LINE, I, std::span<const float>(COORD));
  textio::write_layout(REPORT_UNIT, LENGTH_LINE, L);

  std::array<double, 9> COSINES{};
  direction_cosines(COORD, L, COSINES);
  textio::write_layout(REPORT_UNIT, BAR_LINE, I, std::span<const double>(COSINES));

  std::array<double, 6> CHECK{};
  check_values(COSINES, CHECK);
  textio::write_layout(REPORT_UNIT, CHECK_HEADING);
  textio::write_layout(REPORT_UNIT, CHECK_LINE, std::span<const double>(CHECK));
  textio::write_layout(REPORT_UNIT, ANGLE_HEADING);

  cosines_to_angles(COSINES);
  textio::write_layout(REPORT_UNIT, ANGLE_LINE, I, std::span<const double>(COSINES));
  textio::write_layout(REPORT_UNIT, EMPTY_RECORD);
}

}  // namespace

void run_dircos() {
  textio::open_unit(INPUT_UNIT, package::GEOMETRY_FILE.name, textio::Access::read);
  textio::open_unit(REPORT_UNIT, package::GEOMETRY_REPORT.name, textio::Access::write);

  std::int32_t NBARS = 0;
  read_bar_count(NBARS);
  if (NBARS > package::MAX_BARS) refuse_bar_count(NBARS);

  // An empty value in a coordinate read keeps the value of the bar before.
  std::array<float, 9> COORD{};
  FAULT_COORD = &COORD;
  FAULT_BAR = 0;
  textio::set_fault_namer(name_fault);
  // The length table is the only per-bar store, and so the bar limit is
  // framecalc's.
  std::array<double, package::MAX_BARS> BAR_LENGTH;  // bars 1..NBARS, each written before the table
  for (std::int32_t I = 1; I <= NBARS; ++I) treat_bar(I, COORD, BAR_LENGTH);

  textio::write_layout(REPORT_UNIT, LENGTH_TABLE, textio::elements(BAR_LENGTH, 1, NBARS));
  textio::stop_run();
}

}  // namespace dircos
