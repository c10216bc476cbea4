//===- run_dircos.hpp - The whole run of dircos -------------------------===//
#pragma once

#include "textio.hpp"

#include <array>
#include <cstdint>

namespace dircos {

// Opens COS.DAT and COS.RES, treats every bar, writes the length table and
// stops; a failure ends the run from inside. All its state is local, so a
// harness may call it again after textio::begin_run().
[[noreturn]] void run_dircos();

// The reads of COS.DAT (unit package::GEOMETRY_FILE.unit, already open), for
// dircos and framecheck alike (read_points.cpp): the bar count, then bar by
// bar its nine coordinates X1, X2, X3, Y1, Y2, Y3, Z1, Z2, Z3 into COORD. An
// empty value keeps what COORD holds, the value of the bar before.
void read_bar_count(std::int32_t& NBARS);
void read_bar_points(std::int32_t bar, std::array<float, 9>& COORD);

// What each read of COS.DAT reads, for the message of a read that fails
// (item_names.cpp): the bar count, and the nine coordinates of bar `bar`
// (from 1, alive during the read).
textio::ItemNames bar_count_names();
textio::ItemNames coordinate_names(const int& bar);

}  // namespace dircos
