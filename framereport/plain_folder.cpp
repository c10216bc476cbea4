//===- plain_folder.cpp - A model typed by hand: nodes by their places ---===//
//
// Without MODEL.JSON a node is a place: the bar ends COS.DAT gives that agree
// within a millionth of the frame's largest extent are one node (with no
// COS.DAT, the ends frameplot places from st_S.DAT's lengths and angles,
// within a thousandth, for the rounding of the angles). Nodes are
// numbered 1, 2, ... in the order their bar ends first appear: bar 1 end 1,
// bar 1 end 2, bar 2 end 1, ... A node's displacements are those of the
// first bar end there; a component held at any bar end there is held, and
// a node holding a component that not every node holds is a support, whose
// reactions are reported. Units are cm and kgf.
//
//===----------------------------------------------------------------------===//
#include "folder_files.hpp"

#include "framecheck.hpp"
#include "package/files.hpp"

#include <algorithm>
#include <cmath>

namespace framereport {

namespace {

// Ends closer than this share of the largest extent are one node: COS.DAT's
// coordinates are typed; the bars' placement carries the rounding of the
// lengths and angles copied from COS.RES (a few hundredths of a degree).
constexpr double SAME_PLACE = 1e-6;
constexpr double SAME_PLACED = 1e-3;

// COS.DAT, read where the reader may end the run with a failure.
framecheck::Geometry GEOMETRY;

// The place of every bar end, bar 1 end 1 first; `typed` when COS.DAT gives them.
std::vector<Vec3> end_places(const frameplot::Plot& P, bool& typed) {
  const int NBARS = P.BARS.NBARS;
  framecheck::Geometry& g = GEOMETRY;
  g = framecheck::Geometry{};
  framecheck::read_geometry_file(g);
  std::vector<Vec3> ends(2 * static_cast<std::size_t>(NBARS));
  typed = g.present;
  if (g.present) {
    if (g.NBARS != NBARS)
      refuse("framereport: COS.DAT gives " + std::to_string(g.NBARS) + " bars, st_S.DAT " +
             std::to_string(NBARS));
    for (int I = 0; I < NBARS; ++I)
      for (int e = 0; e < 2; ++e)
        for (int K = 0; K < 3; ++K) ends[2 * I + e][K] = g.XYZ[9 * I + 3 * K + e];
    return ends;
  }
  frameplot::NodePoints POS{};
  frameplot::LoopMisfit misfit;
  frameplot::place_nodes(P.BARS, P.END_NODE, P.NNODES, POS, misfit);
  for (int I = 0; I < NBARS; ++I)
    for (int e = 0; e < 2; ++e) ends[2 * I + e] = POS[P.END_NODE[2 * I + e] - 1];
  return ends;
}

double largest_extent(const std::vector<Vec3>& places) {
  double size = 0.0;
  for (int K = 0; K < 3; ++K) {
    double lo = places[0][K], hi = places[0][K];
    for (const Vec3& p : places) lo = std::min(lo, p[K]), hi = std::max(hi, p[K]);
    size = std::max(size, hi - lo);
  }
  return size;
}

}  // namespace

void read_plain_folder(Model& model, CaseFiles& files) {
  const frameplot::Plot& P = read_folder_results(".");
  const int NBARS = P.BARS.NBARS;
  bool typed = false;
  const std::vector<Vec3> ends = end_places(P, typed);
  const double tolerance = (typed ? SAME_PLACE : SAME_PLACED) * largest_extent(ends);

  model = Model{};
  framecheck::ModelData echoed;
  echoed.TITLE = P.REPORT.TITLE;
  model.title = clean_text(framecheck::utf8_title(echoed));
  model.neq = P.REPORT.NDISP;
  int last = 0;
  (void)stiffness::check_index_matrix(model.half_band, last, P.BARS.INDEX, NBARS);

  std::vector<int> node_of(ends.size());
  for (std::size_t k = 0; k < ends.size(); ++k) {
    const Vec3& at = ends[k];
    const auto same = std::find_if(model.nodes.begin(), model.nodes.end(), [&](const Node& n) {
      return std::fabs(n.xyz[0] - at[0]) <= tolerance && std::fabs(n.xyz[1] - at[1]) <= tolerance &&
             std::fabs(n.xyz[2] - at[2]) <= tolerance;
    });
    node_of[k] = static_cast<int>(same - model.nodes.begin());
    const std::int16_t* index = &P.BARS.INDEX[6 * k];
    if (same == model.nodes.end()) {
      Node n;
      n.name = std::to_string(model.nodes.size() + 1);
      n.xyz = at;
      for (int c = 0; c < 6; ++c) n.unknowns[c] = index[c];
      model.nodes.push_back(n);
    }
    Node& n = model.nodes[node_of[k]];
    for (int c = 0; c < 6; ++c) n.held[c] = n.held[c] || index[c] == 0;
  }
  // A component held at every node is the plane frame's own condition: it
  // makes no node a support.
  std::array<bool, 6> plane{};
  for (int c = 0; c < 6; ++c)
    plane[c] = std::all_of(model.nodes.begin(), model.nodes.end(), [c](const Node& n) { return n.held[c]; });
  for (Node& n : model.nodes)
    for (int c = 0; c < 6; ++c) n.support = n.support || (n.held[c] && !plane[c]);

  framecheck::ModelData angles;
  angles.ANGLE.assign(P.REPORT.ANGLE.begin(), P.REPORT.ANGLE.begin() + 9 * NBARS);
  for (int I = 0; I < NBARS; ++I) {
    Bar b;
    b.number = I + 1;
    b.nodes = {node_of[2 * I], node_of[2 * I + 1]};
    b.length = P.BARS.BLEN[I];
    b.rotation = framecheck::bar_rotation(angles, I + 1);
    for (int k = 0; k < 12; ++k) b.index[k] = P.BARS.INDEX[12 * I + k];
    model.bars.push_back(b);
  }

  LoadCase c;
  c.name = package::MODEL_FILE.name;
  c.folder = ".";
  model.cases.push_back(c);
  files = CaseFiles{};
  take_results(P, files);
  files.verdict = read_verdict(".");
  files.why = meaningless(files);
  files.valid = files.why.empty();
}

}  // namespace framereport
