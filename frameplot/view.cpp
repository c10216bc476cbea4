//===- view.cpp - Which way the pictures look at the frame ---------------===//
//
// A plane frame drawn in the isometric view becomes a thin strip, so a frame
// whose nodes all lie in one plane is seen square on. A frame on one line
// (a beam) lies in many planes: the one holding its deflection is taken.
// A plane frame that deflects mostly across its plane (a grid) would show
// nothing of it square on, so it keeps the isometric view.
//
// Screen up is the projection of Z where it has one (of Y otherwise), and
// screen right makes X, or else Y, run to the right.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

#include "geometry.hpp"

#include <algorithm>
#include <cmath>

namespace frameplot {

using namespace geometry;

namespace {

constexpr double COS30 = 0.86602540378443865;
constexpr Vec AXES[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

View isometric() {
  View v;
  v.U = {COS30, -COS30, 0.0};
  v.V = {-0.5, -0.5, 1.0};
  return v;
}

// The view square on to a plane of normal n (a unit vector).
View normal_to(const Vec& n) {
  View v;
  v.PLANE = true;
  v.N = n;
  Vec up = across(AXES[2], n);
  if (norm(up) < 0.3) up = across(AXES[1], n);
  v.V = unit(up);
  v.U = cross(v.V, v.N);
  if (v.U[0] < -1e-9 || (std::fabs(v.U[0]) <= 1e-9 && v.U[1] < 0.0)) {
    v.U = times(-1.0, v.U);
    v.N = times(-1.0, v.N);
  }
  for (int K = 0; K < 3; ++K)
    if (std::fabs(std::fabs(n[K]) - 1.0) < 1e-12) v.NORMAL_AXIS = K;
  return v;
}

// The largest size of the translations along n, and across it.
void translation_parts(const NodePoints& TRANS, int NNODES, const Vec& n, double& along,
                       double& in_plane) {
  along = in_plane = 0.0;
  for (int J = 1; J <= NNODES; ++J) {
    along = std::max(along, std::fabs(dot(TRANS[J - 1], n)));
    in_plane = std::max(in_plane, norm(across(TRANS[J - 1], n)));
  }
}

// The normal of the plane through the line of direction d (a unit vector)
// that holds the frame's translations best; Y (or X) when there are none.
Vec normal_through_line(const Vec& d, const NodePoints& TRANS, int NNODES) {
  Vec widest{};
  double most = 0.0;
  for (int J = 1; J <= NNODES; ++J) {
    const Vec t = across(TRANS[J - 1], d);
    const double size = norm(t);
    if (size > most) {
      most = size;
      widest = t;
    }
  }
  Vec n = unit(cross(d, unit(widest)));
  if (norm(n) < 0.5) {
    // No translation across the line: a vertical plane holding it.
    n = unit(cross(d, AXES[2]));
    if (norm(n) < 0.5) n = AXES[1];
  }
  return n;
}

// Snaps a normal that is a global axis to within rounding onto that axis.
Vec snapped(const Vec& n) {
  for (int K = 0; K < 3; ++K)
    if (std::fabs(n[K]) > 1.0 - 1e-9) return times(n[K] > 0 ? 1.0 : -1.0, AXES[K]);
  return n;
}

// On a line along an axis (two flat axes): of the two planes across the
// flat axes, the one with the smaller translations across it; a vertical
// one if even.
int plane_of_axis_line(const NodePoints& TRANS, int NNODES, const std::array<bool, 3>& flat) {
  double most[3] = {};
  for (int J = 1; J <= NNODES; ++J)
    for (int K = 0; K < 3; ++K) most[K] = std::max(most[K], std::fabs(TRANS[J - 1][K]));
  int best = -1;
  for (int K : {1, 0, 2})
    if (flat[K] && (best < 0 || most[K] < most[best])) best = K;
  return best;
}

// The plane of the nodes, if they have one: false when they span space.
// A plane across a global axis is taken as it is when the nodes keep that
// coordinate to the tolerance, whatever the rounding of copied angles.
bool frame_plane(const NodePoints& POS, const NodePoints& TRANS, int NNODES, Vec& n) {
  const Point extent = frame_extents(POS, NNODES);
  const double size = std::max({extent[0], extent[1], extent[2]});
  if (!(size > 0.0)) return false;
  const double tol = 1e-3 * size;
  std::array<bool, 3> flat{};
  int nflat = 0;
  for (int K = 0; K < 3; ++K) {
    flat[K] = extent[K] <= tol;
    nflat += flat[K] ? 1 : 0;
  }

  // The line from the first node to the one furthest from it, and the node
  // furthest from that line.
  const Point& A = POS[0];
  int far = 1;
  for (int J = 2; J <= NNODES; ++J)
    if (norm(sub(POS[J - 1], A)) > norm(sub(POS[far - 1], A))) far = J;
  const Vec d = unit(sub(POS[far - 1], A));
  int off = 1;
  double off_line = 0.0;
  for (int J = 1; J <= NNODES; ++J) {
    const double gap = norm(across(sub(POS[J - 1], A), d));
    if (gap > off_line) {
      off_line = gap;
      off = J;
    }
  }

  if (nflat == 2) {
    n = AXES[plane_of_axis_line(TRANS, NNODES, flat)];
    return true;
  }
  if (off_line <= tol) {
    n = snapped(normal_through_line(d, TRANS, NNODES));
    return true;
  }
  if (nflat == 1) {
    for (int K = 0; K < 3; ++K)
      if (flat[K]) n = AXES[K];
    return true;
  }
  n = snapped(unit(cross(d, unit(across(sub(POS[off - 1], A), d)))));
  for (int J = 1; J <= NNODES; ++J)
    if (std::fabs(dot(sub(POS[J - 1], A), n)) > tol) return false;
  return true;
}

}  // namespace

void choose_view(const NodePoints& POS, const NodePoints& TRANS, int NNODES, ViewChoice CHOICE,
                 View& VIEW) {
  switch (CHOICE) {
    case ViewChoice::iso: VIEW = isometric(); return;
    case ViewChoice::xy: VIEW = normal_to(AXES[2]); return;
    case ViewChoice::xz: VIEW = normal_to(AXES[1]); return;
    case ViewChoice::yz: VIEW = normal_to(AXES[0]); return;
    case ViewChoice::automatic: break;
  }
  Vec n{};
  VIEW = isometric();
  if (!frame_plane(POS, TRANS, NNODES, n)) return;
  double along = 0.0, in_plane = 0.0;
  translation_parts(TRANS, NNODES, n, along, in_plane);
  if (along > in_plane) return;
  VIEW = normal_to(n);
}

}  // namespace frameplot
