//===- band_analysis.cpp - Assembly and LAPACK band Cholesky in double ---===//
//
// The matrix is scaled to unit diagonal before it is factored: Cholesky's
// accuracy depends on the condition of the scaled matrix, not on the mix of
// cm and rad in the unknowns, so that is the condition reported. A row of
// zeros (an unknown nothing touches) is held at 0 by a unit diagonal. One
// band is kept, factored in place; the motions of a mechanism, which need
// the matrix again, assemble it anew.
//
// A mechanism is a matrix the factorization cannot factor, or whose
// reciprocal condition (LAPACK's estimate) is below NEQ times the
// machine precision: to double precision it is singular, and its null space
// is a motion without deformation. A matrix above that is solved, however
// ill-conditioned; the relative error of the scaled solution is then within
// LAPACK's bound eps/rcond.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <lapacke.h>

#include <algorithm>
#include <cmath>

namespace framecheck {

int half_band(const ModelData& m) {
  int kd = 0;
  for (int bar = 1; bar <= bars(m); ++bar) {
    int lo = 0, hi = 0;
    for (int k = 1; k <= 12; ++k) {
      const int n = index_number(m, bar, k);
      if (n == 0) continue;
      if (lo == 0 || n < lo) lo = n;
      if (n > hi) hi = n;
    }
    kd = std::max(kd, hi - lo);
  }
  return kd;
}

namespace {

Band empty_band(int n, int kd) {
  Band b;
  b.n = n;
  b.kd = kd;
  b.ab = ZeroedDoubles(static_cast<std::size_t>(kd + 1) * static_cast<std::size_t>(n));
  return b;
}

// K of every bar added into `K`; each bar's share of the diagonal kept in
// `diagonal` when it is given.
void assemble(const ModelData& m, Band& K, Diagonal* diagonal) {
  if (diagonal) diagonal->of_bar.assign(static_cast<std::size_t>(bars(m)), {});
  for (int bar = 1; bar <= bars(m); ++bar) {
    const Matrix12 k = global_stiffness(m, bar, bar_rotation(m, bar));
    for (int i = 1; i <= 12; ++i) {
      const int ni = index_number(m, bar, i);
      if (ni == 0) continue;
      if (diagonal) diagonal->of_bar[static_cast<std::size_t>(bar - 1)][i - 1] = k[static_cast<std::size_t>(13 * (i - 1))];
      // Both orders of a pair that shares one number add into its diagonal.
      for (int j = 1; j <= 12; ++j) {
        const int nj = index_number(m, bar, j);
        if (nj == 0 || ni > nj) continue;
        K.at(ni, nj) += k[static_cast<std::size_t>((i - 1) * 12 + (j - 1))];
      }
    }
  }
}

// S K S in place, a zero row held by a unit diagonal.
void scale_in_place(Band& K, const std::vector<double>& scale, const std::vector<int>& zero_rows) {
  const int n = K.n, kd = K.kd;
  for (int j = 1; j <= n; ++j) {
    double* column = &K.ab[static_cast<std::size_t>(j - 1) * (kd + 1)];
    const double sj = scale[static_cast<std::size_t>(j - 1)];
    for (int i = std::max(1, j - kd); i <= j; ++i) column[kd + i - j] *= scale[static_cast<std::size_t>(i - 1)] * sj;
  }
  for (int z : zero_rows) {
    for (int j = z; j <= std::min(n, z + kd); ++j) K.at(z, j) = 0;
    for (int i = std::max(1, z - kd); i < z; ++i) K.at(i, z) = 0;
    K.at(z, z) = 1;
  }
}

int band_width(const ModelData& m) { return std::min(half_band(m), unknowns(m) - 1); }

// 1 / (||A||_1 ||A^-1||_1) for the factored A: LAPACK's estimate, as dpbcon
// forms it (dlacn2, Higham's estimator, A symmetric), with the products by
// A^-1 taken by dpbtrs. dpbcon's own solves guard each column against
// overflow, which on a large band costs as much as the factorization and
// changes nothing where the estimate matters (it gives the same figure).
double reciprocal_condition(const Band& factor, double norm) {
  const int n = factor.n, kd = factor.kd, ld = kd + 1, one = 1;
  ZeroedDoubles v(static_cast<std::size_t>(n)), x(static_cast<std::size_t>(n));
  std::vector<lapack_int> sign(static_cast<std::size_t>(n));
  double estimate = 0;
  lapack_int kase = 0, info = 0, save[3] = {0, 0, 0};
  for (;;) {
    LAPACK_dlacn2(&n, v.data(), x.data(), sign.data(), &estimate, &kase, save);
    if (kase == 0) break;
    LAPACK_dpbtrs("U", &n, &kd, &one, factor.ab.data(), &ld, x.data(), &n, &info);
  }
  return estimate > 0 && norm > 0 ? (1 / estimate) / norm : 0;
}

}  // namespace

Band scaled_matrix(const ModelData& m, const Analysis& a) {
  Band K = empty_band(unknowns(m), band_width(m));
  assemble(m, K, nullptr);
  scale_in_place(K, a.scale, a.zero_rows);
  return K;
}

void analyse(const ModelData& m, Analysis& a) {
  const int n = unknowns(m);  // the model has unknowns: it is analysed
  const int kd = band_width(m);
  const int ld = kd + 1;
  a.factor = empty_band(n, kd);
  assemble(m, a.factor, &a.diagonal);
  a.scale.assign(static_cast<std::size_t>(n), 1.0);
  a.zero_rows.clear();
  for (int i = 1; i <= n; ++i) {
    const double d = a.factor.at(i, i);
    if (d > 0) a.scale[static_cast<std::size_t>(i - 1)] = 1.0 / std::sqrt(d);
    else a.zero_rows.push_back(i);
  }
  scale_in_place(a.factor, a.scale, a.zero_rows);
  a.u.assign(static_cast<std::size_t>(n), 0.0);

  std::vector<double> work(static_cast<std::size_t>(n));
  const double norm = LAPACK_dlansb("1", "U", &n, &kd, a.factor.ab.data(), &ld, work.data());
  const int info = LAPACKE_dpbtrf_work(LAPACK_COL_MAJOR, 'U', n, kd, a.factor.ab.data(), ld);
  a.factored = info == 0;
  a.failed_pivot = info > 0 ? info : 0;
  const double eps = LAPACKE_dlamch('E');
  if (a.factored) a.rcond = reciprocal_condition(a.factor, norm);
  a.singular_below = n * eps;
  a.singular = !a.factored || !(*a.rcond >= a.singular_below);
  if (a.singular) return;

  ZeroedDoubles x(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = a.scale[static_cast<std::size_t>(i)] * m.LOAD[static_cast<std::size_t>(i)];
  for (int z : a.zero_rows) x[static_cast<std::size_t>(z - 1)] = 0;
  LAPACKE_dpbtrs_work(LAPACK_COL_MAJOR, 'U', n, kd, 1, a.factor.ab.data(), ld, x.data(), n);
  double largest = 0;
  for (std::size_t i = 0; i < x.size(); ++i) largest = std::fmax(largest, std::fabs(x[i]));
  a.error_bound = eps / *a.rcond;
  a.u_bound.assign(static_cast<std::size_t>(n), 0.0);
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    a.u[k] = a.scale[k] * x[k];
    a.u_bound[k] = a.scale[k] * a.error_bound * largest;
  }
  for (int z : a.zero_rows) a.u_bound[static_cast<std::size_t>(z - 1)] = 0;
  a.solved = true;
  a.end_forces.resize(static_cast<std::size_t>(bars(m)));
  for (int bar = 1; bar <= bars(m); ++bar)
    a.end_forces[static_cast<std::size_t>(bar - 1)] =
        times(global_stiffness(m, bar, bar_rotation(m, bar)), bar_displacements(m, bar, a.u));
}

double residual(const ModelData& m, const Analysis& a, const std::vector<double>& u) {
  const std::size_t n = static_cast<std::size_t>(unknowns(m));
  std::vector<double> r(n, 0.0);
  for (int bar = 1; bar <= bars(m); ++bar) {
    const Vector12 f = times(global_stiffness(m, bar, framecalc_rotation(m, bar)), bar_displacements(m, bar, u));
    for (int k = 1; k <= 12; ++k) {
      const int i = index_number(m, bar, k);
      if (i != 0) r[static_cast<std::size_t>(i - 1)] += f[k - 1];
    }
  }
  double worst = 0, load = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::binary_search(a.zero_rows.begin(), a.zero_rows.end(), static_cast<int>(i + 1))) continue;
    worst = std::fmax(worst, a.scale[i] * std::fabs(r[i] - m.LOAD[i]));
    load = std::fmax(load, a.scale[i] * std::fabs(static_cast<double>(m.LOAD[i])));
  }
  if (load == 0) return worst == 0 ? 0 : HUGE_VAL;
  return worst / load;
}

}  // namespace framecheck
