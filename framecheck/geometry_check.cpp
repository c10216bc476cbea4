//===- geometry_check.cpp - The model's lengths and angles against COS.DAT ===//
//
// The operator copies each bar's length and nine angles from what dircos
// prints (lengths to 6 significant digits, angles to 0.01 degree). A value
// farther from the geometry than that rounding is a copying slip. The local
// axes are dircos's: x from the first end to the second, y normal to the
// plane of the bar and its orientation point, z = x cross y.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace framecheck {

namespace {

using Vec = std::array<double, 3>;

// Beyond the printed rounding, room for the float the value was read into
// and for dircos's single-precision normal.
constexpr double LENGTH_SLACK = 2e-7;  // relative
constexpr double ANGLE_ROUNDING = 0.005 + 1e-4;  // degrees

const char* const ANGLE_NAMES[9] = {"x–X", "x–Y", "x–Z", "y–X", "y–Y", "y–Z", "z–X", "z–Y", "z–Z"};

Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const Vec& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Half a unit in the 6th significant digit of the larger of the two.
double length_tolerance(double a, double b) {
  const double v = std::max(std::fabs(a), std::fabs(b));
  if (v == 0) return 0;
  const double unit = std::pow(10.0, std::floor(std::log10(v)) + 1 - 6);
  return 0.5 * unit + LENGTH_SLACK * v;
}

std::string length_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

std::string degrees_text(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", d);
  return buf;
}

}  // namespace

void check_geometry(const ModelData& model, const Geometry& g, Findings& f) {
  f.geometry_present = g.present;
  if (!g.present) return;
  if (g.NBARS != bars(model)) {
    f.warnings.push_back({"geometry", "COS.DAT gives " + count_text(g.NBARS, "bar", "bars") +
                                          " and KARKp0.DAT " + std::to_string(bars(model)) +
                                          ": they do not describe the same frame, and COS.DAT is "
                                          "not used"});
    return;
  }
  f.geometry_used = true;
  f.geometry_bars_compared = g.NBARS;
  for (int bar = 1; bar <= g.NBARS; ++bar) {
    const float* c = &g.XYZ[9 * static_cast<std::size_t>(bar - 1)];
    const Vec p1{c[0], c[3], c[6]}, p2{c[1], c[4], c[7]}, p3{c[2], c[5], c[8]};
    const std::string name = "bar " + std::to_string(bar);
    const Vec d{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double L = norm(d);
    if (L == 0) {
      f.warnings.push_back({"geometry", name + ": its two ends coincide in COS.DAT"});
      continue;
    }
    const Vec e{p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    const Vec x{d[0] / L, d[1] / L, d[2] / L};
    const Vec w = cross(e, x);
    const double wn = norm(w);
    if (wn == 0) {
      f.warnings.push_back({"geometry", name + ": its orientation point in COS.DAT lies on its line"});
      continue;
    }
    const Vec y{w[0] / wn, w[1] / wn, w[2] / wn};
    const Vec z = cross(x, y);
    const Vec axes[3] = {x, y, z};

    std::string slips;
    auto slip = [&](const std::string& what, const std::string& model_value,
                    const std::string& geometry_value) {
      slips += (slips.empty() ? "" : "; ") + what + " is " + model_value + " in KARKp0.DAT, " +
               geometry_value + " from COS.DAT";
    };
    const double blen = model.BLEN[static_cast<std::size_t>(bar - 1)];
    if (std::fabs(blen - L) > length_tolerance(blen, L)) slip("length", length_text(blen), length_text(L));
    for (int k = 0; k < 9; ++k) {
      const double cosine = std::clamp(axes[k / 3][k % 3], -1.0, 1.0);
      const double angle = std::acos(cosine) * 180.0 / std::numbers::pi;
      const double typed = model.ANGLE[9 * static_cast<std::size_t>(bar - 1) + k];
      if (std::fabs(typed - angle) > ANGLE_ROUNDING)
        slip(std::string("angle ") + ANGLE_NAMES[k], degrees_text(typed), degrees_text(angle));
    }
    if (!slips.empty()) f.warnings.push_back({"geometry", name + ": " + slips});
  }
}

}  // namespace framecheck
