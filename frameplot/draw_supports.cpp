//===- draw_supports.cpp - Conventional support symbols ------------------===//
//
// Symbols are drawn in their own axes: depth along `a`, from the node into
// the ground, and lateral across it.
//
//   fixed    a hatched ground line through the node, across the bars
//   pinned   a triangle from the node to a hatched ground line
//   roller   the triangle on two rollers, its depth along the held
//            translation (or across the free one)
//   partial  an arc round the node for the held rotation, over the pinned
//            or roller base of whatever translations are held (none when
//            no translation is)
//
//===----------------------------------------------------------------------===//
#include "picture.hpp"

#include "geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace frameplot {

namespace {

constexpr double S = 13.0;  // symbol size, pixels

// A path under construction, and the extent of what it holds.
struct Path {
  std::string d;
  Box extent;
  bool empty = true;
  Screen p, a, b;  // node, depth and lateral unit vectors

  Screen at(double depth, double lateral) const {
    return {p.x + a.x * depth + b.x * lateral, p.y + a.y * depth + b.y * lateral};
  }
  void note(Screen q) {
    extent = empty ? Box{q.x, q.y, q.x, q.y}
                   : Box{std::min(extent.x0, q.x), std::min(extent.y0, q.y),
                         std::max(extent.x1, q.x), std::max(extent.y1, q.y)};
    empty = false;
  }
  void add(char command, double depth, double lateral) {
    const Screen q = at(depth, lateral);
    note(q);
    char piece[64];
    std::snprintf(piece, sizeof piece, "%c%.2f,%.2f ", command, q.x, q.y);
    d += piece;
  }
  // Back to the start of the subpath; a closepath takes no coordinates.
  void close() { d += "Z "; }
  void line(double d0, double l0, double d1, double l1) {
    add('M', d0, l0);
    add('L', d1, l1);
  }
  // A hatched ground line at `depth`, lateral -w..w.
  void ground(double depth, double w) {
    line(depth, -w, depth, w);
    for (double l = -w + 2; l <= w + 0.01; l += 4.5) line(depth, l, depth + 4.5, l - 4.5);
  }
  void triangle(double depth, double w) {
    add('M', 0, 0);
    add('L', depth, -w);
    add('L', depth, w);
    close();
  }
};

double clearance(Screen d, std::span<const Screen> bars) {
  double nearest = 2.0;
  for (const Screen& s : bars) nearest = std::min(nearest, 1.0 - (d.x * s.x + d.y * s.y));
  return nearest;
}

// Where a base goes: down, unless a bar comes within 45 degrees of down;
// then the clearest of down, left, right and up.
Screen base_direction(std::span<const Screen> bars) {
  constexpr Screen FOUR[] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}};
  constexpr double COS45 = 0.70710678118654752;
  if (clearance(FOUR[0], bars) >= 1.0 - COS45) return FOUR[0];
  Screen best = FOUR[0];
  for (const Screen& d : FOUR)
    if (clearance(d, bars) > clearance(best, bars)) best = d;
  return best;
}

Screen unit2(Screen v) {
  const double n = std::hypot(v.x, v.y);
  return n > 1e-9 ? Screen{v.x / n, v.y / n} : Screen{};
}

// The depth direction of a roller: along its held translation, or across
// its free one, turned to the side of `base`.
Screen roller_direction(const Canvas& canvas, const Support& s, Screen base) {
  int held = 0, free = 0, held_axis = 0, free_axis = 0;
  for (int K = 0; K < 3; ++K) {
    if (!s.COUNTS[K]) continue;
    if (s.HELD[K]) {
      ++held;
      held_axis = K;
    } else {
      ++free;
      free_axis = K;
    }
  }
  Point e{};
  Screen a{};
  if (held == 1) {
    e[held_axis] = 1.0;
    a = unit2(canvas.along(e));
  } else if (free == 1) {
    e[free_axis] = 1.0;
    const Screen f = unit2(canvas.along(e));
    a = {-f.y, f.x};
  }
  if (std::hypot(a.x, a.y) < 0.5) return base;
  const double side = a.x * base.x + a.y * base.y;
  if (side < -1e-9 || (std::fabs(side) <= 1e-9 && (a.y < 0 || (a.y == 0 && a.x < 0))))
    a = {-a.x, -a.y};
  return a;
}

// The pieces of a symbol, drawn at node p with depth direction a. One path
// serves every symbol: the run may end while it is written, and then
// nothing of it must be left to free.
const Path& symbol(Screen p, Screen a, SupportKind kind, bool rollers) {
  static Path path;
  path.d.clear();
  path.extent = Box{};
  path.empty = true;
  path.p = p;
  path.a = a;
  path.b = {-a.y, a.x};
  switch (kind) {
    case SupportKind::fixed:
      path.ground(0, S);
      break;
    case SupportKind::pinned:
      path.triangle(S, 0.7 * S);
      path.ground(S, S);
      break;
    case SupportKind::roller:
      path.triangle(0.8 * S, 0.6 * S);
      path.ground(0.8 * S + 6.5, S);
      break;
    case SupportKind::partial:
      if (rollers) {
        path.triangle(0.8 * S, 0.6 * S);
        path.ground(0.8 * S + 6.5, S);
      } else {
        path.triangle(S, 0.7 * S);
        path.ground(S, S);
      }
      break;
    case SupportKind::none:
      break;
  }
  return path;
}

