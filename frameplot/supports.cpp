//===- supports.cpp - Supports by the restrained degrees of freedom ------===//
//
// A component of a node is restrained when every bar end at the node has 0
// for it in the index matrix. The kinds, over the components that count:
//
//   fixed    every component held
//   pinned   every translation held, no rotation
//   roller   some translations held, not all, and no rotation
//   partial  any other mix with a rotation held
//
// A plane frame is usually held in its plane at every node (the translation
// across the plane and the two rotations out of it): those components are
// the model's condition, not supports (results/plane_condition.hpp), and
// only the others count.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

#include "plane_condition.hpp"

namespace frameplot {

void node_restraints(const Bars& BARS, const stiffness::EndNodes& END_NODE, int NNODES,
                     NodeRestraints& RESTRAINED) {
  for (int J = 1; J <= NNODES; ++J) RESTRAINED[J - 1].fill(true);
  for (int I = 1; I <= BARS.NBARS; ++I) {
    for (int L = 1; L <= 2; ++L) {
      std::array<bool, 6>& held = RESTRAINED[END_NODE[2 * (I - 1) + L - 1] - 1];
      for (int K = 0; K < 6; ++K)
        if (BARS.INDEX[12 * (I - 1) + 6 * (L - 1) + K] != 0) held[K] = false;
    }
  }
}

void classify_supports(const NodeRestraints& RESTRAINED, const NodePoints& POS, int NNODES,
                       Supports& SUPPORTS) {
  const auto nodes = static_cast<std::size_t>(NNODES);
  const std::array<bool, 6> plane = results::plane_condition(std::span(POS.data(), nodes), std::span(RESTRAINED.data(), nodes));
  std::array<bool, 6> counts{};
  for (int K = 0; K < 6; ++K) counts[K] = !plane[K];

  for (int J = 1; J <= NNODES; ++J) {
    Support& s = SUPPORTS[J - 1];
    s = Support{};
    s.COUNTS = counts;
    int translations = 0, translations_held = 0, rotations = 0, rotations_held = 0;
    for (int K = 0; K < 6; ++K) {
      if (!counts[K]) continue;
      s.HELD[K] = RESTRAINED[J - 1][K];
      (K < 3 ? translations : rotations) += 1;
      if (s.HELD[K]) (K < 3 ? translations_held : rotations_held) += 1;
    }
    if (translations_held + rotations_held == 0)
      s.KIND = SupportKind::none;
    else if (translations_held == translations && rotations_held == rotations)
      s.KIND = SupportKind::fixed;
    else if (rotations_held == 0)
      s.KIND = translations_held == translations ? SupportKind::pinned : SupportKind::roller;
    else
      s.KIND = SupportKind::partial;
  }
}

}  // namespace frameplot
