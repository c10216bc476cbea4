//===- frameplot.hpp - Picture of a frame from the analysis side files ---===//
//
// frameplot runs in the folder of a finished analysis. It reads the bar file
// st_S.DAT (lengths, directions, index matrix) and the translation file
// st_DB.DAT, rebuilds the node positions from the bars, and draws the frame
// and its deformed shape into FRAME.SVG:
//
//   read_bar_file(BARS);                 // st_S.DAT, unit 1
//   number_nodes(...);                   // node count, as the analysis had it
//   number_bar_ends(...);                // the node of every bar end
//   read_translations(NNODES, TRANS);    // st_DB.DAT
//   place_nodes(BARS, END_NODE, NNODES, POS, MISFIT);
//   ...
//   write_frame_svg(...);                // FRAME.SVG, unit 2
//
//===----------------------------------------------------------------------===//
#pragma once

#include "stiffness.hpp"

#include <array>
#include <cstdint>

inline constexpr int BAR_FILE_UNIT = 1;  // "st_S.DAT"
inline constexpr int SVG_UNIT = 2;       // "FRAME.SVG"

// What st_S.DAT holds. XANGLE(K, I), the angle in degrees of the local x
// axis of bar I with global axis K (X, Y, Z), is element 3*(I-1) + K.
struct SideBars {
  int NBARS = 0;
  std::array<float, MAX_BARS> BLEN{};
  std::array<float, 3 * MAX_BARS> XANGLE{};
  IndexMatrix INDEX{};
};

// END_NODE(L, I), the node of end L (1 or 2) of bar I, is element 2*(I-1) + L.

// A point or a translation in global axes (X, Y, Z), in cm.
using Point = std::array<double, 3>;
// Node J is element J-1.
using NodePoints = std::array<Point, MAX_NODES>;

// The worst closed loop of the frame: a bar whose two ends were both placed
// through other bars, and how far its far end misses where the bar puts it.
struct LoopMisfit {
  bool closed = false;  // the frame has at least one closed loop
  double largest = 0.0;
  int node = 0;
};

// The largest translation and the drawing scale chosen for it.
struct Deformation {
  double SCALE = 1.0;    // deformed = undeformed + SCALE * translation
  double LARGEST = 0.0;  // largest translation, cm
  int NODE = 0;          // the node that has it (0 when all are zero)
};

// Reads NBARS, the lengths, the first three angles and the index numbers of
// every bar from st_S.DAT. A read failure ends the run with its message; a
// bar count outside 1..30 is refused.
void read_bar_file(SideBars& BARS);

// Reads st_DB.DAT: the lead word 1, then X, Y and Z of nodes 1..NNODES. A
// missing file, a lead word other than 1, a size other than 2 + 12*NNODES
// bytes or a value that is not finite is refused.
void read_translations(const int& NNODES, NodePoints& TRANS);


// Positions of nodes 1..NNODES rebuilt from the bars: the first end of bar 1
// at the origin, every other end at +- length times the bar's direction from
// an end already placed; a part not joined to what is placed starts at an
// origin of its own, set apart along X. The first placement of a node is kept.
void place_nodes(const SideBars& BARS, const EndNodes& END_NODE, const int& NNODES,
                 NodePoints& POS, LoopMisfit& MISFIT);

// Unit direction of bar I (from 1): the cosines of its three x angles.
Point bar_direction(const SideBars& BARS, int I);

// Chooses SCALE (1, 2 or 5 times a power of ten) so that the largest
// translation is drawn about a tenth of the frame's largest extent.
void choose_scale(const NodePoints& POS, const NodePoints& TRANS, const int& NNODES,
                  Deformation& DEF);

// DEFPOS(J) = POS(J) + SCALE * TRANS(J) for nodes 1..NNODES.
void deform_nodes(const NodePoints& POS, const NodePoints& TRANS, const int& NNODES,
                  const double& SCALE, NodePoints& DEFPOS);

// Writes FRAME.SVG: the undeformed frame in grey, the deformed one in colour,
// in an isometric view of the global axes, with node and bar numbers, the
// supports (nodes whose three translations are restrained), an axis triad
// and the scale.
void write_frame_svg(const SideBars& BARS, const EndNodes& END_NODE, const int& NNODES,
                     const NodeNumbers& NODE_NUM_X, const NodeNumbers& NODE_NUM_Y,
                     const NodeNumbers& NODE_NUM_Z, const NodePoints& POS,
                     const NodePoints& DEFPOS, const Deformation& DEF);

// The whole run: reads both side files, writes FRAME.SVG, shows the largest
// misfit of a closed loop when there is one, and stops.
[[noreturn]] void run_frameplot();
