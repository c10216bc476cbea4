//===- draw_svg.cpp - FRAME.SVG: the frame and its deformed shape --------===//
//
// Isometric view of the global axes, Z up: a point (X, Y, Z) is drawn at
//   u = (X - Y) cos 30,  v = Z - (X + Y) sin 30,
// scaled to fit the picture. Each shape is one group of <line> elements, one
// per bar in bar order, so the file can be checked as well as looked at.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

#include "textio.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// Also the 0.5 used beside it below stands for sin 30, so the two belong together: changing the
// viewing angle means changing both, here, in fit_view and in the triad.
constexpr double COS30 = 0.86602540378443865;
constexpr double MAX_DRAW_W = 720.0;  // pixels for the frame itself
constexpr double MAX_DRAW_H = 480.0;
constexpr double MIN_WIDTH = 560.0;   // room for the legend
constexpr double SIDE = 60.0;         // margins around the frame
constexpr double TOP = 50.0;
constexpr double LEGEND = 110.0;      // band under the frame: triad and legend

// One record of the picture; records end with CR LF like every file here.
[[gnu::format(printf, 1, 2)]] void put(const char* format, ...) {
  // The buffer keeps room for the line end. vsnprintf gets 510 bytes and so stores at most 509
  // characters and a terminator; a longer record is cut there, and CR and LF then go to elements
  // 509 and 510 at the latest.
  std::array<char, 512> line{};
  std::va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line.data(), line.size() - 2, format, args);
  va_end(args);
  std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(n), line.size() - 3);
  // CR overwrites the terminator, since the record is written by its length and not as a C string.
  line[size++] = '\r';
  line[size++] = '\n';
  textio::write_bytes(SVG_UNIT, line.data(), size);
}

struct Screen {
  double x, y;
};

// Maps global points to pixels. The defaults give a scale of 1, which stays in force when every
// node projects to one point.
struct View {
  double umin = 0, vmax = 0, s = 1, x0 = 0, width = 0, height = 0;
  Screen at(const Point& p) const {
    const double u = (p[0] - p[1]) * COS30;
    const double v = p[2] - (p[0] + p[1]) * 0.5;
    // Screen y grows downwards, so v is measured down from vmax: the highest point lands at TOP
    // and the leftmost at x0.
    return {x0 + (u - umin) * s, TOP + (vmax - v) * s};
  }
};

// Both shapes are measured together, so they share one scale and origin and neither runs off the
// picture. With extents du = 360 and dv = 480 the scale is min(720/360, 480/480) = 1, the width is
// 480 raised to 560, x0 is 100 and the height is 50 + 480 + 40 + 110 = 680.
View fit_view(const NodePoints& POS, const NodePoints& DEFPOS, int NNODES) {
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  for (int J = 1; J <= NNODES; ++J) {
    for (const NodePoints* set : {&POS, &DEFPOS}) {
      const Point& p = (*set)[J - 1];
      const double u = (p[0] - p[1]) * COS30;
      const double v = p[2] - (p[0] + p[1]) * 0.5;
      // The first point seeds the limits; starting from zero would pull the origin into the
      // extents even when no node is near it.
      const bool first = J == 1 && set == &POS;
      umin = first ? u : std::min(umin, u);
      umax = first ? u : std::max(umax, u);
      vmin = first ? v : std::min(vmin, v);
      vmax = first ? v : std::max(vmax, v);
    }
  }
  const double du = umax - umin, dv = vmax - vmin;
  View view;
  view.umin = umin;
  view.vmax = vmax;
  // A frame seen edge on, or a single point, has a zero extent, which must not be divided by; the
  // other extent then sets the scale alone.
  if (du > 0 && dv > 0)
    view.s = std::min(MAX_DRAW_W / du, MAX_DRAW_H / dv);
  else if (du > 0)
    view.s = MAX_DRAW_W / du;
  else if (dv > 0)
    view.s = MAX_DRAW_H / dv;
  view.width = std::max(du * view.s + 2 * SIDE, MIN_WIDTH);
  // Half of what the frame leaves free, so a narrow frame stays centred when the width is raised
  // to MIN_WIDTH.
  view.x0 = (view.width - du * view.s) / 2;
  // The 40 pixels keep the support symbols, which reach 12 below their node, out of the legend
  // band.
  view.height = TOP + dv * view.s + 40.0 + LEGEND;
  return view;
}

