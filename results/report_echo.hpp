//===- report_echo.hpp - The report's echo against a model file ----------===//
//
// framecalc echoes KARKp0.DAT into KARK00.RES as it reads it. Whether a
// report is of a given KARKp0.DAT follows from its echo: each part of the
// model file, as framecalc's own reader reads it, against the part the
// report echoed, every value written as the report writes it (through its
// field of the layout that echoed it), so the comparison is exact. The
// index numbers are compared with st_S.DAT's, which holds them whole where
// the echo's I3 cannot.
//
// Each call is for one part, in the order framecalc reads them, and names
// the first value that differs ("the area of bar 3"), or returns nothing.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "results.hpp"

#include <cstdint>
#include <span>
#include <string>

namespace results {

// The bar groups of the model file, in their order.
enum class BarGroup : std::uint8_t { EMOD, AREA, GMOD, BLEN, ANGLE, SECT };

// The title's 80 columns.
std::string title_difference(const Report& R, std::span<const char, 80> title);

// The counts of unknowns and bars: the model's NEQ must also be the number
// of loads and displacements the report holds.
std::string count_difference(const Run& RUN, int NEQ, int NBARS);

// One value a bar (nine angles in degrees as typed, three section
// constants) for every bar.
std::string group_difference(const Report& R, BarGroup group, std::span<const float> values);

// The twelve index numbers of bar `bar` (from 1).
std::string index_difference(const Bars& BARS, int bar, std::span<const std::int16_t, 12> numbers);

// The load on every unknown.
std::string load_difference(const Report& R, std::span<const float> loads);

}  // namespace results
