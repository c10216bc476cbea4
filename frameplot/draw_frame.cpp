//===- draw_frame.cpp - FRAME.SVG: the frame and its elastic curves ------===//
//
// Drawn in this order, so that what matters most lies on top: the bars in
// grey, each bar's deflected shape as one path (a cubic Bezier from the
// report, a chord without it), the supports, the nodes, then node and bar
// numbers placed clear of the bars, and the legend under the frame.
//
//===----------------------------------------------------------------------===//
#include "picture.hpp"

#include "geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace frameplot {

using namespace geometry;

namespace {

// Writes FRAME.SVG in one pass over a finished Plot: measure, fit the canvas, draw, then place the
// numbers. Each shape is recorded in OBSTACLES as it is drawn, so shapes must come before the
// labels that have to avoid them. bars_at gives supports and node numbers the directions in which
// bars leave a node. Bars and nodes are numbered from 1, their arrays from 0.
constexpr int CURVE_PIECES = 12;  // straight pieces a label sees of a curve

Obstacles OBSTACLES;  // large; one picture at a time

// END_NODE holds two entries a bar, first end then second: for I = 3, L = 2 the index is 2 * 2 + 2
// - 1 = 5.
int end_node(const Plot& P, int L, int I) { return P.END_NODE[2 * (I - 1) + L - 1]; }

// Screen directions of the bars at node J, as unit vectors from it.
int bars_at(const Plot& P, const Canvas& canvas, int J, std::array<Screen, 64>& dirs) {
  int n = 0;
  // The limit is tested once a bar, which is enough: a bar adds one direction at most, since one
  // with both ends at J has no length. Bars beyond the 64th direction are left out.
  for (int I = 1; I <= P.BARS.NBARS && n < static_cast<int>(dirs.size()); ++I) {
    for (int L = 1; L <= 2; ++L) {
      if (end_node(P, L, I) != J) continue;
      const Screen a = canvas.at(P.POS[J - 1]);
      // 3 - L is the other end: 2 for 1, 1 for 2.
      const Screen b = canvas.at(P.POS[end_node(P, 3 - L, I) - 1]);
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      // A bar seen end on shrinks to a point on the screen; it has no direction, and dividing by
      // its length would spoil the unit vector.
      if (len > 1e-9) dirs[n++] = {(b.x - a.x) / len, (b.y - a.y) / len};
    }
  }
  return n;
}

void put_key_line(double x, double y, const char* colour) {
  put("<line class=\"legend-key\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" "
      "stroke=\"%s\" stroke-width=\"2\"/>",
      x, y - 4, x + 30, y - 4, colour);
}

// The lines on the two shapes and the largest translation.
double put_shape_keys(const Plot& P, double lx, double ly) {
  put_key_line(lx, ly, "#9e9e9e");
  put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">undeformed: %d %s, %d "
      "nodes; %s</text>",
      lx + 40, ly, P.BARS.NBARS, P.BARS.NBARS == 1 ? "bar" : "bars", P.NNODES, view_text(P.VIEW));
  ly += 20;
  put_key_line(lx, ly, "#d1401f");
  put("<text id=\"scale\" class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">deformed: "
      "translations x %.6g, %s</text>",
      lx + 40, ly, P.DEF.SCALE,
      !P.REPORT.PRESENT      ? "chords (no KARK00.RES to bend the bars)"
      : P.LOADS.LOADED_BARS > 0 ? "elastic curves from the end rotations and the member loads"
                                : "elastic curves from the end rotations");
  ly += 20;
  if (P.DEF.WITHIN_BAR > 0)
    put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">largest deflection "
        "%.4g cm, within bar %d</text>",
        lx + 40, ly, P.DEF.WITHIN, P.DEF.WITHIN_BAR);
  else if (P.DEF.NODE > 0)
    put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">largest translation "
        "%.4g cm, at node %d</text>",
        lx + 40, ly, P.DEF.LARGEST, P.DEF.NODE);
  else
    put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">all translations are "
        "zero</text>",
        lx + 40, ly);
  return ly + 26;
}