// Needs end nodes in 1..NNODES, as P is filled only for those. Calling it with POS and then DEFPOS
// gives two groups whose lines correspond one to one.
void draw_bars(const char* id, const char* colour, const SideBars& BARS, const EndNodes& END_NODE,
               const NodePoints& P, const View& view) {
  put("<g id=\"%s\" stroke=\"%s\" stroke-width=\"2\" stroke-linecap=\"round\">", id, colour);
  for (int I = 1; I <= BARS.NBARS; ++I) {
    // END_NODE holds pairs of node numbers counted from 1: bar 3 has its ends at elements 4 and 5,
    // and the further -1 turns a node number into an index.
    const Screen a = view.at(P[END_NODE[2 * I - 2] - 1]);
    const Screen b = view.at(P[END_NODE[2 * I - 1] - 1]);
    put("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>", a.x, a.y, b.x, b.y);
  }
  put("</g>");
}

// The axis triad and the legend, in the band under the frame.
void draw_legend(const View& view, const Deformation& DEF, int NBARS, int NNODES) {
  // Measured up from the bottom edge, so the triad stays in the band whatever the frame's height.
  const double ox = 50, oy = view.height - 50, len = 30;
  put("<g id=\"axes\" stroke=\"black\" stroke-width=\"1.5\" marker-end=\"url(#arrow)\">");
  // The arms repeat the projection of the unit axes: X gives u = cos 30, v = -0.5, right and down;
  // Y mirrors it to the left; Z goes straight up. They must change with View::at.
  put("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>", ox, oy, ox + len * COS30, oy + len * 0.5);
  put("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>", ox, oy, ox - len * COS30, oy + len * 0.5);
  put("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>", ox, oy, ox, oy - len);
  put("</g>");
  put("<g font-size=\"12\" font-weight=\"bold\" text-anchor=\"middle\">");
  put("<text x=\"%.2f\" y=\"%.2f\">X</text>", ox + (len + 10) * COS30, oy + (len + 10) * 0.5 + 4);
  put("<text x=\"%.2f\" y=\"%.2f\">Y</text>", ox - (len + 10) * COS30, oy + (len + 10) * 0.5 + 4);
  put("<text x=\"%.2f\" y=\"%.2f\">Z</text>", ox, oy - len - 6);
  put("</g>");

  const double lx = 120, ly = view.height - 78;
  put("<g id=\"legend\" font-size=\"13\">");
  // The two samples repeat the colours passed to draw_bars; change them together.
  put("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#9e9e9e\" stroke-width=\"2\"/>",
      lx, ly - 4, lx + 30, ly - 4);
  put("<text x=\"%.2f\" y=\"%.2f\">undeformed: %d %s, %d nodes</text>", lx + 40, ly, NBARS,
      NBARS == 1 ? "bar" : "bars", NNODES);
  put("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#d1401f\" stroke-width=\"2\"/>",
      lx, ly + 16, lx + 30, ly + 16);
  put("<text id=\"scale\" x=\"%.2f\" y=\"%.2f\">deformed: translations x %.6g</text>",
      lx + 40, ly + 20, DEF.SCALE);
  // NODE is 0 when no node moves, and there is then no node to name.
  if (DEF.NODE > 0)
    put("<text x=\"%.2f\" y=\"%.2f\">largest translation %.4g cm, at node %d</text>", lx + 40,
        ly + 40, DEF.LARGEST, DEF.NODE);
  else
    put("<text x=\"%.2f\" y=\"%.2f\">all translations are zero</text>", lx + 40, ly + 40);
  put("<text x=\"%.2f\" y=\"%.2f\" fill=\"#1f4fa0\" font-style=\"italic\">bar numbers in blue, "
      "node numbers in black</text>",
      lx + 40, ly + 60);
  put("</g>");
}

}  // namespace

