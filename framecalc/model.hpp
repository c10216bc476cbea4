//===- model.hpp - Every array and scalar of one analysis run ------------===//
//
// One run of framecalc works on one Model, held in static storage by the main
// program: zero at the start of the run, never allocated on the heap. The
// names are those of the model file and the report.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "stiffness.hpp"
#include "values.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

// A model file may declare more bars than can be analysed. The first MAX_BARS
// go into the bar table; those up to MAX_ECHO_BARS are read and echoed only,
// so that the report shows the file as it stands before the run is refused.
inline constexpr int MAX_ECHO_BARS = 1000;
inline constexpr int MAX_EXTRA_BARS = MAX_ECHO_BARS - MAX_BARS;

// Values of bars MAX_BARS+1 .. NBARS, kept for the echo only; bar MAX_BARS+1
// is entry 1.
struct ExtraBars {
  std::array<float, MAX_EXTRA_BARS> EMOD;
  std::array<float, MAX_EXTRA_BARS> AREA;
  std::array<float, MAX_EXTRA_BARS> GMOD;
  std::array<float, MAX_EXTRA_BARS> BLEN;
  std::array<float, 9 * MAX_EXTRA_BARS> ANGLE;
  std::array<float, 3 * MAX_EXTRA_BARS> SECT;
  std::array<std::int16_t, 12 * MAX_EXTRA_BARS> INDEX;
};

struct Model {
  std::array<std::array<char, 4>, 20> TITLE;  // first 80 columns of the model file
  std::int32_t NEQ;           // unknown displacements
  std::int32_t NBARS;         // bars, as declared by the model file
  std::int32_t JH;            // half-band width
  std::int32_t LAST_BAR_MAX;  // largest displacement number of the last bar
  std::int32_t MM;            // entries of the band matrix
  std::int32_t NNODES;        // nodes found by number_nodes
  std::int32_t NTRANS;        // node translations written to st_DB.DAT
  std::int32_t ERRPAR;        // error parameter of the solver
  std::int32_t PIVOT_ROW;     // unknown where the solver failed or lost precision (0: none)
  std::int32_t I;             // operator's row number
  std::int32_t J;             // operator's column number

  BarTable BARS;      // EMOD, AREA, GMOD, BLEN, ANGLE, BARCOS, SECT
  IndexMatrix INDEX;  // entry (K, I) is element 12*(I-1)+K

  LoadVector LOAD;  // loads as read; displacements after solve_band
  BandMatrix BAND;  // global stiffness matrix, upper band

  NodeNumbers NODE_NUM_X;
  NodeNumbers NODE_NUM_Y;
  NodeNumbers NODE_NUM_Z;
  std::array<float, 3 * MAX_NODES> NODE_XYZ;   // X, Y, Z of node 1, then node 2, ...
  std::array<float, 3 * MAX_NODES> AXIS_DISP;  // X of all nodes, then Y, then Z

  BarWork WORK;  // KBAR, UBAR, FBAR of the bar being reported

  ExtraBars EXTRA;
};

static_assert(std::is_trivially_copyable_v<Model>);

// Back to the state at the start of a run (all 0 and 0.0), for a harness
// that runs the program more than once in one process.
inline void zero_model(Model& model) { std::memset(&model, 0, sizeof model); }

// Bars of the model held in the bar table, and those beyond it.
inline int kept_bars(const Model& model) {
  return model.NBARS <= 0 ? 0 : (model.NBARS < MAX_BARS ? model.NBARS : MAX_BARS);
}
inline int extra_bars(const Model& model) {
  return model.NBARS <= MAX_BARS ? 0 : model.NBARS - MAX_BARS;
}

// The nine angles and the twelve index numbers of bar `bar` (from 1), in the
// bar table or in the echo-only area; const for a const Model.
template <class M>
auto bar_angles(M& model, int bar) {
  if (bar <= MAX_BARS) return textio::elements(model.BARS.ANGLE, 9 * (bar - 1) + 1, 9 * bar);
  const int k = bar - MAX_BARS;
  return textio::elements(model.EXTRA.ANGLE, 9 * (k - 1) + 1, 9 * k);
}
template <class M>
auto bar_index(M& model, int bar) {
  if (bar <= MAX_BARS) return textio::elements(model.INDEX, 12 * (bar - 1) + 1, 12 * bar);
  const int k = bar - MAX_BARS;
  return textio::elements(model.EXTRA.INDEX, 12 * (k - 1) + 1, 12 * k);
}
