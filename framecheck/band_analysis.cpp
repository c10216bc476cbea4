//===- band_analysis.cpp - Assembly and LAPACK band Cholesky in double ---===//
//
// The matrix is scaled to unit diagonal before it is factored: Cholesky's
// accuracy depends on the condition of the scaled matrix, not on the mix of
// cm and rad in the unknowns, so that is the condition number reported. A
// row of zeros (an unknown nothing touches) is held at 0 by a unit diagonal.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <cblas.h>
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

void assemble(const ModelData& m, Band& K) {
  std::fill(K.ab.begin(), K.ab.end(), 0.0);
  for (int bar = 1; bar <= bars(m); ++bar) {
    const Matrix12 k = global_stiffness(local_stiffness(m, bar), bar_rotation(m, bar));
    for (int i = 1; i <= 12; ++i) {
      const int ni = index_number(m, bar, i);
      if (ni == 0) continue;
      // Both orders of a pair that shares one number add into its diagonal.
      for (int j = 1; j <= 12; ++j) {
        const int nj = index_number(m, bar, j);
        if (nj == 0 || ni > nj) continue;
        K.at(ni, nj) += k[(i - 1) * 12 + (j - 1)];
      }
    }
  }
}

namespace {

Band empty_band(int n, int kd) {
  Band b;
  b.n = n;
  b.kd = kd;
  b.ab.assign(static_cast<std::size_t>(kd + 1) * static_cast<std::size_t>(n), 0.0);
  return b;
}

void scale_matrix(Analysis& a) {
  const int n = a.K.n, kd = a.K.kd;
  a.scale.assign(static_cast<std::size_t>(n), 1.0);
  a.zero_rows.clear();
  for (int i = 1; i <= n; ++i) {
    const double d = a.K.at(i, i);
    if (d > 0) a.scale[i - 1] = 1.0 / std::sqrt(d);
    else a.zero_rows.push_back(i);
  }
  a.KS = a.K;
  for (int j = 1; j <= n; ++j)
    for (int i = std::max(1, j - kd); i <= j; ++i) a.KS.at(i, j) *= a.scale[i - 1] * a.scale[j - 1];
  for (int z : a.zero_rows) {
    for (int j = z; j <= std::min(n, z + kd); ++j) a.KS.at(z, j) = 0;
    for (int i = std::max(1, z - kd); i < z; ++i) a.KS.at(i, z) = 0;
    a.KS.at(z, z) = 1;
  }
}

// Each bar's end forces in global axes, K u, from the solution.
void end_forces(const ModelData& m, Analysis& a) {
  a.end_forces.resize(static_cast<std::size_t>(bars(m)));
  for (int bar = 1; bar <= bars(m); ++bar)
    a.end_forces[bar - 1] = times(global_stiffness(local_stiffness(m, bar), bar_rotation(m, bar)),
                                  bar_displacements(m, bar, a.u));
}

}  // namespace

void analyse(const ModelData& m, Analysis& a) {
  const int n = unknowns(m);
  const int kd = std::min(half_band(m), n - 1);  // the model has unknowns: it is analysed
  a.K = empty_band(n, kd);
  assemble(m, a.K);
  scale_matrix(a);
  a.factor = a.KS;
  a.u.assign(static_cast<std::size_t>(n), 0.0);
  const int ld = kd + 1;
  const int info = LAPACKE_dpbtrf(LAPACK_COL_MAJOR, 'U', n, kd, a.factor.ab.data(), ld);
  a.factored = info == 0;
  if (!a.factored) {
    a.first_failure = info;
    return;
  }
  // Some mechanisms leave the matrix positive definite to roundoff: a pivot
  // that keeps almost nothing of its diagonal entry (1 after scaling).
  for (int j = 1; j <= n && a.first_failure == 0; ++j) {
    const double u = a.factor.at(j, j);
    if (u * u < PIVOT_TOLERANCE) a.first_failure = j;
  }
  std::vector<double> work(static_cast<std::size_t>(n));
  const double norm = LAPACK_dlansb("1", "U", &n, &kd, a.KS.ab.data(), &ld, work.data());
  double rcond = 0;
  LAPACKE_dpbcon(LAPACK_COL_MAJOR, 'U', n, kd, a.factor.ab.data(), ld, norm, &rcond);
  if (rcond > 0) a.condition = 1.0 / rcond;
  if (a.first_failure != 0) return;

  std::vector<double> b(static_cast<std::size_t>(n)), x;
  for (int i = 0; i < n; ++i) b[i] = a.scale[i] * m.LOAD[i];
  for (int z : a.zero_rows) b[z - 1] = 0;
  x = b;
  LAPACKE_dpbtrs(LAPACK_COL_MAJOR, 'U', n, kd, 1, a.factor.ab.data(), ld, x.data(), n);
  double ferr = 0, berr = 0;
  LAPACKE_dpbrfs(LAPACK_COL_MAJOR, 'U', n, kd, 1, a.KS.ab.data(), ld, a.factor.ab.data(), ld,
                 b.data(), n, x.data(), n, &ferr, &berr);
  for (int i = 0; i < n; ++i) a.u[i] = a.scale[i] * x[i];
  a.error_bound = ferr;
  a.solved = true;
  end_forces(m, a);
}

double residual(const ModelData& m, const Analysis& a, const std::vector<double>& u) {
  const int n = a.K.n;
  std::vector<double> r(static_cast<std::size_t>(n));
  cblas_dsbmv(CblasColMajor, CblasUpper, n, a.K.kd, 1.0, a.K.ab.data(), a.K.kd + 1, u.data(), 1,
              0.0, r.data(), 1);
  double worst = 0, load = 0;
  for (int i = 0; i < n; ++i) {
    worst = std::max(worst, std::fabs(r[i] - m.LOAD[i]));
    load = std::max(load, std::fabs(static_cast<double>(m.LOAD[i])));
  }
  if (load == 0) return worst == 0 ? 0 : HUGE_VAL;
  return worst / load;
}

}  // namespace framecheck