void write_frame_svg(const SideBars& BARS, const EndNodes& END_NODE, const int& NNODES,
                     const NodeNumbers& NODE_NUM_X, const NodeNumbers& NODE_NUM_Y,
                     const NodeNumbers& NODE_NUM_Z, const NodePoints& POS,
                     const NodePoints& DEFPOS, const Deformation& DEF) {
  // Must come before the first put, which writes to this unit.
  textio::open_binary_unit(SVG_UNIT, "FRAME.SVG");
  const View view = fit_view(POS, DEFPOS, NNODES);

  put("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>");
  // Sizes are rounded up so that no edge is cut, and the viewBox equals the size, which keeps one
  // drawing unit to one pixel.
  put("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
      "viewBox=\"0 0 %.0f %.0f\" font-family=\"sans-serif\">",
      std::ceil(view.width), std::ceil(view.height), std::ceil(view.width),
      std::ceil(view.height));
  put("<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"6\" "
      "markerHeight=\"6\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\"/></marker></defs>");
  // The background comes first because SVG paints in document order; for the same reason the bars
  // precede the nodes, and the numbers follow both.
  put("<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>");

  draw_bars("undeformed", "#9e9e9e", BARS, END_NODE, POS, view);
  draw_bars("deformed", "#d1401f", BARS, END_NODE, DEFPOS, view);

  // Supports: nodes whose three translations are all restrained.
  put("<g id=\"supports\" fill=\"none\" stroke=\"black\" stroke-width=\"1.2\">");
  for (int J = 1; J <= NNODES; ++J) {
    // A number of 0 marks a restrained translation, so one nonzero number is enough to skip the
    // node.
    if (NODE_NUM_X[J - 1] != 0 || NODE_NUM_Y[J - 1] != 0 || NODE_NUM_Z[J - 1] != 0) continue;
    const Screen p = view.at(POS[J - 1]);
    // A triangle with its tip on the undeformed node, 14 wide and 12 high.
    put("<path d=\"M%.2f,%.2f l-7,12 h14 z\"/>", p.x, p.y);
  }
  put("</g>");

  put("<g id=\"nodes\">");
  for (int J = 1; J <= NNODES; ++J) {
    const Screen p = view.at(POS[J - 1]);
    const Screen q = view.at(DEFPOS[J - 1]);
    put("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"3\" fill=\"#6e6e6e\"/>", p.x, p.y);
    put("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"2.5\" fill=\"#d1401f\"/>", q.x, q.y);
  }
  put("</g>");

  // With paint-order the white stroke goes under the glyphs, a halo that keeps numbers readable
  // across bars.
  put("<g id=\"node-numbers\" font-size=\"13\" font-weight=\"bold\" stroke=\"white\" "
      "stroke-width=\"3\" paint-order=\"stroke\">");
  for (int J = 1; J <= NNODES; ++J) {
    const Screen p = view.at(POS[J - 1]);
    put("<text x=\"%.2f\" y=\"%.2f\">%d</text>", p.x + 6, p.y - 6, J);
  }
  put("</g>");

  put("<g id=\"bar-numbers\" font-size=\"12\" font-style=\"italic\" fill=\"#1f4fa0\" "
      "text-anchor=\"middle\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\">");
  for (int I = 1; I <= BARS.NBARS; ++I) {
    const Screen a = view.at(POS[END_NODE[2 * I - 2] - 1]);
    const Screen b = view.at(POS[END_NODE[2 * I - 1] - 1]);
    // The midpoint of the undeformed bar; the 4 pixels lower the baseline so that the digits sit
    // about centred on it.
    put("<text x=\"%.2f\" y=\"%.2f\">%d</text>", (a.x + b.x) / 2, (a.y + b.y) / 2 + 4, I);
  }
  put("</g>");

  draw_legend(view, DEF, BARS.NBARS, NNODES);
  put("</svg>");
}
