//===- capacities.hpp - The largest model the package analyses -----------===//
//
// Fixed at build time, one set for every program. 999 bars is the largest
// count the I3 fields print. A connected frame of 999 bars has at most 1000
// nodes, one of them held: 5994 unknowns; apart, every bar end is a node. The
// band does not hold every numbering of 5994 unknowns: a wider one is refused
// once its size is known. framemodel writes a case folder per load case,
// LC1 to LC999.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace package {

inline constexpr int MAX_BARS = 999;
inline constexpr int MAX_NEQ = 5994;
inline constexpr int MAX_BAND = 4'194'304;
inline constexpr int MAX_NODES = 1998;
inline constexpr int MAX_LOAD_CASES = 999;
static_assert(MAX_NEQ == 6 * MAX_BARS && MAX_NODES == 2 * MAX_BARS);

}  // namespace package
