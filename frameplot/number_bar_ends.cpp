//===- number_bar_ends.cpp - The node of every bar end -------------------===//
//
// The same rule as the analysis' node numbering, which keeps the node of each
// bar end to itself: frameplot needs it to join the bars, and the node
// numbers must be the analysis' own, since st_DB.DAT is written in that order.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

namespace {

// Entry (K, I) of the index matrix, K = 1..12, I from 1.
int entry(const IndexMatrix& INDEX, int K, int I) { return INDEX[12 * (I - 1) + K - 1]; }

}  // namespace

void number_bar_ends(const int& NBARS, const IndexMatrix& INDEX, int& NNODES, EndNodes& END_NODE) {
  auto end_node = [&](int L, int I) -> int& { return END_NODE[2 * (I - 1) + L - 1]; };
  NNODES = 2;
  if (NBARS < 1) return;
  end_node(1, 1) = 1;
  end_node(2, 1) = 2;
  for (int I = 2; I <= NBARS; ++I) {
    for (int L = 1; L <= 2; ++L) {
      // Only the first component of the end that is not restrained is compared.
      int K = 1;
      while (K <= 6 && entry(INDEX, 6 * (L - 1) + K, I) == 0) ++K;
      int node = 0;
      if (K <= 6) {
        const int v = entry(INDEX, 6 * (L - 1) + K, I);
        for (int M = 1; M < I && node == 0; ++M) {
          if (entry(INDEX, K, M) == v)
            node = end_node(1, M);
          else if (entry(INDEX, K + 6, M) == v)
            node = end_node(2, M);
        }
      }
      if (node == 0) node = ++NNODES;
      end_node(L, I) = node;
    }
  }
}
