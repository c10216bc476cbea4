//===- run_frameplot.cpp - The run of frameplot --------------------------===//
//
// Both side files are read before anything is written, so a refused run
// leaves an old FRAME.SVG as it was. Every value is local to the run.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

#include "textio.hpp"

#include <cstdio>

namespace {

// The console line of the worst closed loop, as one free-form text record.
void show_misfit(const LoopMisfit& MISFIT) {
  textio::Cp866Text<96> line;
  const int n = std::snprintf(line.data.data(), line.data.size(),
                              "frameplot: largest misfit of a closed loop %.4f cm at node %d",
                              MISFIT.largest, MISFIT.node);
  line.size = n < 0 ? 0 : std::min(n, static_cast<int>(line.data.size()) - 1);
  textio::write_free(textio::CONSOLE, line);
}

}  // namespace

void run_frameplot() {
  SideBars BARS;
  read_bar_file(BARS);

  // The nodes, and their count, as the analysis numbered them when it wrote
  // st_DB.DAT.
  int NNODES = 0;
  EndNodes END_NODE{};
  number_bar_ends(BARS.NBARS, BARS.INDEX, NNODES, END_NODE);
  NodeNumbers NODE_NUM_X{}, NODE_NUM_Y{}, NODE_NUM_Z{};  // supports: all three restrained
  number_nodes(BARS.NBARS, BARS.INDEX, NNODES, NODE_NUM_X, NODE_NUM_Y, NODE_NUM_Z);

  NodePoints TRANS{};
  read_translations(NNODES, TRANS);

  NodePoints POS{};
  LoopMisfit MISFIT;
  place_nodes(BARS, END_NODE, NNODES, POS, MISFIT);

  Deformation DEF;
  choose_scale(POS, TRANS, NNODES, DEF);
  NodePoints DEFPOS{};
  deform_nodes(POS, TRANS, NNODES, DEF.SCALE, DEFPOS);

  write_frame_svg(BARS, END_NODE, NNODES, NODE_NUM_X, NODE_NUM_Y, NODE_NUM_Z, POS, DEFPOS, DEF);
  if (MISFIT.closed) show_misfit(MISFIT);
  textio::stop_run();
}
