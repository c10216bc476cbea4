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

namespace frameplot {

using namespace geometry;

namespace {

constexpr int CURVE_PIECES = 12;  // straight pieces a label sees of a curve

Obstacles OBSTACLES;  // large; one picture at a time

int end_node(const Plot& P, int L, int I) { return P.END_NODE[2 * (I - 1) + L - 1]; }

// Screen directions of the bars at node J, as unit vectors from it.
int bars_at(const Plot& P, const Canvas& canvas, int J, std::array<Screen, 64>& dirs) {
  int n = 0;
  for (int I = 1; I <= P.BARS.NBARS && n < static_cast<int>(dirs.size()); ++I) {
    for (int L = 1; L <= 2; ++L) {
      if (end_node(P, L, I) != J) continue;
      const Screen a = canvas.at(P.POS[J - 1]);
      const Screen b = canvas.at(P.POS[end_node(P, 3 - L, I) - 1]);
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      if (len > 1e-9) dirs[n++] = {(b.x - a.x) / len, (b.y - a.y) / len};
    }
  }
  return n;
}

void draw_legend(const Plot& P, const Canvas& canvas) {
  put_axes(canvas);
  const double lx = 120;
  double ly = canvas.legend_top + 14;
  put("<line class=\"legend-key\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" "
      "stroke=\"#9e9e9e\" stroke-width=\"2\"/>",
      lx, ly - 4, lx + 30, ly - 4);
  put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">undeformed: %d %s, %d "
      "nodes; %s</text>",
      lx + 40, ly, P.BARS.NBARS, P.BARS.NBARS == 1 ? "bar" : "bars", P.NNODES,
      view_text(P.VIEW));
  ly += 20;
  put("<line class=\"legend-key\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" "
      "stroke=\"#d1401f\" stroke-width=\"2\"/>",
      lx, ly - 4, lx + 30, ly - 4);
  if (P.REPORT.PRESENT)
    put("<text id=\"scale\" class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">deformed: "
        "translations x %.6g, elastic curves from the end rotations</text>",
        lx + 40, ly, P.DEF.SCALE);
  else
    put("<text id=\"scale\" class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">deformed: "
        "translations x %.6g, chords (no KARK00.RES to bend the bars)</text>",
        lx + 40, ly, P.DEF.SCALE);
  ly += 20;
  if (P.DEF.NODE > 0)
    put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">largest translation "
        "%.4g cm, at node %d</text>",
        lx + 40, ly, P.DEF.LARGEST, P.DEF.NODE);
  else
    put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">all translations are "
        "zero</text>",
        lx + 40, ly);
  ly += 26;
  double kx = lx + 8;
  for (SupportKind kind :
       {SupportKind::fixed, SupportKind::pinned, SupportKind::roller, SupportKind::partial}) {
    put_support_key(kx, ly - 4, kind);
    put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">%s</text>", kx + 20, ly,
        support_name(kind));
    kx += 92;
  }
  ly += 24;
  put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\" fill=\"#1f4fa0\" "
      "font-style=\"italic\">bar numbers in blue, node numbers in black</text>",
      lx + 40, ly);
  ly += 20;
  put_solver_warning(P.REPORT, lx + 40, ly);
}

}  // namespace

void write_frame_svg(const Plot& P) {
  const int NBARS = P.BARS.NBARS, NNODES = P.NNODES;
  Bounds bounds;
  for (int J = 1; J <= NNODES; ++J) {
    bounds.add(P.VIEW, P.POS[J - 1]);
    bounds.add(P.VIEW, P.DEFPOS[J - 1]);
  }
  for (int I = 1; I <= NBARS; ++I)
    for (const Point& c : P.CURVES[I - 1]) bounds.add(P.VIEW, c);
  // Room for the title and for the longest line of the legend.
  const double title = P.REPORT.PRESENT ? 1.1 * text_width(title_chars(P.REPORT.TITLE), 15) : 0;
  const Canvas canvas = fit_canvas(P.VIEW, bounds, 720, P.REPORT.ERRPAR != 0 ? 7 : 6,
                                   std::max(title + 40, 160 + text_width(P.REPORT.ERRPAR != 0 ? 96 : 72, 13)));

  svg_begin(package::FRAME_PICTURE, canvas);
  if (P.REPORT.PRESENT) put_title(canvas, P.REPORT.TITLE);

  Obstacles& O = OBSTACLES;
  O.NSEG = O.NBOX = 0;
  O.SEARCH = NBARS <= LABEL_SEARCH_BARS;
  O.AREA = {2, 34, canvas.width - 2, canvas.frame_bottom + 30};

  put("<g class=\"bars\" stroke=\"#9e9e9e\" stroke-width=\"2\" stroke-linecap=\"round\">");
  for (int I = 1; I <= NBARS; ++I) {
    const Screen a = canvas.at(P.POS[end_node(P, 1, I) - 1]);
    const Screen b = canvas.at(P.POS[end_node(P, 2, I) - 1]);
    put("<line class=\"bar\" data-bar=\"%d\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>", I,
        a.x, a.y, b.x, b.y);
    add_segment(O, a, b, false);
  }
  put("</g>");

  put("<g class=\"curves\" fill=\"none\" stroke=\"#d1401f\" stroke-width=\"2\" "
      "stroke-linecap=\"round\">");
  for (int I = 1; I <= NBARS; ++I) {
    const std::array<Point, 4>& c = P.CURVES[I - 1];
    const Screen s0 = canvas.at(c[0]), s1 = canvas.at(c[1]), s2 = canvas.at(c[2]),
                 s3 = canvas.at(c[3]);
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
  put("</g>");

  std::array<Screen, 64> dirs{};
  for (int J = 1; J <= NNODES; ++J) {
    const Support& s = P.SUPPORTS[J - 1];
    if (s.KIND == SupportKind::none) continue;
    const int n = bars_at(P, canvas, J, dirs);
    add_box(O, put_support(canvas, J, canvas.at(P.POS[J - 1]), s,
                           std::span<const Screen>(dirs.data(), static_cast<std::size_t>(n))));
  }

  put("<g class=\"nodes\">");
  for (int J = 1; J <= NNODES; ++J) {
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

  put("<g class=\"node-numbers\" font-size=\"13\" font-weight=\"bold\" text-anchor=\"middle\" "
      "stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\">");
  for (int J = 1; J <= NNODES; ++J) {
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

  put_bar_numbers(P, canvas, O);

  draw_legend(P, canvas);
  svg_end();
}

}  // namespace frameplot
