//===- results.hpp - What a finished run of framecalc leaves in a folder -===//
//
// The readers of a finished run, for the programs that draw or report it:
//
//   read_bar_file(BARS, program);            // st_S.DAT
//   read_translations(NCALC, TRANS, program);  // st_DB.DAT, framecalc's nodes
//   read_report(RUN, program);               // KARK00.RES, with the layouts that wrote it
//   read_geometry(NBARS, ENDS);              // COS.DAT, when it is there
//   number_positions(...);                   // the nodes: one per position
//
// or all of them in their order by read_run(RUN, program). A file that is
// cut or malformed ends the run with the read failure message; files that
// do not belong together are refused with one line that starts with
// `program`, before anything is written.
//
// Nodes. framecalc numbers the nodes of the index matrix (a bar end fully
// restrained is a node of its own) and st_DB.DAT holds their translations;
// these are the "calc nodes" here. The nodes the programs show are
// positions: bar ends that lie within 1e-6 of the frame's largest dimension
// of each other are one node, numbered 1, 2, ... in the order bar ends first
// appear (bar 1 end 1, bar 1 end 2, bar 2 end 1, ...). The positions come
// from COS.DAT when it describes the bars of st_S.DAT, and otherwise from
// the bars' lengths and directions (place_nodes).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "package/capacities.hpp"
#include "stiffness.hpp"

#include <array>
#include <cstdint>

