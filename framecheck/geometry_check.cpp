//===- geometry_check.cpp - The model's lengths and angles, and COS.DAT --===//
//
// The operator copies each bar's length and nine angles from what dircos
// prints (lengths to 6 significant digits, angles to 0.01 degree), or
// framemodel writes them exact to nine digits. dircos works partly in
// single precision, and near 0 and 180 degrees its angle can be 0.005
// degree from the exact one, so a typed angle passes when it lies within
// half a unit of the printed digit of dircos's own angle (computed here by
// dircos's own code) widened by the gap between that angle and the exact
// one: a value copied from COS.RES and an exact value both pass, a slip does
// not.
//
// Without COS.DAT the angles are still checked against each other: the
// cosines of a bar's nine angles must be three orthonormal rows within the
// rounding of the printed angles (an angle typed 9.00 for 90.00 is not).
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include "direction_cosines.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace framecheck {

namespace {

using Vec = std::array<double, 3>;

// Beyond the printed rounding, room for the float the value was read into.
constexpr double LENGTH_SLACK = 2e-7;      // relative
constexpr double HALF_DIGIT = 0.005;       // degrees, of F8.2
constexpr double ANGLE_SLACK = 2e-5;       // degrees
// Cosines of printed angles are within sin·rounding of dircos's, which are
// within single precision of orthonormal.
constexpr double ROUNDING = (HALF_DIGIT + ANGLE_SLACK) * std::numbers::pi / 180;
constexpr double COSINE_SLACK = 1e-6;

const char* const ANGLE_NAMES[9] = {"x–X", "x–Y", "x–Z", "y–X", "y–Y", "y–Z", "z–X", "z–Y", "z–Z"};
const char* const AXES = "xyz";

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

// The angle between unit vector a and global axis k, accurate near 0 and 180.
double exact_angle(const Vec& a, int k) {
  const double across = std::hypot(a[(k + 1) % 3], a[(k + 2) % 3]);
  return std::atan2(across, a[k]) * 180 / std::numbers::pi;
}

// The bar's axes from its points, exactly (in double), or why there are none.
struct Axes {
  std::array<Vec, 3> axis;
  const char* none = nullptr;
};
Axes exact_axes(const float* c) {
  const Vec p1{c[0], c[3], c[6]}, p2{c[1], c[4], c[7]}, p3{c[2], c[5], c[8]};
  const Vec d{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  const Vec e{p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
  Axes a;
  const double L = norm(d);
  if (L == 0) return {{}, "its two ends are one point"};
  if (norm(e) == 0) return {{}, "its orientation point is its first end"};
  const Vec x{d[0] / L, d[1] / L, d[2] / L};
  const Vec w = cross(e, x);
  const double wn = norm(w);
  if (wn == 0) return {{}, "its orientation point lies on its line"};
  const Vec y{w[0] / wn, w[1] / wn, w[2] / wn};
  a.axis = {x, y, cross(x, y)};
  return a;
}

// The worst departure of the cosine rows from orthonormal beyond what the
// rounding of the printed angles allows, with its words; 0 when within.
double orthonormal_excess(const Rotation& c, const float* degrees, std::string& what) {
  double s[9];
  for (int k = 0; k < 9; ++k) s[k] = std::fabs(std::sin(degrees[k] * std::numbers::pi / 180));
  double excess = 0;
  auto look = [&](int i, int j) {
    double value = 0, allowed = 3 * ROUNDING * ROUNDING + COSINE_SLACK;
    for (int k = 0; k < 3; ++k) {
      const double a = c[3 * i + k], b = c[3 * j + k];
      value += a * b;
      allowed += ROUNDING * (s[3 * i + k] * std::fabs(b) + std::fabs(a) * s[3 * j + k]);
    }
    const double off = std::fabs(value - (i == j ? 1.0 : 0.0)) - allowed;
    if (off <= excess) return;
    excess = off;
    what = i == j ? std::string("|") + AXES[i] + "|² = " + number_text(value)
                  : std::string(1, AXES[i]) + "·" + AXES[j] + " = " + number_text(value);
  };
  for (int i = 0; i < 3; ++i)
    for (int j = i; j < 3; ++j) look(i, j);
  return excess;
}

}  // namespace

void check_geometry(const ModelData& model, const Geometry& g, Findings& f) {
  f.geometry_present = g.present;
  std::vector<bool> compared(static_cast<std::size_t>(bars(model)), false);
  if (g.present && g.NBARS != bars(model)) {
    f.warnings.push_back({"geometry", GEOMETRY_FILE + std::string(" gives ") + count_text(g.NBARS, "bar", "bars") +
                                          " and KARKp0.DAT " + std::to_string(bars(model)) +
                                          ": they do not describe the same frame, and COS.DAT is "
                                          "not used; check line 1 of COS.DAT and " +
                                          line_words(model.counts_line),
                          0, 0, GEOMETRY_FILE, 1});
  } else if (geometry_used(g, model)) {
    f.geometry_used = true;
    f.geometry_bars_compared = g.NBARS;
    Listing out(f.warnings, "geometry", "more bars whose lengths or angles differ from COS.DAT");
    for (int bar = 1; bar <= g.NBARS; ++bar) {
      const std::size_t b = static_cast<std::size_t>(bar - 1);
      const float* c = &g.XYZ[9 * b];
      const std::string name = "bar " + std::to_string(bar);
      const Axes exact = exact_axes(c);
      if (exact.none) {
        out.add({"geometry", "check " + line_words(g.lines[b], GEOMETRY_FILE) + ": " + name + ": " +
                                 exact.none + ", so it has no local axes (dircos stops there)",
                 bar, 0, GEOMETRY_FILE, g.lines[b]});
        continue;
      }
      // dircos's own length and angles.
      std::array<float, 9> coord;
      std::copy(c, c + 9, coord.begin());
      const double L = dircos::bar_length(coord);
      std::array<double, 9> angles;
      dircos::direction_cosines(coord, L, angles);
      dircos::cosines_to_angles(angles);
      if (!std::all_of(angles.begin(), angles.end(), [](double a) { return std::isfinite(a); })) {
        out.add({"geometry", "check " + line_words(g.lines[b], GEOMETRY_FILE) + ": " + name +
                                 ": its orientation point lies on its line to single precision, so "
                                 "dircos finds no local axes",
                 bar, 0, GEOMETRY_FILE, g.lines[b]});
        continue;
      }

      std::string slips;
      int line = 0;
      auto slip = [&](const std::string& what, const std::string& model_value, const std::string& geometry_value,
                      int at) {
        slips += (slips.empty() ? "" : "; ") + what + " is " + model_value + " there, " + geometry_value +
                 " from COS.DAT";
        if (line == 0) line = at;
      };
      const double blen = model.BLEN[b];
      if (std::fabs(blen - L) > length_tolerance(blen, L))
        slip("length", length_text(blen) + " cm", length_text(L) + " cm", bar_line(model, Group::BLEN, bar));
      for (int k = 0; k < 9; ++k) {
        const double typed = model.ANGLE[9 * b + static_cast<std::size_t>(k)];
        const double gap = std::fabs(angles[static_cast<std::size_t>(k)] - exact_angle(exact.axis[static_cast<std::size_t>(k / 3)], k % 3));
        if (std::fabs(typed - angles[static_cast<std::size_t>(k)]) > HALF_DIGIT + ANGLE_SLACK + gap)
          slip(std::string("angle ") + ANGLE_NAMES[k], degrees_text(typed) + "°",
               degrees_text(angles[static_cast<std::size_t>(k)]) + "°", bar_line(model, Group::ANGLE, bar));
      }
      compared[b] = true;
      if (slips.empty()) continue;
      compared[b] = false;  // the angles' own check would repeat it
      out.add({"geometry", "check " + line_words(line) + ": " + name + "'s " + slips + " (" +
                               line_words(g.lines[b], GEOMETRY_FILE) + "): copy them again from COS.RES",
               bar, 0, MODEL_FILE, line});
    }
  }
  Listing out(f.warnings, "geometry", "more bars whose angles no direction has");
  for (int bar = 1; bar <= bars(model); ++bar) {
    const std::size_t b = static_cast<std::size_t>(bar - 1);
    if (f.geometry_used && !compared[b]) continue;
    std::string what;
    if (orthonormal_excess(bar_rotation(model, bar), &model.ANGLE[9 * b], what) <= 0) continue;
    const int line = bar_line(model, Group::ANGLE, bar);
    out.add({"geometry", "check " + line_words(line) + ": bar " + std::to_string(bar) +
                             "'s nine angles are no directions of three axes at right angles (their "
                             "cosines give " + what + "): an angle is mistyped; copy them again from COS.RES",
             bar, 0, MODEL_FILE, line});
  }
}

}  // namespace framecheck
