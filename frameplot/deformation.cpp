//===- deformation.cpp - Drawing scale and deformed node positions -------===//
//
// Translations are tiny beside the frame, so they are drawn enlarged: the
// scale is a round number (1, 2 or 5 times a power of ten) near the one that
// makes the largest translation a tenth of the frame's largest extent.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

#include <cmath>

namespace frameplot {

double round_number(double raw) {
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double steps[] = {1.0, 2.0, 5.0, 10.0};
  double best = power;
  for (double s : steps) {
    const double candidate = s * power;
    if (std::fabs(std::log(candidate / raw)) < std::fabs(std::log(best / raw))) best = candidate;
  }
  return best;
}

void choose_scale(const NodePoints& POS, const NodePoints& TRANS, int NNODES,
                  Deformation& DEF) {
  DEF = Deformation{};
  const double size = frame_size(POS, NNODES);
  for (int J = 1; J <= NNODES; ++J) {
    const Point& T = TRANS[J - 1];
    const double t = std::sqrt(T[0] * T[0] + T[1] * T[1] + T[2] * T[2]);
    if (t > DEF.LARGEST) {
      DEF.LARGEST = t;
      DEF.NODE = J;
    }
  }
  if (DEF.LARGEST > 0.0 && size > 0.0) DEF.SCALE = round_number(0.1 * size / DEF.LARGEST);
}

void deform_nodes(const NodePoints& POS, const NodePoints& TRANS, int NNODES,
                  double SCALE, NodePoints& DEFPOS) {
  for (int J = 1; J <= NNODES; ++J)
    for (int K = 0; K < 3; ++K) DEFPOS[J - 1][K] = POS[J - 1][K] + SCALE * TRANS[J - 1][K];
}

}  // namespace frameplot
