//===- geometry_input.cpp - COS.DAT through dircos's own reads ------------===//
//
// framecheck sees the bars dircos sees: the same reads, so that an empty
// value keeps the bar before's coordinate, as dircos keeps it. A missing
// COS.DAT is not created (opening it would make an empty one); a COS.DAT of
// another bar count is not this model's, and its bars are not read.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include "input.hpp"
#include "run_dircos.hpp"
#include "textio.hpp"

#include <sys/stat.h>

namespace framecheck {

bool geometry_used(const Geometry& g, const ModelData& model) {
  return g.present && g.NBARS == bars(model) && bars(model) > 0;
}

void read_geometry_file(Geometry& g, int model_bars) {
  struct stat s;
  g.present = ::stat(GEOMETRY_FILE, &s) == 0;
  if (!g.present) return;
  constexpr int unit = package::GEOMETRY_FILE.unit;
  textio::open_unit(unit, GEOMETRY_FILE, textio::Access::read);
  std::int32_t NBARS = 0;
  dircos::read_bar_count(NBARS);
  g.NBARS = NBARS;
  if (NBARS != model_bars || NBARS <= 0) return;
  const std::size_t n = static_cast<std::size_t>(NBARS);
  g.XYZ.assign(9 * n, 0.0f);
  g.lines.assign(n, 0);
  std::array<float, 9> COORD{};
  for (std::int32_t bar = 1; bar <= NBARS; ++bar) {
    g.lines[static_cast<std::size_t>(bar - 1)] = textio::line_number(unit);
    dircos::read_bar_points(bar, COORD);
    std::copy(COORD.begin(), COORD.end(), g.XYZ.begin() + 9 * (bar - 1));
  }
}

}  // namespace framecheck
