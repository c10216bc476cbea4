//===- geometry.cpp - Length, local axes and angles of each bar ----------===//
//
// In double precision from the node coordinates (cm). Local x runs from the
// first node to the second; local z lies in the plane of the bar and the
// orientation point, toward it, and y = z x x, as COS.DAT's P3 gives them.
// Without an orientation (and for a roll) the axes are those of
// frame3dd-format.md: y0 = (-Cy, Cx, 0)/den, z0 = (-Cx Cz, -Cy Cz, den^2)/den,
// or y0 = (0, 1, 0), z0 = (-Cz, 0, 0) on a vertical bar.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"
#include "refusal.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace framemodel {
namespace {

constexpr double PI = 3.14159265358979323846;

Vec3 minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3 scaled(const Vec3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }

// Rows x, y, z; a zero without its sign (-Cy of a bar along X is -0).
std::array<double, 9> rows(const Vec3& x, const Vec3& y, const Vec3& z) {
  std::array<double, 9> r = {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]};
  for (double& v : r) v += 0.0;
  return r;
}

// The unrolled axes of frame3dd-format.md, turned by `roll` degrees.
std::array<double, 9> standard_axes(const Vec3& x, double roll) {
  Vec3 y0, z0;
  if (std::fabs(x[2]) == 1) {
    y0 = {0, 1, 0};
    z0 = {-x[2], 0, 0};
  } else {
    const double den = std::sqrt(1 - x[2] * x[2]);
    y0 = {-x[1] / den, x[0] / den, 0};
    z0 = {-x[0] * x[2] / den, -x[1] * x[2] / den, den};
  }
  if (roll == 0) return rows(x, y0, z0);
  const double c = std::cos(roll * PI / 180), s = std::sin(roll * PI / 180);
  Vec3 y, z;
  for (int k = 0; k < 3; ++k) {
    y[k] = c * y0[k] + s * z0[k];
    z[k] = c * z0[k] - s * y0[k];
  }
  return rows(x, y, z);
}

}  // namespace

namespace {

// The least and the largest coordinate along axis k of the nodes a bar reaches.
std::pair<double, double> span_along(const Model& m, int k) {
  double lo = 0, hi = 0;
  bool first = true;
  for (const Bar& b : m.bars)
    for (int node : b.nodes) {
      const double v = m.nodes[node].xyz[k];
      lo = first ? v : std::min(lo, v);
      hi = first ? v : std::max(hi, v);
      first = false;
    }
  return {lo, hi};
}

}  // namespace

double frame_extent(const Model& m) {
  double extent = 0;
  for (int k = 0; k < 3; ++k) {
    const auto [lo, hi] = span_along(m, k);
    extent = std::max(extent, hi - lo);
  }
  return extent;
}

Vec3 frame_corner(const Model& m) {
  Vec3 corner{};
  for (int k = 0; k < 3; ++k) corner[k] = span_along(m, k).first;
  return corner;
}

BarAxes bar_axes(const Model& m, const Bar& b, double extent) {
  const Node& n1 = m.nodes[b.nodes[0]];
  const Node& n2 = m.nodes[b.nodes[1]];
  const Vec3 d = minus(n2.xyz, n1.xyz);
  BarAxes axes;
  axes.length = std::sqrt(dot(d, d));
  // Nodes a rounding apart are one point: no axes can be drawn through them.
  if (!(axes.length > 1e-9 * extent)) {
    std::string apart = " at one point";
    if (axes.length > 0) apart = " " + shown(axes.length) + " cm apart";
    refuse_at(m.file, b.at, "bar " + std::to_string(b.number) + " between two points apart",
              "nodes " + in_quotes(n1.name) + " and " + in_quotes(n2.name) + apart);
  }
  const Vec3 x = scaled(d, 1 / axes.length);

  if (b.orient.kind == OrientKind::standard || b.orient.kind == OrientKind::roll) {
    axes.rotation = standard_axes(x, b.orient.kind == OrientKind::roll ? b.orient.roll : 0);
    return axes;
  }
  Vec3 toward;
  std::string what;
  if (b.orient.kind == OrientKind::node) {
    toward = minus(m.nodes[b.orient.node].xyz, n1.xyz);
    what = "node " + in_quotes(m.nodes[b.orient.node].name);
  } else if (b.orient.kind == OrientKind::point) {
    toward = minus(b.orient.v, n1.xyz);
    what = "a point";
  } else {
    toward = b.orient.v;
    what = "a vector";
  }
  // The part of `toward` square to the bar is local z.
  const Vec3 normal = minus(toward, scaled(x, dot(toward, x)));
  const double size = std::sqrt(dot(normal, normal));
  if (!(size > 1e-9 * std::sqrt(dot(toward, toward))) || size == 0)
    refuse_at(m.file, b.orient.at, "an orientation off the axis of bar " + std::to_string(b.number),
              what + (b.orient.kind == OrientKind::vector ? " along it" : " on its line"));
  const Vec3 z = scaled(normal, 1 / size);
  axes.rotation = rows(x, cross(z, x), z);
  return axes;
}

std::string near_vertical_note(const Model& m, const std::vector<BarAxes>& axes) {
  int count = 0;
  std::string first;
  for (std::size_t i = 0; i < m.bars.size(); ++i) {
    const OrientKind kind = m.bars[i].orient.kind;
    const std::array<double, 9>& r = axes[i].rotation;
    if ((kind != OrientKind::standard && kind != OrientKind::roll) || !(std::fabs(r[2]) < 1) ||
        !(1 - std::fabs(r[2]) < 1e-9))
      continue;
    if (count++ > 0) continue;
    // The vertical form's y is +Y; the inclined form's y0 is square to the
    // direction the bar leans to.
    const double den = std::sqrt(r[0] * r[0] + r[1] * r[1]);
    const double turn = std::acos(std::clamp(r[0] / den, -1.0, 1.0)) * 180 / PI;
    first = "bar " + std::to_string(m.bars[i].number) + " is " + shown(std::atan2(den, std::fabs(r[2])), 2) +
            " rad off vertical: without orient its local y and z are an inclined bar's, turned " + shown(turn, 3) +
            " degrees about it from a vertical bar's";
  }
  if (count > 1) first += " (and so are " + std::to_string(count - 1) + " more bars)";
  return first;
}

std::array<double, 9> axis_angles(const std::array<double, 9>& rotation) {
  // Right angles come out as 90, as an engineer writes them.
  std::array<double, 9> angles{};
  for (int k = 0; k < 9; ++k) angles[k] = std::acos(std::clamp(rotation[k], -1.0, 1.0)) * 180 / PI;
  return angles;
}

Vec3 orientation_point(const Vec3& p1, const BarAxes& axes) {
  Vec3 p3;
  for (int k = 0; k < 3; ++k) p3[k] = p1[k] + axes.length * axes.rotation[6 + k];
  return p3;
}

}  // namespace framemodel
