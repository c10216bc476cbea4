//===- draw_moments.cpp - MOMENTS.SVG: bending moments and axial forces --===//
//
// The report gives each bar's end forces in its local axes: what the nodes
// exert on the bar. Cut the bar at s (0 at its first end, 1 at its second):
// the moment that the far part exerts on the near part is
//
//   My(s) = (1-s) (-F5) + s F11,   Mz(s) = (1-s) (-F6) + s F12,
//
// linear, as it is for loads at the nodes only. A positive My stretches the
// fibres on the +z side, a positive Mz those on the -y side, so the
// ordinates are drawn along +z My and -y Mz: on the tension side. The axial
// force N = F7 = -F1 is positive in tension.
//
// The local y and z axes come from the nine angles that the report echoes,
// squared up against the bar as drawn. A diagram seen edge on (a plane
// frame's moments out of its plane) is not drawn.
//
//===----------------------------------------------------------------------===//
#include "picture.hpp"

#include "geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>

namespace frameplot {

using namespace geometry;

namespace {

Obstacles OBSTACLES;  // large; one picture at a time

// One bar's diagram about one local axis.
struct Diagram {
  bool drawn = false;
  Vec ordinate{};   // unit vector of a positive moment's ordinate
  double m0 = 0, m1 = 0;  // the moment at the first and at the second end
};

struct BarMoments {
  Diagram about[2];  // about local y, about local z
  double N = 0;      // axial force, tension positive
};

std::array<BarMoments, MAX_BARS> MOMENTS;

// The values written so far: a value that two bars share at a node is
// written once.
struct Written {
  Screen tip;
  std::array<char, 24> text;
};
std::array<Written, 2 * MAX_BARS> WRITTEN;

int end_node(const Plot& P, int L, int I) { return P.END_NODE[2 * (I - 1) + L - 1]; }

Vec axis_of(const Report& R, int I, int row) {
  Vec v{};
  for (int K = 0; K < 3; ++K)
    v[K] = std::cos(static_cast<double>(R.ANGLE[9 * (I - 1) + 3 * row + K]) * std::numbers::pi / 180.0);
  return v;
}

// The moments of every bar, and the largest of them.
double work_out_moments(const Plot& P) {
  double largest = 0.0;
  for (int I = 1; I <= P.BARS.NBARS; ++I) {
    BarMoments& b = MOMENTS[I - 1];
    b = BarMoments{};
    const float* F = P.REPORT.FORCE.data() + 12 * (I - 1);
    b.N = 0.5 * (static_cast<double>(F[6]) - static_cast<double>(F[0]));
    b.about[0].m0 = -static_cast<double>(F[4]);
    b.about[0].m1 = F[10];
    b.about[1].m0 = -static_cast<double>(F[5]);
    b.about[1].m1 = F[11];
    for (const Diagram& d : b.about) largest = std::max({largest, std::fabs(d.m0), std::fabs(d.m1)});

    const Vec x = unit(sub(P.POS[end_node(P, 2, I) - 1], P.POS[end_node(P, 1, I) - 1]), 1e-9);
    const Vec y = unit(across(axis_of(P.REPORT, I, 1), x), 1e-3);
    const Vec z = unit(across(across(axis_of(P.REPORT, I, 2), x), y), 1e-3);
    if (norm(x) == 0.0 || norm(y) == 0.0 || norm(z) == 0.0) continue;  // no plane to draw in
    b.about[0].ordinate = z;
    b.about[1].ordinate = times(-1.0, y);
  }
  for (int I = 1; I <= P.BARS.NBARS; ++I) {
    for (Diagram& d : MOMENTS[I - 1].about) {
      const double edge_on = std::hypot(dot(P.VIEW.U, d.ordinate), dot(P.VIEW.V, d.ordinate));
      d.drawn = edge_on >= 0.2 && std::max(std::fabs(d.m0), std::fabs(d.m1)) > 1e-4 * largest;
    }
  }
  return largest;
}

double median_bar_length(const Plot& P) {
  std::array<double, MAX_BARS> lengths{};
  const int n = P.BARS.NBARS;
  for (int I = 1; I <= n; ++I)
    lengths[I - 1] = norm(sub(P.POS[end_node(P, 2, I) - 1], P.POS[end_node(P, 1, I) - 1]));
  std::nth_element(lengths.begin(), lengths.begin() + n / 2, lengths.begin() + n);
  return lengths[n / 2];
}

void put_key(double x, double y, const char* colour, double width, const char* text) {
  put("<line class=\"legend-key\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" "
      "stroke-width=\"%.1f\"/>",
      x, y - 4, x + 30, y - 4, colour, width);
  put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">%s</text>", x + 38, y, text);
}

constexpr const char* FILL[2] = {"#e8b04a", "#5fb97f"};
constexpr const char* EDGE[2] = {"#a86f0c", "#2b7a4b"};
constexpr const char* AXIS_NAME[2] = {"y", "z"};

}  // namespace

