//===- stiffness.hpp - The stiffness method core -------------------------===//
//
// Node numbering, bar stiffness in global axes, band assembly, the band
// solver, the band product and the index matrix check. Each routine works on
// the arrays the main program hands it and keeps nothing between calls.
//
// Band storage (order NEQ, half-band JH): row r holds K(r,r) .. K(r,min(r+JH,NEQ)),
// rows one after another from element 1 (band_position, band_entries below).
// A bar's own 12x12 matrix is the case NEQ = 12, JH = 11 (78 elements).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "package/capacities.hpp"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <span>

namespace stiffness {

// Element number P(r,c) (from 1) of K(r,c), r <= c <= min(r+JH, NEQ):
//   P(r,c) = (r-1)*JH + c - m*(m+1)/2,  m = max(0, r+JH-NEQ-1).
constexpr int band_position(int r, int c, int NEQ, int JH) {
  const int m = std::max(0, r + JH - NEQ - 1);
  return (r - 1) * JH + c - m * (m + 1) / 2;
}

// MM, the number of elements of the band: (JH+1)*NEQ - JH*(JH+1)/2. Exact
// for every pair of 32-bit counts.
constexpr std::int64_t band_entries(int NEQ, int JH) {
  const std::int64_t jh = JH;
  return (jh + 1) * NEQ - (jh * (jh + 1)) / 2;
}

// Only what a model uses is touched, so a small model pays nothing for the
// capacities' size.
using package::MAX_BAND;
using package::MAX_BARS;
using package::MAX_NEQ;
using package::MAX_NODES;

// Index matrix: entry (K, I), K = 1..12, is element 12*(I-1) + K (from 1).
using IndexMatrix = std::array<std::int16_t, 12 * MAX_BARS>;
using NodeNumbers = std::array<std::int32_t, MAX_NODES>;
using BandMatrix = std::array<float, MAX_BAND>;
using LoadVector = std::array<float, MAX_NEQ>;
// END_NODE(L, I): node of end L (1 or 2) of bar I, element 2*(I-1) + L.
using EndNodes = std::array<std::int32_t, 2 * MAX_BARS>;

// The bar table, one entry per bar in the order of the model file:
// EMOD, AREA, GMOD, BLEN, ANGLE (nine per bar, radians once converted),
// BARCOS (their cosines, formed with them) and SECT (Jt, Iy, Iz). The seven
// arrays lie end to end in STORE, each as long as the model's bar count
// (lay_out_bars), as a work array is partitioned once the counts are known:
// a small model's table is then one page at every capacity, where seven
// arrays of full length would put its values on seven.
// ANGLE(K, I) is element 9*(I-1) + K, SECT(K, I) element 3*(I-1) + K.
inline constexpr int BAR_TABLE_WIDTH = 25;  // values per bar: 4 + 9 + 9 + 3

struct BarTable {
  std::int32_t NB;  // bars the arrays are laid out for, 0..MAX_BARS; ahead of them, on their page
  std::array<float, BAR_TABLE_WIDTH * MAX_BARS> STORE;

  std::span<float> EMOD() { return part(0, 1); }
  std::span<float> AREA() { return part(1, 1); }
  std::span<float> GMOD() { return part(2, 1); }
  std::span<float> BLEN() { return part(3, 1); }
  std::span<float> ANGLE() { return part(4, 9); }
  std::span<float> BARCOS() { return part(13, 9); }
  std::span<float> SECT() { return part(22, 3); }
  std::span<const float> EMOD() const { return part(0, 1); }
  std::span<const float> AREA() const { return part(1, 1); }
  std::span<const float> GMOD() const { return part(2, 1); }
  std::span<const float> BLEN() const { return part(3, 1); }
  std::span<const float> ANGLE() const { return part(4, 9); }
  std::span<const float> BARCOS() const { return part(13, 9); }
  std::span<const float> SECT() const { return part(22, 3); }