namespace results {

using package::MAX_BARS;
using package::MAX_NEQ;
using package::MAX_NODES;

// A point, a translation or a rotation vector in global axes (X, Y, Z); cm
// or radians.
using Point = std::array<double, 3>;
// Node J is element J-1.
using NodePoints = std::array<Point, MAX_NODES>;
// End L (1 or 2) of bar I is element 2*(I-1) + L-1.
using EndPoints = std::array<Point, 2 * MAX_BARS>;

// What st_S.DAT holds. XANGLE(K, I), the angle in degrees of the local x
// axis of bar I with global axis K (X, Y, Z), is element 3*(I-1) + K.
struct Bars {
  int NBARS = 0;
  std::array<float, MAX_BARS> BLEN{};
  std::array<float, 3 * MAX_BARS> XANGLE{};
  stiffness::IndexMatrix INDEX{};
};

// A count or a number that the report printed as asterisks, too wide for
// its field.
inline constexpr int TOO_WIDE = -1;
// The error parameter printed as asterisks (below -9 or above 99).
inline constexpr int ERRPAR_TOO_WIDE = 100;
// A real of the echo printed as asterisks, too wide for its field: it
// prints as asterisks again in every field of the echo.
inline constexpr float TOO_WIDE_REAL = 1e30f;

// What KARK00.RES holds: the echo of the model and the results.
struct Report {
  bool PRESENT = false;
  std::array<char, 80> TITLE{};  // CP866, as echoed
  int NEQ = 0;                   // as echoed; TOO_WIDE above 999
  int JH = 0, MM = 0;            // TOO_WIDE when they did not fit
  int ERRPAR = 0;                // ERRPAR_TOO_WIDE when it did not fit
  int QUERY_I = 0, QUERY_J = 0;  // the operator's pair, I <= J
  float QUERY_K = 0.0f;          // its coefficient (0 when outside the matrix)
  // The echoed reals; TOO_WIDE_REAL where the report has asterisks.
  std::array<float, MAX_BARS> EMOD{}, AREA{}, GMOD{}, BLEN{};
  std::array<float, 9 * MAX_BARS> ANGLE{};  // the nine angles of bar I, degrees
  std::array<float, 3 * MAX_BARS> SECT{};
  int NDISP = 0;                             // loads and displacements in the report
  std::array<float, MAX_NEQ> LOAD{};         // load on unknown K at element K-1
  std::array<float, MAX_NEQ> DISP{};         // displacement K at element K-1
  std::array<float, 12 * MAX_BARS> FORCE{};  // the twelve local end forces of bar I
};

// The closed loop whose misfit stands out most against the rounding of the
// lengths and angles it was built from.
struct LoopMisfit {
  bool closed = false;  // the frame has at least one closed loop
  double largest = 0.0; // the misfit of that loop, cm
  double bound = 0.0;   // what rounding alone can give it, cm
  int node = 0;         // the node where it shows
};

// Where the positions of the nodes came from.
enum class Placement : std::uint8_t {
  from_bars,      // no COS.DAT: lengths and directions of st_S.DAT
  from_geometry,  // COS.DAT
  not_its_geometry,  // a COS.DAT of other bars: lengths and directions of st_S.DAT
};

// Everything a finished run leaves, read and put together. Large: keep it
// static.
struct Run {
  Bars BARS;
  // framecalc's nodes, as st_DB.DAT holds them.
  int NCALC = 0;
  stiffness::EndNodes CALC_NODE{};
  stiffness::NodeNumbers NODE_NUM_X{}, NODE_NUM_Y{}, NODE_NUM_Z{};
  NodePoints CALC_TRANS{};
  Report REPORT;
  // The nodes as positions, numbered by their first bar end.
  int NNODES = 0;
  stiffness::EndNodes END_NODE{};
  NodePoints POS{};    // cm
  NodePoints TRANS{};  // the translation of each node's first bar end
  Placement PLACED = Placement::from_bars;
  int GEOMETRY_BAR = 0;  // not_its_geometry: the first bar COS.DAT disagrees on (0: the count)
  LoopMisfit MISFIT;     // from_bars: how well the closed loops close
};

// --- reading ------------------------------------------------------------

// Reads NBARS, the lengths, the first three angles and the index numbers of
// every bar from st_S.DAT. A bar count outside 1..MAX_BARS is refused.
void read_bar_file(Bars& BARS, const char* program);

// Reads st_DB.DAT: the lead word 1, then X, Y and Z of calc nodes 1..NCALC.
// A missing file, a lead word other than 1, a size other than 2 + 12*NCALC
// bytes or a value that is not finite is refused.
void read_translations(int NCALC, NodePoints& TRANS, const char* program);

// Reads KARK00.RES when the folder has one (REPORT.PRESENT) with the
// report's own layouts, and refuses a report written for another model:
// its bar count, x angles and index matrix must be those of st_S.DAT and
// its translations those of st_DB.DAT, to the rounding of the printed values.
void read_report(Run& RUN, const char* program);

// Reads COS.DAT as dircos does, when the folder has one, into ENDS: P1 and
// P2 of every bar. from_bars without COS.DAT, not_its_geometry when it
// gives another bar count than NBARS (ENDS untouched), else from_geometry.
Placement read_geometry(int NBARS, EndPoints& ENDS);

// The whole run in the order each file needs the one before: st_S.DAT,
// framecalc's nodes, st_DB.DAT, KARK00.RES, then the nodes' positions.
void read_run(Run& RUN, const char* program);

// --- nodes --------------------------------------------------------------

// Unit direction of bar I (from 1): the cosines of its three x angles.
Point bar_direction(const Bars& BARS, int I);

// Positions of calc nodes 1..NCALC rebuilt from the bars: the first end of
// bar 1 at the origin, every other end at +- length times the bar's
// direction from an end already placed; a part not joined to what is
// placed starts at an origin of its own, set apart along X. The first
// placement of a node is kept; MISFIT tells how well the loops close.
void place_nodes(const Bars& BARS, const stiffness::EndNodes& CALC_NODE, int NCALC,
                 NodePoints& POS, LoopMisfit& MISFIT);

// How far the rounding of a copied length and its angles (COS.RES, then
// st_S.DAT) can move the far end of a bar of length L, cm.
double rounding_reach(double L);

// Whether COS.DAT's ends agree with the lengths and directions of st_S.DAT
// (as copied through COS.RES, with its rounding); the first bar that does
// not, or 0.
int geometry_disagrees(const Bars& BARS, const EndPoints& ENDS);

// The nodes of bar ends at ENDS: ends within 1e-6 of the frame's largest
// dimension of an earlier node's position are that node; the others are new
// nodes, at their own position, in bar order.
void number_positions(int NBARS, const EndPoints& ENDS, int& NNODES, stiffness::EndNodes& END_NODE,
                      NodePoints& POS);

// How far nodes 1..NNODES spread along X, Y and Z, and the largest of these
// (frame_size.cpp).
Point frame_extents(const NodePoints& POS, int NNODES);
double frame_size(const NodePoints& POS, int NNODES);

// The translation of end L of bar I, from st_DB.DAT.
Point end_translation(const Run& RUN, int L, int I);

// The rotation of end L of bar I, radians: the report's displacements at the
// bar's index numbers 4..6 (10..12), 0 where restrained.
Point end_rotation(const Bars& BARS, const Report& REPORT, int L, int I);

}  // namespace results
