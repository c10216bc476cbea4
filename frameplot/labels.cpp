//===- labels.cpp - Placing labels clear of bars and of each other -------===//
//
// Each label tries a fixed list of places, nearest first, and takes the
// first whose box covers no obstacle; the list and its order depend only on
// the picture, so the same frame always gets the same labels. A place that
// only crosses soft obstacles (curves, diagrams) is taken when no place is
// clear of everything; a label finds no free place only in a crowd, and then
// takes its first place.
//
//===----------------------------------------------------------------------===//
#include "picture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace frameplot {

namespace {

bool boxes_meet(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool inside(const Box& inner, const Box& outer) {
  return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 &&
         inner.y1 <= outer.y1;
}

// Liang-Barsky: does the segment from a to b cross the box?
bool segment_meets(Screen a, Screen b, const Box& box) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
  for (int k = 0; k < 4; ++k) {
    if (std::fabs(p[k]) < 1e-12) {  // parallel to this edge
      if (q[k] < 0.0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0.0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

bool box_free(const Obstacles& O, const Box& box, bool mind_soft) {
  if (!inside(box, O.AREA)) return false;
  for (int k = 0; k < O.NBOX; ++k)
    if (boxes_meet(box, O.BOX[k])) return false;
  for (int k = 0; k < O.NSEG; ++k) {
    if (O.SOFT[k] && !mind_soft) continue;
    if (segment_meets(O.SEG[2 * k], O.SEG[2 * k + 1], box)) return false;
  }
  return true;
}

// The label of `chars` characters whose box is centred `reach` beyond `from`
// along the unit vector d: its baseline point.
Screen beyond(Screen from, Screen d, double reach, int chars, double font) {
  const Box b = text_box({0, 0}, chars, font);
  const double half_w = (b.x1 - b.x0) / 2, half_h = (b.y1 - b.y0) / 2;
  const double extent = std::fabs(d.x) * half_w + std::fabs(d.y) * half_h;
  const double cx = from.x + d.x * (reach + extent), cy = from.y + d.y * (reach + extent);
  return {cx, cy - (b.y0 + b.y1) / 2};
}

Screen direction(double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  return {std::cos(a), -std::sin(a)};
}

// Tries the places in order, the first clear of everything, then the first
// clear of hard obstacles; takes the first place when none is.
template <class PlaceAt>
Screen choose(Obstacles& O, int count, int chars, double font, PlaceAt place_at) {
  int chosen = 0;
  if (O.SEARCH) {
    bool found = false;
    for (int pass = 0; pass < 2 && !found; ++pass) {
      for (int k = 0; k < count && !found; ++k) {
        if (box_free(O, text_box(place_at(k), chars, font), pass == 0)) {
          chosen = k;
          found = true;
        }
      }
    }
  }
  const Screen at = place_at(chosen);
  add_box(O, text_box(at, chars, font));
  return at;
}

}  // namespace

void start_obstacles(Obstacles& O, const Plot& P, const Canvas& canvas) {
  O.NSEG = O.NBOX = 0;
  O.SEARCH = P.BARS.NBARS <= LABELLED_BARS;
  O.AREA = {2, 34, canvas.width - 2, canvas.frame_bottom + 30};
}

void add_segment(Obstacles& O, Screen a, Screen b, bool soft) {
  if (O.NSEG >= MAX_SEGMENTS) return;
  O.SEG[2 * O.NSEG] = a;
  O.SEG[2 * O.NSEG + 1] = b;
  O.SOFT[O.NSEG] = soft;
  ++O.NSEG;
}

void add_box(Obstacles& O, const Box& box) {
  if (O.NBOX < MAX_BOXES) O.BOX[O.NBOX++] = box;
}

Box text_box(Screen at, int chars, double font) {
  const double w = 0.72 * font * chars + 2.0;
  return {at.x - w / 2, at.y - 0.8 * font, at.x + w / 2, at.y + 0.15 * font};
}

Screen place_node_label(Obstacles& O, Screen node, std::span<const Screen> away, int chars,
                        double font) {
  // Sixteen directions, the widest gap between the node's bars first.
  constexpr int NDIR = 16;
  std::array<Screen, NDIR> dirs{};
  std::array<double, NDIR> gap{};
  for (int k = 0; k < NDIR; ++k) {
    dirs[k] = direction(45.0 + 22.5 * k);
    double nearest = 2.0;
    for (const Screen& a : away) nearest = std::min(nearest, 1.0 - (dirs[k].x * a.x + dirs[k].y * a.y));
    gap[k] = nearest;
  }
  std::array<int, NDIR> order{};
  for (int k = 0; k < NDIR; ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return gap[a] > gap[b]; });
  constexpr double REACH[] = {4.0, 10.0, 18.0, 28.0};
  constexpr int NREACH = sizeof REACH / sizeof REACH[0];
  return choose(O, NDIR * NREACH, chars, font, [&](int k) {
    return beyond(node, dirs[order[k % NDIR]], REACH[k / NDIR], chars, font);
  });
}

Screen place_bar_label(Obstacles& O, Screen a, Screen b, int chars, double font) {
  double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  if (length > 1e-9) {
    dx /= length;
    dy /= length;
  } else {
    dx = 1.0;
    dy = 0.0;
  }
  const Screen side{dy, -dx};  // left of the bar's way on the screen
  constexpr double ALONG[] = {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8};
  constexpr double REACH[] = {3.0, 10.0};
  constexpr int NALONG = sizeof ALONG / sizeof ALONG[0];
  return choose(O, 2 * NALONG * 2, chars, font, [&](int k) {
    const double t = ALONG[(k / 2) % NALONG];
    const double sign = k % 2 == 0 ? 1.0 : -1.0;
    const Screen mid{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    return beyond(mid, {sign * side.x, sign * side.y}, REACH[k / (2 * NALONG)], chars, font);
  });
}

Screen place_end_label(Obstacles& O, Screen tip, Screen outward, int chars, double font) {
  double length = std::hypot(outward.x, outward.y);
  Screen d = length > 1e-9 ? Screen{outward.x / length, outward.y / length} : Screen{0.0, -1.0};
  constexpr double TURN[] = {0, 30, -30, 60, -60, 90, -90, 120, -120, 150, -150, 180};
  constexpr double REACH[] = {3.0, 10.0, 20.0, 32.0, 48.0};
  constexpr int NTURN = sizeof TURN / sizeof TURN[0];
  constexpr int NREACH = sizeof REACH / sizeof REACH[0];
  return choose(O, NTURN * NREACH, chars, font, [&](int k) {
    const double a = TURN[k % NTURN] * std::numbers::pi / 180.0;
    const Screen r{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
    return beyond(tip, r, REACH[k / NTURN], chars, font);
  });
}

void put_bar_numbers(const Plot& P, const Canvas& canvas, Obstacles& O) {
  put("<g class=\"bar-numbers\" font-size=\"12\" font-style=\"italic\" fill=\"#1f4fa0\" "
      "text-anchor=\"middle\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\">");
  for (int I = 1; I <= P.BARS.NBARS; ++I) {
    char text[12];
    const int chars = std::snprintf(text, sizeof text, "%d", I);
    const Screen at = place_bar_label(O, canvas.at(P.POS[P.END_NODE[2 * I - 2] - 1]),
                                      canvas.at(P.POS[P.END_NODE[2 * I - 1] - 1]), chars, 12);
    put("<text class=\"label bar-number\" data-bar=\"%d\" x=\"%.2f\" y=\"%.2f\">%s</text>", I,
        at.x, at.y, text);
  }
  put("</g>");
}

}  // namespace frameplot