void draw_legend(const Plot& P, const Canvas& canvas, const Notes& notes) {
  put_axes(canvas);
  const double lx = 120;
  double ly = put_shape_keys(P, lx, canvas.legend_top + 14);
  double kx = lx + 8;
  for (SupportKind kind :
       {SupportKind::fixed, SupportKind::pinned, SupportKind::roller, SupportKind::partial}) {
    put_support_key(kx, ly - 4, kind);
    put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">%s</text>", kx + 20, ly,
        support_name(kind));
    kx += 92;
  }
  ly += 24;
  const bool bars = writes_bar_numbers(P), nodes = writes_node_numbers(P);
  if (bars || nodes) {
    put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\" fill=\"#1f4fa0\" "
        "font-style=\"italic\">%s</text>",
        lx + 40, ly,
        bars && nodes ? "bar numbers in blue, node numbers in black"
                      : bars ? "bar numbers in blue" : "node numbers in black");
    ly += 20;
  }
  put_notes(notes, lx + 40, ly);
}

// Bar I's elastic curve, one cubic Bezier (a chord without a report).
void draw_curve(const Plot& P, const Canvas& canvas, Obstacles& O, int I) {
  const std::array<Point, 4>& c = P.CURVES[I - 1];
  const Screen s0 = canvas.at(c[0]), s1 = canvas.at(c[1]), s2 = canvas.at(c[2]), s3 = canvas.at(c[3]);
  if (P.REPORT.PRESENT)
    put("<path class=\"deformed\" data-bar=\"%d\" d=\"M%.2f,%.2f C%.2f,%.2f %.2f,%.2f "
        "%.2f,%.2f\"/>",
        I, s0.x, s0.y, s1.x, s1.y, s2.x, s2.y, s3.x, s3.y);
  else
    put("<path class=\"deformed\" data-bar=\"%d\" d=\"M%.2f,%.2f L%.2f,%.2f\"/>", I, s0.x, s0.y,
        s3.x, s3.y);
  Screen from = s0;
  for (int k = 1; k <= CURVE_PIECES; ++k) {
    const Screen to = canvas.at(bezier(c, static_cast<double>(k) / CURVE_PIECES));
    add_segment(O, from, to, true);
    from = to;
  }
}

// Bar I's deflected axis under its member loads, through the places along it.
void draw_loaded_curve(const Plot& P, const Canvas& canvas, Obstacles& O, int I) {
  static std::string d;  // kept: the run may end while it is written
  d.clear();
  const std::vector<Point>& points = deflected_axis(P, I);
  Screen from{};
  for (std::size_t k = 0; k < points.size(); ++k) {
    const Screen at = canvas.at(points[k]);
    char piece[64];
    std::snprintf(piece, sizeof piece, "%s%c%.2f,%.2f", k == 0 ? "" : " ", k == 0 ? 'M' : 'L', at.x, at.y);
    d += piece;
    if (k > 0) add_segment(O, from, at, true);
    from = at;
  }
  put("<path class=\"deformed loaded\" data-bar=\"%d\" d=\"%s\"/>", I, d.c_str());
}

// The grey bars, and each bar's elastic curve.
void draw_bars_and_curves(const Plot& P, const Canvas& canvas, Obstacles& O) {
  put("<g class=\"bars\" stroke=\"#9e9e9e\" stroke-width=\"2\" stroke-linecap=\"round\">");
  for (int I = 1; I <= P.BARS.NBARS; ++I) {
    const Screen a = canvas.at(P.POS[end_node(P, 1, I) - 1]);
    const Screen b = canvas.at(P.POS[end_node(P, 2, I) - 1]);
    put("<line class=\"bar\" data-bar=\"%d\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>", I,
        a.x, a.y, b.x, b.y);
    add_segment(O, a, b, false);
  }
  put("</g>");
  put("<g class=\"curves\" fill=\"none\" stroke=\"#d1401f\" stroke-width=\"2\" "
      "stroke-linecap=\"round\">");
  for (int I = 1; I <= P.BARS.NBARS; ++I) {
    if (P.LOADS.ALONG[I - 1] != nullptr)
      draw_loaded_curve(P, canvas, O, I);
    else
      draw_curve(P, canvas, O, I);
  }
  put("</g>");
}

