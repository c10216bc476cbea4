//===- read_geometry.cpp - The ends of the bars from COS.DAT -------------===//
//
// COS.DAT is read through dircos's own reads: the bar count, then per bar
// X1 X2 X3 Y1 Y2 Y3 Z1 Z2 Z3 (P3 fixes the section, and is not a bar end). A COS.DAT of another bar count is another frame's.
//
//===----------------------------------------------------------------------===//
#include "results.hpp"

#include "package/files.hpp"
#include "run_dircos.hpp"
#include "textio.hpp"

#include <array>
#include <cmath>

#include <sys/stat.h>

namespace results {

Placement read_geometry(int NBARS, EndPoints& ENDS) {
  struct stat info {};
  if (::stat(package::GEOMETRY_FILE.name, &info) != 0) return Placement::from_bars;  // not created by looking
  textio::open_unit(package::GEOMETRY_FILE.unit, package::GEOMETRY_FILE.name, textio::Access::read);
  std::int32_t count = 0;
  dircos::read_bar_count(count);
  if (count != NBARS) return Placement::not_its_geometry;
  // An empty value keeps the value of the bar before, as in dircos.
  std::array<float, 9> COORD{};
  for (int I = 1; I <= NBARS; ++I) {
    dircos::read_bar_points(I, COORD);
    const auto& [X1, X2, X3, Y1, Y2, Y3, Z1, Z2, Z3] = COORD;
    ENDS[2 * (I - 1)] = {X1, Y1, Z1};
    ENDS[2 * (I - 1) + 1] = {X2, Y2, Z2};
  }
  return Placement::from_geometry;
}

int geometry_disagrees(const Bars& BARS, const EndPoints& ENDS) {
  for (int I = 1; I <= BARS.NBARS; ++I) {
    const Point& A = ENDS[2 * (I - 1)];
    const Point& B = ENDS[2 * (I - 1) + 1];
    const Point d = bar_direction(BARS, I);
    const double L = BARS.BLEN[I - 1];
    double sum = 0.0;
    for (int K = 0; K < 3; ++K) {
      const double miss = B[K] - A[K] - L * d[K];
      sum += miss * miss;
    }
    // Twice what the rounding of the copied values can give: a value copied
    // wrongly, not rounded.
    if (!(std::sqrt(sum) <= 2.0 * rounding_reach(L))) return I;
  }
  return 0;
}

}  // namespace results
