//===- stiffness.hpp - The stiffness method core -------------------------===//
//
// Node numbering, bar stiffness in global axes, band assembly, the band
// solver, the band product and the index matrix check. Each routine works on
// the arrays the main program hands it and keeps nothing between calls.
//
// Band storage (order NEQ, half-band JH): row r holds K(r,r) .. K(r,min(r+JH,NEQ)),
// rows one after another from element 1, so that
//   P(r,c) = (r-1)*JH + c - m*(m+1)/2,  m = max(0, r+JH-NEQ-1),  r <= c.
// A bar's own 12x12 matrix is the case NEQ = 12, JH = 11 (78 elements).
//
//===----------------------------------------------------------------------===//
#pragma once

#include <array>
#include <cstdint>
#include <span>

// Capacities. No 30-bar model can use more than 12*30 = 360 displacement
// numbers, and 360 unknowns need at most 360*361/2 band entries.
inline constexpr int MAX_BARS = 30;
inline constexpr int MAX_NEQ = 360;
inline constexpr int MAX_BAND = 64980;
inline constexpr int MAX_NODES = 100;

// Index matrix: entry (K, I), K = 1..12, is element 12*(I-1) + K (from 1).
using IndexMatrix = std::array<std::int16_t, 12 * MAX_BARS>;
using NodeNumbers = std::array<std::int32_t, MAX_NODES>;
using BandMatrix = std::array<float, MAX_BAND>;
using LoadVector = std::array<float, MAX_NEQ>;
// END_NODE(L, I): node of end L (1 or 2) of bar I, element 2*(I-1) + L.
using EndNodes = std::array<std::int32_t, 2 * MAX_BARS>;

// The bar table, one entry per bar in the order of the model file.
// ANGLE(K, I) is element 9*(I-1) + K, SECT(K, I) element 3*(I-1) + K.
struct BarTable {
  std::array<float, MAX_BARS> EMOD;
  std::array<float, MAX_BARS> AREA;
  std::array<float, MAX_BARS> GMOD;
  std::array<float, MAX_BARS> BLEN;
  std::array<float, 9 * MAX_BARS> ANGLE;   // radians once converted
  std::array<float, 3 * MAX_BARS> SECT;    // Jt, Iy, Iz
};

// The 78 packed coefficients of every bar, bar b in element b-1.
using BarMatrices = std::array<std::array<float, 78>, MAX_BARS>;

// The bar work area shared by the end-force step and band_times_vector.
struct BarWork {
  std::array<float, 78> KBAR;
  std::array<float, 12> UBAR;
  std::array<float, 12> FBAR;
};

// Half-band width JH (never below 1) and the largest number of the last bar.
// Shows the console warning for a bar with no unknown.
void check_index_matrix(int& JH, int& LAST_BAR_MAX, const IndexMatrix& INDEX, const int& NBARS);

// The node of every bar end: bar 1 gives nodes 1 and 2; a later end is the
// node of the first earlier end carrying the same number at its first
// unrestrained component, or a new node. number_nodes works from it.
void number_bar_ends(const int& NBARS, const IndexMatrix& INDEX, int& NNODES, EndNodes& END_NODE);

// Nodes from the index matrix and the translation numbers of every node.
void number_nodes(const int& NBARS, const IndexMatrix& INDEX, int& NNODES,
                  NodeNumbers& NODE_NUM_X, NodeNumbers& NODE_NUM_Y, NodeNumbers& NODE_NUM_Z);

// Coefficient K(I, J), I and J in 1..12 in either order, of bar `bar` (from 1)
// in global axes.
float bar_stiffness_coefficient(const BarTable& BARS, int I, int J, int bar);

// All 78 coefficients of bar `bar`, packed: element p-1 holds position p.
// Bit for bit the values of bar_stiffness_coefficient.
void bar_stiffness_matrix(const BarTable& BARS, int bar, std::array<float, 78>& K);

// Clears BAND(1..MM) and adds every bar's coefficients at P(NI, NJ).
void assemble_band_matrix(BandMatrix& BAND, const BarTable& BARS, const int& NBARS, const int& NEQ,
                          const int& JH, const int& MM, const IndexMatrix& INDEX);
// The same, keeping each bar's coefficients in KEPT for the end forces, so
// that they are formed once per run.
void assemble_band_matrix(BandMatrix& BAND, const BarTable& BARS, const int& NBARS, const int& NEQ,
                          const int& JH, const int& MM, const IndexMatrix& INDEX, BarMatrices& KEPT);

// Band Cholesky solver. MODE: 0 factor, 1 factor+forward+back, 2 factor+back,
// 3 factor+forward; -1, -2, -3 the same substitutions on a factor already in
// BAND. ERRPAR: 0 success, k-1 warning at row k, -1 failure.
void solve_band(std::span<float> RHS, std::span<float> BAND, int NEQ, int NRHS, int JH, int MODE,
                int& ERRPAR);

// FBAR = KBAR * UBAR for a symmetric matrix of order NORD with NCOD codiagonals.
void band_times_vector(BarWork& WORK, int NORD, int NCOD);