void write_moments_svg(const Plot& P) {
  const int NBARS = P.BARS.NBARS;
  const double largest = work_out_moments(P);
  // Ordinates in cm of the frame: moment / MS, the largest about a tenth of
  // the frame's size; but where the bars are short beside the frame (a
  // girder of many panels) no more than 0.4 of the median bar, so that the
  // diagrams of neighbouring bars stay apart.
  const double reach = std::min(0.1 * frame_size(P.POS, P.NNODES), 0.4 * median_bar_length(P));
  const double MS = largest > 0.0 && reach > 0.0 ? round_number(largest / reach) : 1.0;

  Bounds bounds;
  for (int J = 1; J <= P.NNODES; ++J) bounds.add(P.VIEW, P.POS[J - 1]);
  for (int I = 1; I <= NBARS; ++I) {
    for (const Diagram& d : MOMENTS[I - 1].about) {
      if (!d.drawn) continue;
      bounds.add(P.VIEW, add(P.POS[end_node(P, 1, I) - 1], times(d.m0 / MS, d.ordinate)));
      bounds.add(P.VIEW, add(P.POS[end_node(P, 2, I) - 1], times(d.m1 / MS, d.ordinate)));
    }
  }
  const double title = 1.1 * text_width(title_chars(P.REPORT.TITLE), 15);
  const Canvas canvas = fit_canvas(P.VIEW, bounds, 960, P.REPORT.ERRPAR != 0 ? 6 : 5,
                                   std::max(title + 40, 140 + text_width(P.REPORT.ERRPAR != 0 ? 96 : 80, 13)));

  svg_begin(package::MOMENTS_PICTURE, canvas);
  put_title(canvas, P.REPORT.TITLE);
  Obstacles& O = OBSTACLES;
  O.NSEG = O.NBOX = 0;
  O.SEARCH = NBARS <= LABEL_SEARCH_BARS;
  O.AREA = {2, 34, canvas.width - 2, canvas.frame_bottom + 30};

  // An axial force counts beside the largest end force of the frame; what
  // is left of the rounding of the report does not.
  double largest_force = 0.0;
  for (int I = 1; I <= NBARS; ++I)
    for (int K : {0, 1, 2, 6, 7, 8})
      largest_force = std::max(largest_force, std::fabs(static_cast<double>(P.REPORT.FORCE[12 * (I - 1) + K])));

  // Diagrams under the bars, so that every bar shows whole.
  for (int I = 1; I <= NBARS; ++I) {
    const Point& A = P.POS[end_node(P, 1, I) - 1];
    const Point& B = P.POS[end_node(P, 2, I) - 1];
    for (int k = 0; k < 2; ++k) {
      const Diagram& d = MOMENTS[I - 1].about[k];
      if (!d.drawn) continue;
      const Screen a = canvas.at(A), b = canvas.at(B);
      const Screen ta = canvas.at(add(A, times(d.m0 / MS, d.ordinate)));
      const Screen tb = canvas.at(add(B, times(d.m1 / MS, d.ordinate)));
      char path[200];
      if ((d.m0 > 0 && d.m1 < 0) || (d.m0 < 0 && d.m1 > 0)) {
        // Two triangles meeting where the moment is zero.
        const double t = d.m0 / (d.m0 - d.m1);
        const Screen z{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        std::snprintf(path, sizeof path,
                      "M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z", a.x,
                      a.y, ta.x, ta.y, z.x, z.y, z.x, z.y, tb.x, tb.y, b.x, b.y);
        add_segment(O, ta, z, true);
        add_segment(O, z, tb, true);
      } else {
        std::snprintf(path, sizeof path, "M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z", a.x, a.y,
                      ta.x, ta.y, tb.x, tb.y, b.x, b.y);
        add_segment(O, ta, tb, true);
      }
      add_segment(O, a, ta, true);
      add_segment(O, b, tb, true);
      put("<path class=\"moment about-%s\" data-bar=\"%d\" d=\"%s\" fill=\"%s\" "
          "fill-opacity=\"0.45\" stroke=\"%s\" stroke-width=\"1\"/>",
          AXIS_NAME[k], I, path, FILL[k], EDGE[k]);
    }
  }

  put("<g class=\"bars\" stroke-width=\"3\" stroke-linecap=\"round\">");
  for (int I = 1; I <= NBARS; ++I) {
    const Screen a = canvas.at(P.POS[end_node(P, 1, I) - 1]);
    const Screen b = canvas.at(P.POS[end_node(P, 2, I) - 1]);
    const double N = MOMENTS[I - 1].N;
    const bool carries = std::fabs(N) > 1e-3 * largest_force;
    const char* kind = !carries ? "" : N > 0 ? " tension" : " compression";
    const char* colour = !carries ? "#9e9e9e" : N > 0 ? "#2b6cb0" : "#c53030";
    put("<line class=\"bar%s\" data-bar=\"%d\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" "
        "stroke=\"%s\"/>",
        kind, I, a.x, a.y, b.x, b.y, colour);
    add_segment(O, a, b, false);
  }
  put("</g>");

  // The end values of each bar's larger diagram; values of no account left out.
  int nwritten = 0;
  put("<g class=\"moment-values\" font-size=\"10\" text-anchor=\"middle\" stroke=\"white\" "
      "stroke-width=\"3\" paint-order=\"stroke\">");
  for (int I = 1; I <= NBARS; ++I) {
    const BarMoments& b = MOMENTS[I - 1];
    int k = -1;
    double most = 0.0;
    for (int j = 0; j < 2; ++j) {
      const double m = std::max(std::fabs(b.about[j].m0), std::fabs(b.about[j].m1));
      if (b.about[j].drawn && m > most) {
        most = m;
        k = j;
      }
    }
    if (k < 0) continue;
    const Diagram& d = b.about[k];
    for (int L = 1; L <= 2; ++L) {
      const double m = L == 1 ? d.m0 : d.m1;
      if (std::fabs(m) < 0.02 * largest) continue;
      const Point& end = P.POS[end_node(P, L, I) - 1];
      const Screen tip = canvas.at(add(end, times(m / MS, d.ordinate)));
      const Screen out = canvas.along(times(m > 0 ? 1.0 : -1.0, d.ordinate));
      std::array<char, 24> text{};
      moment_text(m, text);
      bool again = false;
      for (int k = 0; k < nwritten && !again; ++k)
        again = WRITTEN[k].text == text && std::hypot(WRITTEN[k].tip.x - tip.x, WRITTEN[k].tip.y - tip.y) < 4.0;
      if (again) continue;
      WRITTEN[nwritten++] = {tip, text};
      const int chars = static_cast<int>(std::string_view(text.data()).size());
      const Screen at = place_end_label(O, tip, out, chars, 10);
      put("<text class=\"label moment-value\" data-bar=\"%d\" x=\"%.2f\" y=\"%.2f\" "
          "fill=\"%s\">%s</text>",
          I, at.x, at.y, EDGE[k], text.data());
    }
  }
  put("</g>");

  put_bar_numbers(P, canvas, O);

  // The legend.
  put_axes(canvas);
  const double lx = 120;
  double ly = canvas.legend_top + 14;
  if (largest > 0.0) {
    int at_bar = 0;
    for (int I = 1; I <= NBARS && at_bar == 0; ++I)
      for (const Diagram& d : MOMENTS[I - 1].about)
        if (std::fabs(d.m0) == largest || std::fabs(d.m1) == largest) at_bar = I;
    std::array<char, 24> text{};
    moment_text(largest, text);
    put("<text id=\"moment-scale\" class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">"
        "bending moments, kgf*cm, on the tension side: ordinate 1 cm = %.6g kgf*cm; largest %s, "
        "bar %d</text>",
        lx, ly, MS, text.data(), at_bar);
  } else {
    put("<text id=\"moment-scale\" class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">"
        "no bar carries a bending moment</text>",
        lx, ly);
  }
  ly += 22;
  put_key(lx, ly, FILL[0], 8, "about local y");
  put_key(lx + 190, ly, FILL[1], 8, "about local z");
  ly += 22;
  put_key(lx, ly, "#2b6cb0", 3, "tension");
  put_key(lx + 190, ly, "#c53030", 3, "compression");
  put_key(lx + 380, ly, "#9e9e9e", 3, "no axial force");
  ly += 22;
  put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">%s; values at the ends of "
      "each bar's larger diagram, signed as local My, Mz</text>",
      lx, ly, view_text(P.VIEW));
  ly += 20;
  put_solver_warning(P.REPORT, lx, ly);
  svg_end();
}

}  // namespace frameplot