void put_symbol(const Path& path, SupportKind kind, bool rollers, Screen p, Screen a) {
  if (!path.empty) put("<path class=\"symbol\" d=\"%s\"/>", path.d.c_str());
  const Screen b{-a.y, a.x};
  if (kind == SupportKind::roller || (kind == SupportKind::partial && rollers)) {
    for (double l : {-0.35 * S, 0.35 * S}) {
      const double depth = 0.8 * S + 3.2;
      put("<circle class=\"symbol\" cx=\"%.2f\" cy=\"%.2f\" r=\"3\"/>",
          p.x + a.x * depth + b.x * l, p.y + a.y * depth + b.y * l);
    }
  }
  if (kind == SupportKind::partial) {
    // Three quarters of a circle round the node, open towards the base.
    const double r = 8.0, open = std::atan2(a.y, a.x);
    const double from = open + std::numbers::pi / 4, to = open + 7 * std::numbers::pi / 4;
    put("<path class=\"symbol\" d=\"M%.2f,%.2f A%.0f,%.0f 0 1,1 %.2f,%.2f\"/>",
        p.x + r * std::cos(from), p.y + r * std::sin(from), r, r, p.x + r * std::cos(to),
        p.y + r * std::sin(to));
  }
}

// A roller whose held translations all point at the viewer.
bool held_across_only(const Canvas& canvas, const Support& s) {
  if (s.KIND != SupportKind::roller) return false;
  for (int K = 0; K < 3; ++K) {
    if (!s.HELD[K]) continue;
    Point e{};
    e[K] = 1.0;
    const Screen v = canvas.along(e);
    if (std::hypot(v.x, v.y) >= 0.2 * canvas.s) return false;
  }
  return true;
}

}  // namespace

const char* support_name(SupportKind kind) {
  switch (kind) {
    case SupportKind::fixed: return "fixed";
    case SupportKind::pinned: return "pinned";
    case SupportKind::roller: return "roller";
    case SupportKind::partial: return "partial";
    case SupportKind::none: break;
  }
  return "none";
}

Box put_support(const Canvas& canvas, int J, Screen node, const Support& support,
                std::span<const Screen> bars) {
  const Screen base = base_direction(bars);
  int translations_held = 0, translations = 0;
  for (int K = 0; K < 3; ++K) {
    translations += support.COUNTS[K] ? 1 : 0;
    translations_held += support.HELD[K] ? 1 : 0;
  }
  // A partial support whose translations are not all held stands on rollers.
  const bool rollers = translations_held < translations;
  Screen a = base;
  if (support.KIND == SupportKind::fixed) {
    Screen sum{};
    for (const Screen& s : bars) sum = {sum.x - s.x, sum.y - s.y};
    a = std::hypot(sum.x, sum.y) > 0.3 ? unit2(sum) : base;
  } else if (support.KIND == SupportKind::roller || rollers) {
    a = roller_direction(canvas, support, base);
  }
  put("<g class=\"support %s\" data-node=\"%d\" fill=\"none\" stroke=\"black\" "
      "stroke-width=\"1.3\">",
      support_name(support.KIND), J);
  if (held_across_only(canvas, support)) {
    // Held only across the picture (a plane frame braced out of its plane):
    // a circle with a cross.
    const double r = 5.5, k = r * 0.7071;
    put("<circle class=\"symbol\" cx=\"%.2f\" cy=\"%.2f\" r=\"%.1f\"/>", node.x, node.y, r);
    put("<path class=\"symbol\" d=\"M%.2f,%.2f L%.2f,%.2f M%.2f,%.2f L%.2f,%.2f\"/>",
        node.x - k, node.y - k, node.x + k, node.y + k, node.x - k, node.y + k, node.x + k,
        node.y - k);
    put("</g>");
    return {node.x - 9, node.y - 9, node.x + 9, node.y + 9};
  }
  // A rotation held with every translation free has no base: the arc alone.
  const Path& path = translations_held == 0 ? symbol(node, a, SupportKind::none, false)
                                            : symbol(node, a, support.KIND, rollers);
  put_symbol(path, translations_held == 0 ? SupportKind::partial : support.KIND,
             translations_held > 0 && rollers, node, a);
  put("</g>");
  Box extent = path.empty ? Box{node.x, node.y, node.x, node.y} : path.extent;
  extent.x0 = std::min(extent.x0, node.x - 9);
  extent.y0 = std::min(extent.y0, node.y - 9);
  extent.x1 = std::max(extent.x1, node.x + 9);
  extent.y1 = std::max(extent.y1, node.y + 9);
  return extent;
}

void put_support_key(double x, double y, SupportKind kind) {
  const Screen p{x, y - 7};
  const Screen a{0, 1};
  const Path& path = symbol(p, a, kind, false);
  put("<g class=\"legend-key\" fill=\"none\" stroke=\"black\" stroke-width=\"1.1\">");
  put_symbol(path, kind, false, p, a);
  put("</g>");
}

}  // namespace frameplot
