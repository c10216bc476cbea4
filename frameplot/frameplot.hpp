//===- frameplot.hpp - Pictures of a frame from a finished analysis ------===//
//
// frameplot runs in the folder of a finished analysis. It reads what the
// run left (results/: st_S.DAT, st_DB.DAT, KARK00.RES when it is there, and
// COS.DAT for the nodes' positions when it describes the bars) and draws
// FRAME.SVG (the frame and its elastic curves) and MOMENTS.SVG (bending
// moment diagrams and axial forces):
//
//   read_options(ARGS, CHOICE, LABELS);
//   results::read_run(P, "frameplot");    // every file, checked together
//   choose_scale(...); deform_nodes(...); bend_bars(P); choose_view(...);
//   node_restraints(...); classify_supports(...);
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
#include "bar_diagrams.hpp"
#include "results.hpp"
#include "stiffness.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace frameplot {

using package::MAX_BARS;
using package::MAX_NEQ;
using package::MAX_NODES;
using results::Bars;
using results::frame_extents;
using results::frame_size;
using results::NodePoints;
using results::Point;
using results::Report;

// The largest translation and the drawing scale chosen for it.
struct Deformation {
  double SCALE = 1.0;    // deformed = undeformed + SCALE * translation
  double LARGEST = 0.0;  // largest translation, cm
  int NODE = 0;          // the node that has it (0 when all are zero)
  // Within the spans of bars with member loads: the largest deflection of
  // the axis, when it is larger than any node's translation, and its bar.
  double WITHIN = 0.0;
  int WITHIN_BAR = 0;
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

// Which numbers the pictures write: bar numbers (and the moment values,
// which belong to the bars), node numbers, both or none.
enum class LabelChoice : std::uint8_t { automatic, none, bars, nodes, all };

// Beyond this many bars the pictures write no numbers unless asked, and
// asked for, the numbers take their first place without a search: such a
// picture is read by zooming, and the search would grow as its square.
inline constexpr int LABELLED_BARS = 200;

// The member loads of the run, where the folder (or, for a case folder, the
// one above it) has the MODEL.JSON that framemodel wrote for it: each loaded
// bar's internal forces and deflection along it, from framecalc's end forces
// plus the bar's fixed-end forces, and its loads.
struct MemberLoads {
  bool MODEL_JSON = false;  // this case's MODEL.JSON found
  int LOADED_BARS = 0;      // bars with member loads
  // Bar I at element I-1; nullptr where the bar has none (it is straight
  // between its end values, as without MODEL.JSON).
  std::array<const results::BarDiagrams*, MAX_BARS> ALONG{};
};

// Everything one run reads and works out; far too large for the stack. The
// nodes are the run's nodes as positions (results.hpp).
struct Plot : results::Run {
  ViewChoice CHOICE = ViewChoice::automatic;
  LabelChoice LABELS = LabelChoice::automatic;
  MemberLoads LOADS;
  NodePoints DEFPOS{};  // POS + SCALE * TRANS
  Deformation DEF;
  View VIEW;
  NodeRestraints RESTRAINED{};
  Supports SUPPORTS{};
  BarCurves CURVES{};   // elastic curves; chords when there is no report
};

// Whether the pictures write bar numbers, node numbers.
bool writes_bar_numbers(const Plot& P);
bool writes_node_numbers(const Plot& P);

// --- reading ------------------------------------------------------------

// The command line: nothing, --view iso|xy|xz|yz, --labels none|bars|nodes|all,
// each at most once. Anything else is refused.
void read_options(std::span<const char* const> ARGS, ViewChoice& CHOICE, LabelChoice& LABELS);

// What --help shows, and the usage line of a refused command line.
extern const textio::ProgramHelp FRAMEPLOT_HELP;

// MODEL.JSON here or, for a case folder, in the folder above, and the
// diagrams along its loaded bars. A MODEL.JSON that cannot be read, or whose
// case is not the model of this folder's KARKp0.DAT, is refused.
void find_member_loads(Plot& P);

// The deflected axis of bar I, which carries member loads, drawn SCALE times
// larger, through the places along it that the loads call for; valid until
// the next call.
const std::vector<Point>& deflected_axis(const Plot& P, int I);

// When a bar with member loads deflects within its span more than any node
// moves, the scale is chosen for that deflection instead (DEF.WITHIN).
void scale_for_member_loads(Plot& P);

// --- geometry -----------------------------------------------------------

// 1, 2 or 5 times a power of ten, the nearest to `raw` (> 0) on a log scale.
double round_number(double raw);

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
void node_restraints(const Bars& BARS, const stiffness::EndNodes& END_NODE, int NNODES,
                     NodeRestraints& RESTRAINED);

// The support of each node. The components that hold every node in a plane
// the nodes lie in (results/plane_condition.hpp) are the plane frame's own
// condition, not supports, and are left out.
void classify_supports(const NodeRestraints& RESTRAINED, const NodePoints& POS, int NNODES,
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
