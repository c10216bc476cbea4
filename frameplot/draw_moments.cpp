//===- draw_moments.cpp - MOMENTS.SVG: bending moments and axial forces --===//
//
// Drawn in this order: each bar's diagrams (moments.hpp) under the bars, so
// that every bar shows whole; the bars coloured by axial force; the end
// values of each bar's larger diagram, signed as the bar's internal moment;
// the bar numbers; the legend with the scale and the sign of the values.
//
//===----------------------------------------------------------------------===//
#include "moments.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace frameplot {

using namespace geometry;

namespace {

Obstacles OBSTACLES;  // large; one picture at a time
FrameMoments MOMENTS;

// The values written so far: a value that two bars share at a node is
// written once.
struct Written {
  Screen tip;
  std::array<char, 24> text;
};
std::array<Written, 4 * MAX_BARS> WRITTEN;  // both ends and two within the span

constexpr const char* FILL[2] = {"#e8b04a", "#5fb97f"};
constexpr const char* EDGE[2] = {"#a86f0c", "#2b7a4b"};
constexpr const char* AXIS_NAME[2] = {"y", "z"};

// The sign of the values: the bar's internal moment against the end forces
// F1..F12 of the report (moments.hpp), and with member loads against the
// true end forces, the report's plus MODEL.JSON's fixed-end forces Q1..Q12.
constexpr std::string_view SIGNS =
    "signs: internal moments My = -F5, Mz = -F6 at end 1, My = F11, Mz = F12 at end 2 (KARK00.RES)";
constexpr std::string_view SIGNS_WITH_LOADS =
    "signs: internal moments My = -(F5+Q5), Mz = -(F6+Q6) at end 1, My = F11+Q11, Mz = F12+Q12 at end 2 "
    "(F: KARK00.RES, Q: fixed-end forces of MODEL.JSON)";

std::string_view signs(const Plot& P) { return P.LOADS.LOADED_BARS > 0 ? SIGNS_WITH_LOADS : SIGNS; }
// The longest the scale's line gets, with the largest numbers.
constexpr int SCALE_CHARS = 104;

int end_node(const Plot& P, int L, int I) { return P.END_NODE[2 * (I - 1) + L - 1]; }
const Point& end_at(const Plot& P, int L, int I) { return P.POS[end_node(P, L, I) - 1]; }

double median_bar_length(const Plot& P) {
  std::array<double, MAX_BARS> lengths{};
  const int n = P.BARS.NBARS;
  for (int I = 1; I <= n; ++I) lengths[I - 1] = norm(sub(end_at(P, 2, I), end_at(P, 1, I)));
  std::nth_element(lengths.begin(), lengths.begin() + n / 2, lengths.begin() + n);
  return lengths[n / 2];
}

// The places (s from 0 to 1, and the moment there) a diagram is drawn
// through: its ends, and with member loads the places along the bar (both
// sides of a jump); valid until the next call.
const std::vector<std::pair<double, double>>& samples(const Diagram& d) {
  static std::vector<std::pair<double, double>> out;  // kept: the run may end while it is drawn
  out.clear();
  if (d.along == nullptr) {
    out = {{0.0, d.m0}, {1.0, d.m1}};
    return out;
  }
  const double L = d.along->length();
  for (const results::Station& st : d.along->stations(16))
    out.emplace_back(L > 0 ? st.x / L : 0.0, st.values[static_cast<int>(d.quantity)]);
  return out;
}

// The tip of a diagram's ordinate at s, in the frame.
Point tip_at(const Point& A, const Point& B, const Diagram& d, double s, double m, double MS) {
  return add(add(A, times(s, sub(B, A))), times(m / MS, d.ordinate));
}

// kgf*cm per cm of ordinate: the largest moment about a tenth of the
// frame's size; but where the bars are short beside the frame (a girder of
// many panels) no more than 0.4 of the median bar, so that the diagrams of
// neighbouring bars stay apart.
double moment_scale(const Plot& P, double largest) {
  const double reach = std::min(0.1 * frame_size(P.POS, P.NNODES), 0.4 * median_bar_length(P));
  return largest > 0.0 && reach > 0.0 ? round_number(largest / reach) : 1.0;
}

Canvas moments_canvas(const Plot& P, double MS, const Notes& notes) {
  Bounds bounds;
  for (int J = 1; J <= P.NNODES; ++J) bounds.add(P.VIEW, P.POS[J - 1]);
  for (int I = 1; I <= P.BARS.NBARS; ++I) {
    for (const Diagram& d : MOMENTS[I - 1].about) {
      if (!d.drawn) continue;
      for (const auto& [at, m] : samples(d)) bounds.add(P.VIEW, tip_at(end_at(P, 1, I), end_at(P, 2, I), d, at, m, MS));
    }
  }
  const double title = title_width(P.REPORT.TITLE);
  const double legend =
      140 + std::max(text_width(std::max<int>(SCALE_CHARS, static_cast<int>(signs(P).size())), 13), notes_width(notes));
  return fit_canvas(P.VIEW, bounds, 960, 6 + notes.count, std::max(title + 40, legend));
}

// A diagram along a bar with member loads: from the bar's first end out
// through the ordinates along it and back to its second end.
void draw_curved_diagram(const Canvas& canvas, Obstacles& O, const Point& A, const Point& B, const Diagram& d,
                         double MS, int I, int k) {
  static std::string path;  // kept: the run may end while it is written
  const Screen a = canvas.at(A), b = canvas.at(B);
  char piece[64];
  std::snprintf(piece, sizeof piece, "M%.2f,%.2f", a.x, a.y);
  path = piece;
  Screen from = a;
  for (const auto& [at, m] : samples(d)) {
    const Screen tip = canvas.at(tip_at(A, B, d, at, m, MS));
    std::snprintf(piece, sizeof piece, " L%.2f,%.2f", tip.x, tip.y);
    path += piece;
    add_segment(O, from, tip, true);
    from = tip;
  }
  std::snprintf(piece, sizeof piece, " L%.2f,%.2f Z", b.x, b.y);
  path += piece;
  add_segment(O, from, b, true);
  put("<path class=\"moment about-%s\" data-bar=\"%d\" d=\"%s\" fill=\"%s\" "
      "fill-opacity=\"0.45\" stroke=\"%s\" stroke-width=\"1\"/>",
      AXIS_NAME[k], I, path.c_str(), FILL[k], EDGE[k]);
}

// One diagram: a trapezium from the bar to the ordinates at its ends, or
// two triangles meeting where the moment is zero.
void draw_diagram(const Canvas& canvas, Obstacles& O, const Point& A, const Point& B, const Diagram& d,
                  double MS, int I, int k) {
  const Screen a = canvas.at(A), b = canvas.at(B);
  const Screen ta = canvas.at(add(A, times(d.m0 / MS, d.ordinate)));
  const Screen tb = canvas.at(add(B, times(d.m1 / MS, d.ordinate)));
  char path[200];
  if ((d.m0 > 0 && d.m1 < 0) || (d.m0 < 0 && d.m1 > 0)) {
    const double t = d.m0 / (d.m0 - d.m1);
    const Screen z{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    std::snprintf(path, sizeof path, "M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z",
                  a.x, a.y, ta.x, ta.y, z.x, z.y, z.x, z.y, tb.x, tb.y, b.x, b.y);
    add_segment(O, ta, z, true);
    add_segment(O, z, tb, true);
  } else {
    std::snprintf(path, sizeof path, "M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f L%.2f,%.2f Z", a.x, a.y, ta.x,
                  ta.y, tb.x, tb.y, b.x, b.y);
    add_segment(O, ta, tb, true);
  }
  add_segment(O, a, ta, true);
  add_segment(O, b, tb, true);
  put("<path class=\"moment about-%s\" data-bar=\"%d\" d=\"%s\" fill=\"%s\" "
      "fill-opacity=\"0.45\" stroke=\"%s\" stroke-width=\"1\"/>",
      AXIS_NAME[k], I, path, FILL[k], EDGE[k]);
}

// The bars by axial force: one counts beside the largest end force of the
// frame; what is left of the rounding of the report does not.
void draw_axial_forces(const Plot& P, const Canvas& canvas, Obstacles& O) {
  double largest_force = 0.0;
  for (int I = 1; I <= P.BARS.NBARS; ++I)
    for (int K : {0, 1, 2, 6, 7, 8})
      largest_force = std::max(largest_force, std::fabs(static_cast<double>(P.REPORT.FORCE[12 * (I - 1) + K])));
  put("<g class=\"bars\" stroke-width=\"3\" stroke-linecap=\"round\">");
  for (int I = 1; I <= P.BARS.NBARS; ++I) {
    const Screen a = canvas.at(end_at(P, 1, I)), b = canvas.at(end_at(P, 2, I));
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
}

// The larger of a bar's drawn diagrams, or -1.
int larger_diagram(const BarMoments& b) {
  int k = -1;
  double most = 0.0;
  for (int j = 0; j < 2; ++j) {
    const double m = b.about[j].largest();
    if (b.about[j].drawn && m > most) {
      most = m;
      k = j;
    }
  }
  return k;
}

// The end values of each bar's larger diagram at the tips of its ordinates;
// values of no account, and one that a bar beside it wrote there, left out.
void draw_end_values(const Plot& P, const Canvas& canvas, Obstacles& O, double MS, double largest) {
  int nwritten = 0;
  put("<g class=\"moment-values\" font-size=\"10\" text-anchor=\"middle\" stroke=\"white\" "
      "stroke-width=\"3\" paint-order=\"stroke\">");
  for (int I = 1; I <= P.BARS.NBARS; ++I) {
    const int k = larger_diagram(MOMENTS[I - 1]);
    if (k < 0) continue;
    const Diagram& d = MOMENTS[I - 1].about[k];
    // Its ends, and its extremes within its span where member loads make
    // them.
    std::array<std::pair<double, double>, 4> places = {{{0.0, d.m0}, {1.0, d.m1}}};
    for (std::size_t p = 0; p < static_cast<std::size_t>(d.npeaks); ++p) places[2 + p] = {d.peaks[p].at, d.peaks[p].value};
    for (int p = 0; p < 2 + d.npeaks; ++p) {
      const auto [at, m] = places[static_cast<std::size_t>(p)];
      if (std::fabs(m) < 0.02 * largest) continue;
      const Screen tip = canvas.at(tip_at(end_at(P, 1, I), end_at(P, 2, I), d, at, m, MS));
      std::array<char, 24> text{};
      moment_text(m, text);
      bool again = false;
      for (int w = 0; w < nwritten && !again; ++w)
        again = WRITTEN[w].text == text && std::hypot(WRITTEN[w].tip.x - tip.x, WRITTEN[w].tip.y - tip.y) < 4.0;
      if (again) continue;
      WRITTEN[nwritten++] = {tip, text};
      const Screen out = canvas.along(times(m > 0 ? 1.0 : -1.0, d.ordinate));
      const Screen at_text = place_end_label(O, tip, out, static_cast<int>(std::string_view(text.data()).size()), 10);
      put("<text class=\"label moment-value\" data-bar=\"%d\" x=\"%.2f\" y=\"%.2f\" "
          "fill=\"%s\">%s</text>",
          I, at_text.x, at_text.y, EDGE[k], text.data());
    }
  }
  put("</g>");
}

void put_key(double x, double y, const char* colour, double width, const char* text) {
  put("<line class=\"legend-key\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" "
      "stroke-width=\"%.1f\"/>",
      x, y - 4, x + 30, y - 4, colour, width);
  put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">%s</text>", x + 38, y, text);
}

// The scale, with the largest moment and its bar.
void put_moment_scale(const Plot& P, double MS, double largest, double lx, double ly) {
  if (!(largest > 0.0)) {
    put("<text id=\"moment-scale\" class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">"
        "no bar carries a bending moment</text>",
        lx, ly);
    return;
  }
  int at_bar = 0;
  for (int I = 1; I <= P.BARS.NBARS && at_bar == 0; ++I)
    for (const Diagram& d : MOMENTS[I - 1].about)
      if (d.largest() == largest) at_bar = I;
  std::array<char, 24> text{};
  moment_text(largest, text);
  put("<text id=\"moment-scale\" class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">"
      "bending moments, kgf*cm, on the tension side: ordinate 1 cm = %.6g kgf*cm; largest %s, "
      "bar %d</text>",
      lx, ly, MS, text.data(), at_bar);
}

void draw_moments_legend(const Plot& P, const Canvas& canvas, double MS, double largest,
                         const Notes& notes) {
  put_axes(canvas);
  const double lx = 120;
  double ly = canvas.legend_top + 14;
  put_moment_scale(P, MS, largest, lx, ly);
  ly += 22;
  put_key(lx, ly, FILL[0], 8, "about local y");
  put_key(lx + 190, ly, FILL[1], 8, "about local z");
  ly += 22;
  put_key(lx, ly, "#2b6cb0", 3, "tension");
  put_key(lx + 190, ly, "#c53030", 3, "compression");
  put_key(lx + 380, ly, "#9e9e9e", 3, "no axial force");
  ly += 22;
  const char* values = !writes_bar_numbers(P) ? ""
                       : P.LOADS.LOADED_BARS > 0
                           ? "; values at the ends of each bar's larger diagram, and its extremes within the span"
                           : "; values at the ends of each bar's larger diagram";
  put("<text class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">%s%s</text>", lx, ly,
      view_text(P.VIEW), values);
  ly += 20;
  put("<text id=\"moment-sign\" class=\"legend\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\">%s</text>", lx,
      ly, signs(P).data());
  ly += 20;
  put_notes(notes, lx, ly);
}

}  // namespace

void write_moments_svg(const Plot& P) {
  const double largest = work_out_moments(P, MOMENTS);
  const double MS = moment_scale(P, largest);
  const Notes notes = legend_notes(P);
  const Canvas canvas = moments_canvas(P, MS, notes);
  svg_begin(package::MOMENTS_PICTURE, canvas);
  put_title(canvas, P.REPORT.TITLE);
  Obstacles& O = OBSTACLES;
  start_obstacles(O, P, canvas);
  for (int I = 1; I <= P.BARS.NBARS; ++I)
    for (int k = 0; k < 2; ++k)
      if (MOMENTS[I - 1].about[k].drawn) {
        const Diagram& d = MOMENTS[I - 1].about[k];
        (d.along != nullptr ? draw_curved_diagram : draw_diagram)(canvas, O, end_at(P, 1, I), end_at(P, 2, I), d, MS, I, k);
      }
  draw_axial_forces(P, canvas, O);
  if (writes_bar_numbers(P)) {
    draw_end_values(P, canvas, O, MS, largest);
    put_bar_numbers(P, canvas, O);
  }
  draw_moments_legend(P, canvas, MS, largest, notes);
  svg_end();
}

}  // namespace frameplot