// The supports, and the nodes where they stand and where they moved to.
void draw_supports_and_nodes(const Plot& P, const Canvas& canvas, Obstacles& O) {
  std::array<Screen, 64> dirs{};
  for (int J = 1; J <= P.NNODES; ++J) {
    const Support& s = P.SUPPORTS[J - 1];
    if (s.KIND == SupportKind::none) continue;
    const int n = bars_at(P, canvas, J, dirs);
    add_box(O, put_support(canvas, J, canvas.at(P.POS[J - 1]), s,
                           std::span<const Screen>(dirs.data(), static_cast<std::size_t>(n))));
  }
  put("<g class=\"nodes\">");
  for (int J = 1; J <= P.NNODES; ++J) {
    const Screen p = canvas.at(P.POS[J - 1]);
    const Screen q = canvas.at(P.DEFPOS[J - 1]);
    put("<circle class=\"node\" data-node=\"%d\" cx=\"%.2f\" cy=\"%.2f\" r=\"3\" "
        "fill=\"#6e6e6e\"/>",
        J, p.x, p.y);
    put("<circle class=\"node displaced\" data-node=\"%d\" cx=\"%.2f\" cy=\"%.2f\" r=\"2.5\" "
        "fill=\"#d1401f\"/>",
        J, q.x, q.y);
    add_box(O, {p.x - 3.5, p.y - 3.5, p.x + 3.5, p.y + 3.5});
    add_box(O, {q.x - 3, q.y - 3, q.x + 3, q.y + 3});
  }
  put("</g>");
}

void draw_node_numbers(const Plot& P, const Canvas& canvas, Obstacles& O) {
  put("<g class=\"node-numbers\" font-size=\"13\" font-weight=\"bold\" text-anchor=\"middle\" "
      "stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\">");
  std::array<Screen, 64> dirs{};
  for (int J = 1; J <= P.NNODES; ++J) {
    int n = bars_at(P, canvas, J, dirs);
    if (P.SUPPORTS[J - 1].KIND != SupportKind::none && n < static_cast<int>(dirs.size()))
      dirs[n++] = {0, 1};  // the support usually hangs below
    char text[12];
    const int chars = std::snprintf(text, sizeof text, "%d", J);
    const Screen at = place_node_label(O, canvas.at(P.POS[J - 1]),
                                       std::span<const Screen>(dirs.data(), static_cast<std::size_t>(n)),
                                       chars, 13);
    put("<text class=\"label node-number\" data-node=\"%d\" x=\"%.2f\" y=\"%.2f\">%s</text>", J,
        at.x, at.y, text);
  }
  put("</g>");
}

// The canvas: everything drawn fits, with room for the title and the
// legend's longest line.
Canvas frame_canvas(const Plot& P, const Notes& notes) {
  Bounds bounds;
  for (int J = 1; J <= P.NNODES; ++J) {
    bounds.add(P.VIEW, P.POS[J - 1]);
    bounds.add(P.VIEW, P.DEFPOS[J - 1]);
  }
  for (int I = 1; I <= P.BARS.NBARS; ++I) {
    if (P.LOADS.ALONG[I - 1] != nullptr)
      for (const Point& p : deflected_axis(P, I)) bounds.add(P.VIEW, p);
    else
      for (const Point& c : P.CURVES[I - 1]) bounds.add(P.VIEW, c);
  }
  const double title = P.REPORT.PRESENT ? title_width(P.REPORT.TITLE) : 0;
  // The deformed shape's line is the longest, the longer with member loads.
  const double legend = 160 + std::max(text_width(P.LOADS.LOADED_BARS > 0 ? 90 : 72, 13), notes_width(notes));
  return fit_canvas(P.VIEW, bounds, 720, 6 + notes.count, std::max(title + 40, legend));
}

}  // namespace

void write_frame_svg(const Plot& P) {
  const Notes notes = legend_notes(P);
  const Canvas canvas = frame_canvas(P, notes);
  svg_begin(package::FRAME_PICTURE, canvas);
  if (P.REPORT.PRESENT) put_title(canvas, P.REPORT.TITLE);
  Obstacles& O = OBSTACLES;
  start_obstacles(O, P, canvas);
  draw_bars_and_curves(P, canvas, O);
  draw_supports_and_nodes(P, canvas, O);
  if (writes_node_numbers(P)) draw_node_numbers(P, canvas, O);
  if (writes_bar_numbers(P)) put_bar_numbers(P, canvas, O);
  draw_legend(P, canvas, notes);
  svg_end();
}

}  // namespace frameplot