  // `width` values per bar, after `before` values per bar of the arrays ahead.
  std::span<float> part(int before, int width) {
    return std::span<float>(STORE).subspan(static_cast<std::size_t>(before * NB),
                                           static_cast<std::size_t>(width * NB));
  }
  std::span<const float> part(int before, int width) const {
    return std::span<const float>(STORE).subspan(static_cast<std::size_t>(before * NB),
                                                 static_cast<std::size_t>(width * NB));
  }
};

// Lays the arrays out for NBARS bars (none for a count of 0 or less; a count
// above the capacity is refused before any bar is read). The values already
// in the table are not moved.
inline void lay_out_bars(BarTable& BARS, int NBARS) {
  BARS.NB = std::clamp(NBARS, 0, MAX_BARS);
}

// The bar work area shared by the end-force step and band_times_vector.
struct BarWork {
  std::array<float, 78> KBAR;
  std::array<float, 12> UBAR;
  std::array<float, 12> FBAR;
};

// Half-band width JH (never below 1) and the largest number of the last bar.
// Returns the number of bars without any unknown, which leave both alone.
[[nodiscard]] int check_index_matrix(int& JH, int& LAST_BAR_MAX, const IndexMatrix& INDEX, int NBARS);

// The node of every bar end: bar 1 gives nodes 1 and 2; a later end is the
// node of the first earlier end carrying the same number at its first
// unrestrained component, or a new node. number_nodes works from it.
void number_bar_ends(int NBARS, const IndexMatrix& INDEX, int& NNODES, EndNodes& END_NODE);

// Nodes from the index matrix and the translation numbers of every node.
void number_nodes(int NBARS, const IndexMatrix& INDEX, int& NNODES, NodeNumbers& NODE_NUM_X,
                  NodeNumbers& NODE_NUM_Y, NodeNumbers& NODE_NUM_Z);

// A bar's 78 coefficients in global axes are copies of 54 values: the blocks
// TT, TR, RR and RS once each, TT and TR negated (bar_stiffness.cpp). A set
// of values is a mask, bit v for value v. BAR_VALUE_OF(I, J), element
// 12*(I-1) + J-1, is the value that K(I, J) copies, I and J in either order.
inline constexpr int BAR_VALUES = 54;
using BarValues = std::array<float, BAR_VALUES>;
extern const std::array<unsigned char, 144> BAR_VALUE_OF;

// The values of K(I, J) for all I and J in `dofs` (bit I-1 for I).
std::uint64_t bar_values_of_dofs(unsigned dofs);

// The bar whose values form_bar_values formed last (0: none yet), so that
// the message of an arithmetic fault in the assembly or in a bar's end
// forces can name the bar. Read by the trap handler; nothing else uses it.
extern volatile std::sig_atomic_t BAR_IN_WORK;

// The values in `wanted` of bar `bar` (from 1) into V, with those their
// negated copies are made of; nothing else of the bar is formed, and nothing
// at all when `wanted` is 0. The bar's own quantities come first, in the
// order written, and the faults happen in that order whatever the optimiser
// schedules.
void form_bar_values(const BarTable& BARS, int bar, std::uint64_t wanted, BarValues& V);

// All 78 coefficients of bar `bar` (from 1), packed: element p-1 holds
// K(I, J) for p = band_position(I, J, 12, 11), I <= J.
void bar_stiffness_matrix(const BarTable& BARS, int bar, std::array<float, 78>& K);

// Clears BAND(1..MM) and adds every bar's coefficients at P(NI, NJ),
// forming only those of the pairs it adds.
void assemble_band_matrix(BandMatrix& BAND, const BarTable& BARS, int NBARS, int NEQ, int JH,
                          int MM, const IndexMatrix& INDEX);

// What solve_band found, one meaning per value.
enum class Solution : std::uint8_t {
  solved,                 // x complete
  precision_lost,         // x complete, but the reduced diagonal of `row` (the first
                          // such row) fell to 1.0E-8 of its entry or below
  not_positive_definite,  // stopped at `row`: rows before it hold the factor, RHS unchanged
  order_too_small,        // JH < 0 or NEQ <= JH: nothing was touched
};
struct SolveStatus {
  Solution outcome;
  int row;  // the row of precision_lost and not_positive_definite, else 0
};

// Band Cholesky solution of A x = b: A in BAND(1..MM) is overwritten by its
// factor, b in RHS(1..NEQ) by x.
SolveStatus solve_band(std::span<float> RHS, std::span<float> BAND, int NEQ, int JH);

// The report's error parameter ERRPAR: 0 solved, row-1 for lost precision,
// -1 for a matrix that is not positive definite and for an order too small.
int error_parameter(SolveStatus status);

// FBAR = KBAR * UBAR for the bar's symmetric 12x12 matrix, of which KBAR holds
// the upper triangle packed as above.
void band_times_vector(BarWork& WORK);

}  // namespace stiffness
