//===- model.hpp - Every array and scalar of one analysis run ------------===//
//
// One run of framecalc works on one Model, held in static storage by the main
// program: zero at the start of the run, never allocated on the heap. The
// names are those of the model file and the report.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "stiffness.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace framecalc {

// A small model touches only the start of each array: every array begins a
// page of its own, so that start is one page, not two; the scalars come
// last, beside the statics that follow the model.
inline constexpr std::size_t MODEL_PAGE = 4096;

// Where each read of KARKp0.DAT began, as a line of the file from 1 (0: not
// begun yet). A read that fails names them, so that a count that does not
// match the file shows.
struct ReadLines {
  std::int32_t counts;
  std::array<std::int32_t, 6> groups;  // EMOD, AREA, GMOD, BLEN, ANGLE, SECT
  std::int32_t index;                  // the index record of bar 1
  std::int32_t loads;
};

struct Model {
  alignas(MODEL_PAGE) stiffness::BarTable BARS;       // EMOD, AREA, GMOD, BLEN, ANGLE, BARCOS, SECT
  alignas(MODEL_PAGE) stiffness::IndexMatrix INDEX;   // entry (K, I) is element 12*(I-1)+K

  alignas(MODEL_PAGE) stiffness::LoadVector LOAD;  // loads as read; displacements after stiffness::solve_band
  alignas(MODEL_PAGE) stiffness::BandMatrix BAND;  // global stiffness matrix, upper band

  alignas(MODEL_PAGE) stiffness::NodeNumbers NODE_NUM_X;
  alignas(MODEL_PAGE) stiffness::NodeNumbers NODE_NUM_Y;
  alignas(MODEL_PAGE) stiffness::NodeNumbers NODE_NUM_Z;
  alignas(MODEL_PAGE) std::array<float, 3 * package::MAX_NODES> NODE_XYZ;   // X, Y, Z of node 1, then node 2, ...
  alignas(MODEL_PAGE) std::array<float, 3 * package::MAX_NODES> AXIS_DISP;  // X of all nodes, then Y, then Z

  alignas(MODEL_PAGE) std::array<std::array<char, 4>, 20> TITLE;  // first 80 columns of the model file
  std::int32_t NEQ;           // unknown displacements
  std::int32_t NBARS;         // bars
  std::int32_t JH;            // half-band width
  std::int32_t LAST_BAR_MAX;  // largest displacement number of the last bar
  std::int32_t MM;            // entries of the band matrix
  std::int32_t NNODES;        // nodes found by stiffness::number_nodes
  std::int32_t NTRANS;        // node translations written to st_DB.DAT
  stiffness::SolveStatus SOLUTION;  // what the solver found; the report prints its ERRPAR
  std::int32_t I;             // operator's row number
  std::int32_t J;             // operator's column number

  stiffness::BarWork WORK;  // KBAR, UBAR, FBAR of the bar being reported
  ReadLines LINES;
};

// The bars the bar groups and the index records hold: NBARS as read, or 0
// for a count of 0 or less (one far below zero must not overflow 12 NBARS).
inline int bars_held(const Model& model) { return model.NBARS > 0 ? model.NBARS : 0; }

static_assert(std::is_trivially_copyable_v<Model>);

// Back to the state at the start of a run (all 0 and 0.0), for a harness
// that runs the program more than once in one process. Only what a run can
// have touched is cleared: the arrays as far as the counts reach, which the
// run never lets beyond the capacities (a count beyond them is refused
// before its array is used), so a small model costs little to clear.
void zero_model(Model& model);

}  // namespace framecalc
