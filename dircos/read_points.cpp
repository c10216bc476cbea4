//===- read_points.cpp - The reads of COS.DAT ----------------------------===//
//
// Free-form reads, one per bar, each from a new line: an empty value (two
// commas, a slash before the ninth value) leaves the coordinate as the bar
// before gave it. framecheck reads the geometry through these very reads, so
// that it sees the bars dircos sees.
//
//===----------------------------------------------------------------------===//
#include "package/files.hpp"
#include "run_dircos.hpp"

namespace dircos {

void read_bar_count(std::int32_t& NBARS) {
  textio::read_free(package::GEOMETRY_FILE.unit, bar_count_names(), NBARS);
}

void read_bar_points(std::int32_t bar, std::array<float, 9>& COORD) {
  auto& [X1, X2, X3, Y1, Y2, Y3, Z1, Z2, Z3] = COORD;
  textio::read_free(package::GEOMETRY_FILE.unit, coordinate_names(bar), X1, X2, X3, Y1, Y2, Y3, Z1, Z2, Z3);
}

}  // namespace dircos
