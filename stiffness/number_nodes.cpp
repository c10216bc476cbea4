//===- number_nodes.cpp - Nodes of the frame from the index matrix -------===//
//
// Two bar ends are one node when the first unrestrained component of the new
// end carries the same number at an earlier bar's end. A fully restrained end
// shares nothing, so it is always a node of its own.
//
//===----------------------------------------------------------------------===//
#include "stiffness.hpp"

#include <cstdlib>

static_assert(2 * MAX_BARS <= MAX_NODES, "every bar end may be a node");

void number_bar_ends(int NBARS, const IndexMatrix& INDEX, int& NNODES, EndNodes& END_NODE) {
  if (NBARS > MAX_BARS) std::abort();  // a caller bug: the bar count is checked on input
  // Entry (K, I) of the index matrix, both from 1.
  auto entry = [&INDEX](int K, int I) -> int { return INDEX[12 * (I - 1) + K - 1]; };
  END_NODE[0] = 1;
  END_NODE[1] = 2;
  NNODES = 2;
  for (int I = 2; I <= NBARS; ++I) {
    for (int L = 1; L <= 2; ++L) {
      int node = 0;
      int K = 1;
      while (K <= 6 && entry(6 * (L - 1) + K, I) == 0) ++K;
      if (K <= 6) {
        const int v = entry(6 * (L - 1) + K, I);
        for (int M = 1; M < I && node == 0; ++M) {
          if (entry(K, M) == v) node = END_NODE[2 * (M - 1)];
          else if (entry(K + 6, M) == v) node = END_NODE[2 * (M - 1) + 1];
        }
      }
      if (node == 0) node = ++NNODES;
      END_NODE[2 * (I - 1) + L - 1] = node;
    }
  }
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
