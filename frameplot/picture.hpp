//===- picture.hpp - What both pictures share: canvas, records, labels ---===//
//
// A picture is a canvas (the view, scaled to fit, with a band for the legend
// under the frame), written as SVG records ending in CR LF, and labels that
// are placed where they cover no bar and no other label.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "frameplot.hpp"

#include <array>
#include <span>
#include <string_view>

namespace frameplot {

struct Screen {
  double x = 0, y = 0;
};

// The extent of points in view coordinates (U . p, V . p).
struct Bounds {
  bool any = false;
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  void add(const View& view, const Point& p);
};

struct Canvas {
  View view;
  double umin = 0, vmax = 0;  // view coordinates at the frame's left and top
  double s = 1;               // pixels per cm
  double x0 = 0, top = 0;     // pixel position of umin and vmax
  double width = 0, height = 0;
  double frame_bottom = 0;    // the frame ends here; the legend is below
  double legend_top = 0;      // where the legend's band begins
  Screen at(const Point& p) const;
  // The screen direction of a global vector, in pixels per cm.
  Screen along(const Point& d) const;
};

// Fits `bounds` into `draw_width` x 2/3 of it, with `legend_lines` lines of
// legend under it, at least `min_width` pixels wide.
Canvas fit_canvas(const View& view, const Bounds& bounds, double draw_width, int legend_lines,
                  double min_width);

// About how wide a text of `chars` characters of `font` pixels is drawn.
double text_width(int chars, double font);
// About how wide the model's title is drawn, without the blanks round it.
double title_width(const std::array<char, 80>& title);

// --- records ------------------------------------------------------------

// Opens `file` on its unit and writes the head of the picture.
void svg_begin(const package::File& file, const Canvas& canvas);
// One record of the picture, of any length.
[[gnu::format(printf, 1, 2)]] void put(const char* format, ...);
// The model's title (CP866) as XML text: letters as character references,
// & < > escaped, control bytes XML cannot hold as '?'. Valid until the
// next call.
std::string_view title_xml(const std::array<char, 80>& title);
// The model's title, centred over the picture.
void put_title(const Canvas& canvas, const std::array<char, 80>& title);
// The axis triad of the view, at the left of the legend band.
void put_axes(const Canvas& canvas);
void svg_end();
// "isometric view", "view normal to the X-Z plane", ...
const char* view_text(const View& view);
// The lines at the foot of a legend that only some runs need: the solver's
// error parameter when it is not 0, numbers left out above LABELLED_BARS
// bars, the member loads included or, without MODEL.JSON, the nodal loads only.
struct Note {
  bool warning = false;  // in red
  bool strong = false;   // in bold
  std::array<char, 128> text{};
};
struct Notes {
  int count = 0;
  std::array<Note, 4> note;
};
Notes legend_notes(const Plot& P);
// About how wide the widest note is drawn.
double notes_width(const Notes& notes);
// The notes, one a line from y on; returns the y of the line after them.
double put_notes(const Notes& notes, double x, double y);

// A number with up to five significant digits and no exponent between 1e-3
// and 1e9 (as the report's E12.5 holds it), into `text`.
void moment_text(double value, std::array<char, 24>& text);

// --- labels -------------------------------------------------------------

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

inline constexpr int MAX_SEGMENTS = 12 * MAX_BARS + 64;
inline constexpr int MAX_BOXES = 4 * MAX_NODES + 3 * MAX_BARS + 64;

// What labels must keep clear of. A soft obstacle (a deformed curve, a
// diagram) is avoided when there is room, a hard one (a bar, a label, a
// support) always when any place is free.
struct Obstacles {
  int NSEG = 0, NBOX = 0;
  bool SEARCH = true;
  Box AREA;  // labels stay inside
  std::array<Screen, 2 * MAX_SEGMENTS> SEG{};
  std::array<bool, MAX_SEGMENTS> SOFT{};
  std::array<Box, MAX_BOXES> BOX{};
};

// Empties O for a picture of `canvas`: labels search for their places up to
// LABELLED_BARS bars.
void start_obstacles(Obstacles& O, const Plot& P, const Canvas& canvas);
void add_segment(Obstacles& O, Screen a, Screen b, bool soft);
void add_box(Obstacles& O, const Box& box);
// The box of a text of `chars` characters of `font` pixels, centred on x,
// baseline at y.
Box text_box(Screen at, int chars, double font);
// A place for a node's number: beside the node, in the widest gap between
// the screen directions `away` (unit vectors of its bars and its support).
Screen place_node_label(Obstacles& O, Screen node, std::span<const Screen> away, int chars,
                        double font);
// A place for a bar's number: beside its middle, or further along it.
Screen place_bar_label(Obstacles& O, Screen a, Screen b, int chars, double font);
// A place for a value at the tip of an ordinate, beyond it along `outward`.
Screen place_end_label(Obstacles& O, Screen tip, Screen outward, int chars, double font);
// Every bar's number, in blue italics beside the bar.
void put_bar_numbers(const Plot& P, const Canvas& canvas, Obstacles& O);

// --- supports -----------------------------------------------------------

// Draws the support of node J at `node`, oriented by its held directions and
// away from its bars (`bars`: unit screen directions); returns its extent.
Box put_support(const Canvas& canvas, int J, Screen node, const Support& support,
                std::span<const Screen> bars);
// A small sample of a support kind for the legend, centred at x, y.
void put_support_key(double x, double y, SupportKind kind);
// "fixed", "pinned", "roller" or "partial".
const char* support_name(SupportKind kind);

}  // namespace frameplot
