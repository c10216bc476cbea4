//===- run_dircos.hpp - The whole run of dircos -------------------------===//
#pragma once

#include "textio.hpp"

namespace dircos {

// Opens COS.DAT and COS.RES, treats every bar, writes the length table and
// stops; a failure ends the run from inside. All its state is local, so a
// harness may call it again after textio::begin_run().
[[noreturn]] void run_dircos();

// What each read of COS.DAT reads, for the message of a read that fails
// (item_names.cpp): the bar count, and the nine coordinates of bar `bar`
// (from 1, alive during the read).
textio::ItemNames bar_count_names();
textio::ItemNames coordinate_names(const int& bar);

}  // namespace dircos
