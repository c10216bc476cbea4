//===- fixed_end_forces.cpp - Q_f of a bar clamped at both ends ----------===//
//
// The forces the nodes exert on a bar held at both ends, in its local axes
// and in the order of the report's end forces (1-3 forces and 4-6 moments at
// the first end, 7-12 at the second), from the exact influence functions of
// a prismatic clamped beam, xi = x / L of the load's place:
//   axial force P along x:  F1x = -P (1 - xi), F2x = -P xi
//   force P along y:        F1y = -P (1 - 3 xi^2 + 2 xi^3), F2y = -P (3 xi^2 - 2 xi^3),
//                           M1z = -P L xi (1 - xi)^2,       M2z = P L xi^2 (1 - xi)
//   force P along z:        the same forces; M1y = -M1z, M2y = -M2z
//   torque T about x:       M1x = -T (1 - xi), M2x = -T xi
//   couple M about z:       F1y = -F2y = 6 M xi (1 - xi) / L,
//                           M1z = M (1 - xi)(3 xi - 1), M2z = M xi (2 - 3 xi)
//   couple M about y:       F1z = -F2z = -6 M xi (1 - xi) / L; M1y, M2y as M1z, M2z
// A distributed load (linear from w1 to w2) is the exact integral of these
// polynomials against it. A couple is the derivative of the force's response
// along its place, so the two stay consistent.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"

namespace framemodel {
namespace {

using results::LoadKind;
using results::MemberLoad;

using Poly = std::array<double, 4>;  // c0 + c1 xi + c2 xi^2 + c3 xi^3

struct Term {
  int slot;     // 0..11: which end force
  Poly f;       // per unit force at xi
  bool times_L; // the polynomial is to be multiplied by L (a moment)
};

// The influence of a unit force along local axis `axis`.
std::vector<Term> force_terms(int axis) {
  const Poly first = {-1, 0, 3, -2}, second = {0, 0, -3, 2};
  switch (axis) {
    case 0: return {{0, {-1, 1, 0, 0}, false}, {6, {0, -1, 0, 0}, false}};
    case 1: return {{1, first, false}, {7, second, false}, {5, {0, -1, 2, -1}, true}, {11, {0, 0, 1, -1}, true}};
    default: return {{2, first, false}, {8, second, false}, {4, {0, 1, -2, 1}, true}, {10, {0, 0, -1, 1}, true}};
  }
}

double value_at(const Poly& f, double xi) { return ((f[3] * xi + f[2]) * xi + f[1]) * xi + f[0]; }

// The integral over t in 0..1 of (w1 + (w2 - w1) t) f(xi1 + d t): f is taken
// about xi1 first, so a short load far along the bar loses no digits.
double integral(const Poly& f, double xi1, double d, double w1, double w2) {
  Poly g{};  // f(xi1 + d t) in powers of t
  constexpr int BINOMIAL[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
  for (int k = 0; k < 4; ++k) {
    double xi_power = 1;
    for (int j = k; j >= 0; --j) {
      double d_power = 1;
      for (int p = 0; p < j; ++p) d_power *= d;
      g[j] += f[k] * BINOMIAL[k][j] * xi_power * d_power;
      xi_power *= xi1;
    }
  }
  const double dw = w2 - w1;
  double sum = 0;
  for (int n = 0; n < 4; ++n) sum += (w1 * g[n]) / (n + 1) + (dw * g[n]) / (n + 2);
  return sum;
}

void add_couple(const MemberLoad& p, double L, std::array<double, 12>& Q) {
  const double xi = p.x / L, M = p.value;
  if (p.axis == 0) {
    Q[3] += -M * (1 - xi);
    Q[9] += -M * xi;
    return;
  }
  const double shear = 6 * M * xi * (1 - xi) / L;
  const int force = p.axis == 2 ? 1 : 2;        // a couple about z moves y, about y moves z
  const double sign = p.axis == 2 ? 1 : -1;
  Q[force] += sign * shear;
  Q[force + 6] -= sign * shear;
  Q[3 + p.axis] += M * (1 - xi) * (3 * xi - 1);
  Q[9 + p.axis] += M * xi * (2 - 3 * xi);
}

}  // namespace

std::array<double, 12> fixed_end_forces(const std::vector<MemberLoad>& pieces, double L) {
  std::array<double, 12> Q{};
  for (const MemberLoad& p : pieces) {
    if (p.kind == LoadKind::moment) {
      add_couple(p, L, Q);
      continue;
    }
    for (const Term& t : force_terms(p.axis)) {
      const double scale = t.times_L ? L : 1;
      if (p.kind == LoadKind::point) {
        Q[t.slot] += p.value * scale * value_at(t.f, p.x / L);
      } else {
        const double d = (p.x2 - p.x1) / L;
        Q[t.slot] += L * d * scale * integral(t.f, p.x1 / L, d, p.w1, p.w2);
      }
    }
  }
  return Q;
}

}  // namespace framemodel
