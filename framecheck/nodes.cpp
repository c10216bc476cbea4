//===- nodes.cpp - The frame's nodes as positions, and its size ----------===//
//
// The one numbering every program uses, as results gives it to frameplot
// and framereport: a node is a position; with COS.DAT, bar ends within 1e-6
// of the frame's largest dimension of each other are one node, numbered in
// the order bar ends first appear; without it the nodes are placed from the
// bars' lengths and directions, as frameplot places them, for the frame's
// size only (the reactions are then per bar end). The size is results'
// too, the one frameplot scales its drawings to.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <algorithm>
#include <memory>

namespace framecheck {

void find_nodes(const ModelData& m, const Geometry& g, bool geometry_used, Nodes& nodes) {
  nodes = Nodes{};
  nodes.from_geometry = geometry_used;
  if (geometry_used) {
    auto ends = std::make_unique<results::EndPoints>();
    for (int b = 0; b < g.NBARS; ++b) {
      const float* c = &g.XYZ[9 * static_cast<std::size_t>(b)];
      (*ends)[static_cast<std::size_t>(2 * b)] = {c[0], c[3], c[6]};
      (*ends)[static_cast<std::size_t>(2 * b + 1)] = {c[1], c[4], c[7]};
    }
    results::number_positions(g.NBARS, *ends, nodes.NNODES, nodes.END_NODE, nodes.POS);
  } else {
    auto side = std::make_unique<results::Bars>();
    side->NBARS = bars(m);
    for (std::size_t b = 0; b < static_cast<std::size_t>(bars(m)); ++b) {
      side->BLEN[b] = m.BLEN[b];
      for (std::size_t a = 0; a < 3; ++a) side->XANGLE[3 * b + a] = m.ANGLE[9 * b + a];
    }
    std::copy(m.INDEX.begin(), m.INDEX.end(), side->INDEX.begin());
    stiffness::number_bar_ends(bars(m), side->INDEX, nodes.NNODES, nodes.END_NODE);
    results::LoopMisfit misfit;
    results::place_nodes(*side, nodes.END_NODE, nodes.NNODES, nodes.POS, misfit);
  }
  nodes.size = results::frame_size(nodes.POS, nodes.NNODES);
  // A frame is never smaller than its longest bar.
  for (float L : m.BLEN) nodes.size = std::max(nodes.size, static_cast<double>(L));
}

}  // namespace framecheck
