//===- frameplot.hpp - Pictures of a frame from a finished analysis ------===//
//
// frameplot runs in the folder of a finished analysis. It reads the bar file
// st_S.DAT (lengths, directions, index matrix), the translation file
// st_DB.DAT and, when it is there, the report KARK00.RES (rotations, local
// axes, end forces); rebuilds the node positions from the bars; and draws
// FRAME.SVG (the frame and its elastic curves) and MOMENTS.SVG (bending
// moment diagrams and axial forces):
//
//   read_view_option(ARGS, CHOICE);
//   read_bar_file(BARS);                 // st_S.DAT
//   stiffness::number_bar_ends(...); stiffness::number_nodes(...);
//   read_translations(NNODES, TRANS);    // st_DB.DAT
//   place_nodes(BARS, END_NODE, NNODES, POS, MISFIT);
//   read_report(P);                      // KARK00.RES, checked against the side files
//   ...
//   write_frame_svg(P); write_moments_svg(P);
//
// Every file is read before anything is written, so a refused run leaves
// old pictures as they were.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "command_line.hpp"
#include "package/capacities.hpp"
#include "package/files.hpp"
#include "stiffness.hpp"

#include <array>
#include <cstdint>
#include <span>

namespace frameplot {

using package::MAX_BARS;
using package::MAX_NEQ;
using package::MAX_NODES;

// What st_S.DAT holds. XANGLE(K, I), the angle in degrees of the local x
// axis of bar I with global axis K (X, Y, Z), is element 3*(I-1) + K.
struct SideBars {
  int NBARS = 0;
  std::array<float, MAX_BARS> BLEN{};
  std::array<float, 3 * MAX_BARS> XANGLE{};
  stiffness::IndexMatrix INDEX{};
};

// END_NODE(L, I), the node of end L (1 or 2) of bar I, is element 2*(I-1) + L.

// A point, a translation or a rotation vector in global axes (X, Y, Z); cm
// or radians.
using Point = std::array<double, 3>;
// Node J is element J-1.
using NodePoints = std::array<Point, MAX_NODES>;

// The closed loop whose misfit stands out most against the rounding of the
// lengths and angles it was built from.
struct LoopMisfit {
  bool closed = false;  // the frame has at least one closed loop
  double largest = 0.0; // the misfit of that loop, cm
  double bound = 0.0;   // what rounding alone can give it, cm
  int node = 0;         // the node where it shows
};

// The largest translation and the drawing scale chosen for it.
struct Deformation {
  double SCALE = 1.0;    // deformed = undeformed + SCALE * translation
  double LARGEST = 0.0;  // largest translation, cm
  int NODE = 0;          // the node that has it (0 when all are zero)
};

// What KARK00.RES adds to the side files.
struct Report {
  bool PRESENT = false;
  std::array<char, 80> TITLE{};               // CP866, as echoed
  int ERRPAR = 0;                             // 100 stands for a field of asterisks
  int NDISP = 0;                              // displacements in the report
  std::array<float, MAX_NEQ> DISP{};          // displacement K at element K-1
  std::array<float, 9 * MAX_BARS> ANGLE{};    // the nine angles of bar I, degrees
  std::array<float, 12 * MAX_BARS> FORCE{};   // the twelve local end forces of bar I
};

// How the picture looks at the frame: chosen by the frame, or by --view.
enum class ViewChoice : std::uint8_t { automatic, iso, xy, xz, yz };

// A parallel projection: screen right is U . p, screen up is V . p.
struct View {
  bool PLANE = false;  // the view is normal to the frame's plane (or to a chosen one)
  int NORMAL_AXIS = -1;  // 0, 1, 2 when that normal is a global axis
  Point U{}, V{}, N{};   // N points at the viewer; zero for the isometric view
};

// Supports, by the degrees of freedom a node has restrained.
enum class SupportKind : std::uint8_t { none, fixed, pinned, roller, partial };
struct Support {
  SupportKind KIND = SupportKind::none;
  std::array<bool, 6> COUNTS{};  // X, Y, Z, RX, RY, RZ: not a condition of the plane frame
  std::array<bool, 6> HELD{};    // restrained, of the components that count
};
using Supports = std::array<Support, MAX_NODES>;
// HELD(K) of node J: component K (X, Y, Z, RX, RY, RZ) restrained at every bar end there.
using NodeRestraints = std::array<std::array<bool, 6>, MAX_NODES>;

// Each bar's deflected shape as one cubic Bezier curve in global axes.
using BarCurves = std::array<std::array<Point, 4>, MAX_BARS>;

// Everything one run reads and works out; far too large for the stack.
struct Plot {
  ViewChoice CHOICE = ViewChoice::automatic;
  SideBars BARS;
  int NNODES = 0;
  stiffness::EndNodes END_NODE{};
  stiffness::NodeNumbers NODE_NUM_X{}, NODE_NUM_Y{}, NODE_NUM_Z{};
  NodePoints TRANS{};   // from st_DB.DAT
  NodePoints POS{};     // rebuilt from the bars
  NodePoints DEFPOS{};  // POS + SCALE * TRANS
  LoopMisfit MISFIT;
  Report REPORT;
  Deformation DEF;
  View VIEW;
  NodeRestraints RESTRAINED{};
  Supports SUPPORTS{};
  BarCurves CURVES{};   // elastic curves; chords when there is no report
};

// --- reading ------------------------------------------------------------

// The command line: nothing, or --view iso|xy|xz|yz. Anything else is refused.
void read_view_option(std::span<const char* const> ARGS, ViewChoice& CHOICE);

// What --help shows, and the usage line of a refused command line.
extern const textio::ProgramHelp FRAMEPLOT_HELP;

// Reads NBARS, the lengths, the first three angles and the index numbers of
// every bar from st_S.DAT. A read failure ends the run with its message; a
// bar count outside 1..MAX_BARS is refused.
void read_bar_file(SideBars& BARS);

// Reads st_DB.DAT: the lead word 1, then X, Y and Z of nodes 1..NNODES. A
// missing file, a lead word other than 1, a size other than 2 + 12*NNODES
// bytes or a value that is not finite is refused.
void read_translations(int NNODES, NodePoints& TRANS);

// Reads KARK00.RES when the folder has one (REPORT.PRESENT), and refuses a
// report that is cut, malformed or written for another model: its bar count,
// x angles and index matrix must be those of st_S.DAT and its translations
// those of st_DB.DAT, to the rounding of the printed values.
void read_report(Plot& P);

// The side files and the report of the current folder, in the order each
// needs the one before: the bars, their nodes, the translations, the report.
void read_results(Plot& P);

// The rotation of end L (1 or 2) of bar I, radians: the report's
// displacements at the bar's index numbers 4..6 (10..12), 0 where restrained.
Point end_rotation(const SideBars& BARS, const Report& REPORT, int L, int I);

// --- geometry -----------------------------------------------------------

// Positions of nodes 1..NNODES rebuilt from the bars: the first end of bar 1
// at the origin, every other end at +- length times the bar's direction from
// an end already placed; a part not joined to what is placed starts at an
// origin of its own, set apart along X. The first placement of a node is kept.
void place_nodes(const SideBars& BARS, const stiffness::EndNodes& END_NODE, int NNODES,
                 NodePoints& POS, LoopMisfit& MISFIT);

// Unit direction of bar I (from 1): the cosines of its three x angles.
Point bar_direction(const SideBars& BARS, int I);

// 1, 2 or 5 times a power of ten, the nearest to `raw` (> 0) on a log scale.
double round_number(double raw);

// How far nodes 1..NNODES spread along X, Y and Z, and the largest of these.
Point frame_extents(const NodePoints& POS, int NNODES);
double frame_size(const NodePoints& POS, int NNODES);

// Chooses SCALE (1, 2 or 5 times a power of ten) so that the largest
// translation is drawn about a tenth of the frame's largest extent.
void choose_scale(const NodePoints& POS, const NodePoints& TRANS, int NNODES,
                  Deformation& DEF);

// DEFPOS(J) = POS(J) + SCALE * TRANS(J) for nodes 1..NNODES.
void deform_nodes(const NodePoints& POS, const NodePoints& TRANS, int NNODES,
                  double SCALE, NodePoints& DEFPOS);

// The Bezier control points of a bar from A to B whose ends translate by uA,
// uB and rotate by rA, rB, all drawn SCALE times larger: the cubic Hermite
// curve of the bar's bending, with the axial part linear between the ends.
std::array<Point, 4> elastic_curve(const Point& A, const Point& B, const Point& uA,
                                   const Point& uB, const Point& rA, const Point& rB,
                                   double SCALE);

// CURVES of every bar: elastic curves from the report's end rotations, or
// straight chords between the displaced nodes without a report.
void bend_bars(Plot& P);

// Chooses the view: normal to the frame's plane when every node lies in one
// (within a thousandth of the frame's size) and the translations are mostly
// in it; the isometric view otherwise; CHOICE overrides.
void choose_view(const NodePoints& POS, const NodePoints& TRANS, int NNODES, ViewChoice CHOICE,
                 View& VIEW);

// RESTRAINED of nodes 1..NNODES from the index matrix.
void node_restraints(const SideBars& BARS, const stiffness::EndNodes& END_NODE, int NNODES,
                     NodeRestraints& RESTRAINED);

// The support of each node. In a view normal to a global axis, the
// components that hold every node in that plane (the translation along the
// axis and the rotations about the other two) are the plane frame's own
// condition, not supports, and are left out.
void classify_supports(const NodeRestraints& RESTRAINED, int NNODES, int NORMAL_AXIS,
                       Supports& SUPPORTS);

// --- pictures -----------------------------------------------------------

// FRAME.SVG: the undeformed frame in grey, the elastic curves in colour,
// supports by kind, node and bar numbers placed clear of the bars, an axis
// triad and a legend with the scale.
void write_frame_svg(const Plot& P);

// MOMENTS.SVG: the bending moment diagrams of every bar about its local y and
// z axes, bars coloured by axial force, the end values of each bar's larger
// diagram, and the moment scale. Needs the report.
void write_moments_svg(const Plot& P);

// The whole run: reads every file, writes the pictures, shows the notes on
// the console, and stops.
[[noreturn]] void run_frameplot(std::span<const char* const> ARGS);

}  // namespace frameplot
