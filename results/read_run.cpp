//===- read_run.cpp - A finished run, read and put together --------------===//
//
// The files in the order each needs the one before: st_S.DAT gives the bars
// and their index matrix, which gives framecalc's nodes and so the size of
// st_DB.DAT; the report is checked against both. Then the nodes as
// positions: from COS.DAT when it describes these bars, else rebuilt from
// the bars' lengths and directions.
//
//===----------------------------------------------------------------------===//
#include "results.hpp"

namespace results {

namespace {

// Every bar end at the position of its calc node, placed from the bars.
void place_from_bars(Run& RUN, EndPoints& ENDS) {
  NodePoints CALC_POS{};
  place_nodes(RUN.BARS, RUN.CALC_NODE, RUN.NCALC, CALC_POS, RUN.MISFIT);
  for (int e = 0; e < 2 * RUN.BARS.NBARS; ++e) ENDS[e] = CALC_POS[RUN.CALC_NODE[e] - 1];
}

// The node of the first bar end at calc node `calc`.
int node_of_calc_node(const Run& RUN, int calc) {
  for (int e = 0; e < 2 * RUN.BARS.NBARS; ++e)
    if (RUN.CALC_NODE[e] == calc) return RUN.END_NODE[e];
  return 0;
}

void find_nodes(Run& RUN) {
  static EndPoints ENDS;  // large
  ENDS.fill(Point{});
  RUN.MISFIT = LoopMisfit{};
  RUN.GEOMETRY_BAR = 0;
  RUN.PLACED = read_geometry(RUN.BARS.NBARS, ENDS);
  if (RUN.PLACED == Placement::from_geometry) {
    RUN.GEOMETRY_BAR = geometry_disagrees(RUN.BARS, ENDS);
    if (RUN.GEOMETRY_BAR != 0) RUN.PLACED = Placement::not_its_geometry;
  }
  if (RUN.PLACED != Placement::from_geometry) place_from_bars(RUN, ENDS);
  number_positions(RUN.BARS.NBARS, ENDS, RUN.NNODES, RUN.END_NODE, RUN.POS);
  for (int e = 2 * RUN.BARS.NBARS - 1; e >= 0; --e)
    RUN.TRANS[RUN.END_NODE[e] - 1] = RUN.CALC_TRANS[RUN.CALC_NODE[e] - 1];
  if (RUN.MISFIT.closed) RUN.MISFIT.node = node_of_calc_node(RUN, RUN.MISFIT.node);
}

}  // namespace

void read_run(Run& RUN, const char* program) {
  read_bar_file(RUN.BARS, program);
  // framecalc's nodes, and their count, as the analysis numbered them when
  // it wrote st_DB.DAT.
  stiffness::number_bar_ends(RUN.BARS.NBARS, RUN.BARS.INDEX, RUN.NCALC, RUN.CALC_NODE);
  stiffness::number_nodes(RUN.BARS.NBARS, RUN.BARS.INDEX, RUN.NCALC, RUN.NODE_NUM_X, RUN.NODE_NUM_Y,
                          RUN.NODE_NUM_Z);
  read_translations(RUN.NCALC, RUN.CALC_TRANS, program);
  read_report(RUN, program);
  find_nodes(RUN);
}

Point end_translation(const Run& RUN, int L, int I) {
  return RUN.CALC_TRANS[RUN.CALC_NODE[2 * (I - 1) + L - 1] - 1];
}

Point end_rotation(const Bars& BARS, const Report& REPORT, int L, int I) {
  Point r{};
  for (int K = 1; K <= 3; ++K) {
    const int number = BARS.INDEX[12 * (I - 1) + 6 * (L - 1) + 3 + K - 1];
    if (number >= 1 && number <= REPORT.NDISP) r[K - 1] = REPORT.DISP[number - 1];
  }
  return r;
}

}  // namespace results
