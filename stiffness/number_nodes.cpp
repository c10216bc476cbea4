//===- number_nodes.cpp - Nodes of the frame from the index matrix -------===//
//
// Two bar ends are one node when the first unrestrained component of the new
// end carries the same number at an earlier bar's end. A fully restrained end
// shares nothing, so it is always a node of its own.
//
// "The first earlier end" is the first in bar order, a bar's first end before
// its second, whose component K carries the number: a table keyed by number
// and component keeps that end's node as the bars go by, so each end is
// found at once rather than by a search through all bars before it.
//
//===----------------------------------------------------------------------===//
#include "stiffness.hpp"

#include <cstdlib>
#include <limits>

namespace stiffness {

static_assert(2 * MAX_BARS <= MAX_NODES, "every bar end may be a node");

namespace {

// FIRST_END[n - INT16_MIN][K - 1]: the node of the first end seen whose
// component K carries n, or 0. Zero between calls: each call clears what it
// set, so only the rows of the numbers a model uses are ever touched, and
// the rows of numbers 0..170 share one page.
using FirstEnds = std::array<std::array<std::int32_t, 6>, 1 << 16>;
alignas(4096) FirstEnds FIRST_END;

std::int32_t& first_end(int number, int K) {
  return FIRST_END[number - std::numeric_limits<std::int16_t>::min()][K - 1];
}

}  // namespace

void number_bar_ends(int NBARS, const IndexMatrix& INDEX, int& NNODES, EndNodes& END_NODE) {
  if (NBARS > MAX_BARS) std::abort();  // a caller bug: the bar count is checked on input
  // Entry (K, I) of the index matrix, both from 1.
  auto entry = [&INDEX](int K, int I) -> int { return INDEX[12 * (I - 1) + K - 1]; };
  // Bar I's ends become the first ends of the numbers they carry, for each
  // number and component no earlier end carries.
  auto remember = [&](int I) {
    for (int L = 1; L <= 2; ++L)
      for (int K = 1; K <= 6; ++K) {
        const int v = entry(6 * (L - 1) + K, I);
        if (v != 0 && first_end(v, K) == 0) first_end(v, K) = END_NODE[2 * (I - 1) + L - 1];
      }
  };
  // What is looked up, and what is cleared at the end: zeros written first, so
  // the page of a row is made once, not mapped for reading and then again.
  auto clear = [&] {
    for (int I = 1; I <= NBARS; ++I)
      for (int K = 1; K <= 12; ++K)
        if (const int v = entry(K, I); v != 0) first_end(v, (K - 1) % 6 + 1) = 0;
  };
  clear();
  END_NODE[0] = 1;
  END_NODE[1] = 2;
  NNODES = 2;
  if (NBARS >= 1) remember(1);
  for (int I = 2; I <= NBARS; ++I) {
    for (int L = 1; L <= 2; ++L) {
      int node = 0;
      int K = 1;
      while (K <= 6 && entry(6 * (L - 1) + K, I) == 0) ++K;
      if (K <= 6) node = first_end(entry(6 * (L - 1) + K, I), K);
      if (node == 0) node = ++NNODES;
      END_NODE[2 * (I - 1) + L - 1] = node;
    }
    remember(I);
  }
  clear();
}

void number_nodes(int NBARS, const IndexMatrix& INDEX, int& NNODES, NodeNumbers& NODE_NUM_X,
                  NodeNumbers& NODE_NUM_Y, NodeNumbers& NODE_NUM_Z) {
  auto entry = [&INDEX](int K, int I) -> int { return INDEX[12 * (I - 1) + K - 1]; };
  EndNodes END_NODE;  // working storage; bars 1..NBARS are written before use
  number_bar_ends(NBARS, INDEX, NNODES, END_NODE);

  // A later bar at the same node overwrites what an earlier one wrote.
  for (int I = 1; I <= NBARS; ++I) {
    for (int L = 1; L <= 2; ++L) {
      const int node = END_NODE[2 * (I - 1) + L - 1];
      NODE_NUM_X[node - 1] = entry(6 * (L - 1) + 1, I);
      NODE_NUM_Y[node - 1] = entry(6 * (L - 1) + 2, I);
      NODE_NUM_Z[node - 1] = entry(6 * (L - 1) + 3, I);
    }
  }
}

}  // namespace stiffness
