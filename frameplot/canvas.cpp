//===- canvas.cpp - Fitting the view, SVG records, title and triad -------===//
//
// The frame is scaled to fit its drawing area (720 x 480 pixels for the
// frame, more for the moments) with margins; a band under it
// holds the axis triad and the legend. Every record ends with CR LF and
// every drawn element carries a class, so a test can read the picture.
//
//===----------------------------------------------------------------------===//
#include "picture.hpp"

#include "cp866.hpp"
#include "geometry.hpp"
#include "textio.hpp"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

namespace frameplot {

using namespace geometry;

namespace {

// All four are in pixels. The width is a lower limit: a narrower picture is widened and the frame
// centred in it.
constexpr double MIN_WIDTH = 600.0;   // room for the legend
constexpr double SIDE = 60.0;         // margins around the frame
constexpr double TOP = 56.0;          // room for the title
constexpr double GAP = 44.0;          // between the frame and the legend

}  // namespace

// Grows the box around the projections of the points on the view's two axes. The first point sets
// all four limits, whatever they held before; any is set last because the four lines above it read
// it.
void Bounds::add(const View& view, const Point& p) {
  const double u = dot(view.U, p), v = dot(view.V, p);
  umin = any ? std::min(umin, u) : u;
  umax = any ? std::max(umax, u) : u;
  vmin = any ? std::min(vmin, v) : v;
  vmax = any ? std::max(vmax, v) : v;
  any = true;
}

// SVG's y runs downwards, so the highest point, vmax, lands on top. With umin 0, vmax 100, s 2, x0
// 60 and top 56, a point at u 50, v 0 goes to x 160, y 256.
Screen Canvas::at(const Point& p) const {
  return {x0 + (dot(view.U, p) - umin) * s, top + (vmax - dot(view.V, p)) * s};
}

// For directions, not points: there is no offset, only the scale and the turned sign of y. Added
// to at(p), it gives the place of p + d.
Screen Canvas::along(const Point& d) const { return {dot(view.U, d) * s, -dot(view.V, d) * s}; }

// An estimate, as no font is measured: 0.62 of the font size per character, so 10 characters at
// size 15 count as 93 pixels.
double text_width(int chars, double font) { return 0.62 * font * chars; }

namespace {

// The title without its leading and trailing blanks.
std::string_view trimmed(const std::array<char, 80>& title) {
  // The result points into the caller's array and must not outlive it. A title of blanks gives an
  // empty view.
  std::string_view t(title.data(), title.size());
  const std::size_t first = t.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

}  // namespace

double title_width(const std::array<char, 80>& title) {
  // Bold capitals run wider than text_width's average, Cyrillic ones wider
  // still.
  double chars = 0.0;
  for (const char c : trimmed(title)) chars += static_cast<unsigned char>(c) >= 0x80 ? 1.25 : 1.1;
  return 0.62 * 15 * chars;
}

// One scale serves both directions, so that the frame is not distorted. For a draw width of 720
// the area is 720 x 480; extents of 1000 by 300 allow 0.72 and 1.6, and the smaller gives a frame
// of 720 x 216. The width is then at least 840, frame_bottom 272 and legend_top 316.
Canvas fit_canvas(const View& view, const Bounds& bounds, double draw_width, int legend_lines,
                  double min_width) {
  const double MAX_DRAW_W = draw_width, MAX_DRAW_H = draw_width * 2 / 3;
  Canvas c;
  c.view = view;
  // Extents below any a frame can have are no extent, and cannot overflow the scale.
  double du = bounds.umax - bounds.umin, dv = bounds.vmax - bounds.vmin;
  if (du < 1e-200) du = 0.0;
  if (dv < 1e-200) dv = 0.0;
  c.umin = bounds.umin;
  c.vmax = bounds.vmax;
  // A frame seen as a line has one extent of 0, which must not be divided by, so the other sets
  // the scale alone. With neither, s keeps its initial value.
  if (du > 0 && dv > 0)
    c.s = std::min(MAX_DRAW_W / du, MAX_DRAW_H / dv);
  else if (du > 0)
    c.s = MAX_DRAW_W / du;
  else if (dv > 0)
    c.s = MAX_DRAW_H / dv;
  // Whatever width wins, the frame is centred: 200 pixels of frame in a width of 600 start at x0 =
  // 200.
  c.width = std::max({du * c.s + 2 * SIDE, MIN_WIDTH, min_width});
  c.x0 = (c.width - du * c.s) / 2;
  c.top = TOP;
  c.frame_bottom = TOP + dv * c.s;
  c.legend_top = c.frame_bottom + GAP;
  // The band is at least 100 pixels high because the axis triad needs the room even beside a short
  // legend; from five legend lines on, 20 * 5 + 16 = 116, the legend decides.
  c.height = c.legend_top + std::max(20.0 * legend_lines + 16.0, 100.0);
  return c;
}

// --- records ------------------------------------------------------------

namespace {
int picture_unit = 0;  // the unit of the picture being written
}  // namespace

void put(const char* format, ...) {
  std::va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // Kept from record to record: the run may end inside write_bytes, and
  // then nothing of it must be left to free.
  static std::string line;
  line.assign(static_cast<std::size_t>(std::max(n, 0)), '\0');
  std::vsnprintf(line.data(), line.size() + 1, format, again);
  va_end(again);
  line += "\r\n";
  textio::write_bytes(picture_unit, line.data(), line.size());
}

void svg_begin(const package::File& file, const Canvas& canvas) {
  picture_unit = file.unit;
  textio::open_binary_unit(file.unit, file.name);
  const double w = std::ceil(canvas.width), h = std::ceil(canvas.height);
  put("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>");
  put("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
      "viewBox=\"0 0 %.0f %.0f\" font-family=\"sans-serif\">",
      w, h, w, h);
  put("<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"6\" "
      "markerHeight=\"6\" orient=\"auto\"><path class=\"arrowhead\" d=\"M0,0 L10,5 L0,10 z\"/>"
      "</marker></defs>");
  put("<rect class=\"background\" width=\"100%%\" height=\"100%%\" fill=\"white\"/>");
}

void svg_end() { put("</svg>"); }

const char* view_text(const View& view) {
  if (!view.PLANE) return "isometric view";
  switch (view.NORMAL_AXIS) {
    case 0: return "view normal to the Y-Z plane";
    case 1: return "view normal to the X-Z plane";
    case 2: return "view normal to the X-Y plane";
    default: return "view normal to the plane of the frame";
  }
}

std::string_view title_xml(const std::array<char, 80>& title) {
  // The file stays US-ASCII: CP866 letters become character references.
  static std::string xml;  // kept, as put's record is
  xml.clear();
  for (const char c : trimmed(title)) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x80) {
      char piece[12];
      std::snprintf(piece, sizeof piece, "&#x%X;", static_cast<unsigned>(textio::CP866_HIGH[b - 0x80]));
      xml += piece;
    } else if (b == '&') {
      xml += "&amp;";
    } else if (b == '<') {
      xml += "&lt;";
    } else if (b == '>') {
      xml += "&gt;";
    } else if (b == '\t' || b == '\r') {
      xml += b == '\t' ? "&#9;" : "&#13;";  // kept, but not as a break in the record
    } else {
      xml += b < 0x20 || b == 0x7F ? '?' : static_cast<char>(b);
    }
  }
  return xml;
}

void put_title(const Canvas& canvas, const std::array<char, 80>& title) {
  const std::string_view xml = title_xml(title);
  if (xml.empty()) return;
  put("<text class=\"title\" x=\"%.2f\" y=\"28\" font-size=\"15\" font-weight=\"bold\" "
      "text-anchor=\"middle\">%.*s</text>",
      canvas.width / 2, static_cast<int>(xml.size()), xml.data());
}

// Uses the view's axes directly and not Canvas::along, so the triad keeps its size whatever the
// scale of the frame.
void put_axes(const Canvas& canvas) {
  const double ox = 50, oy = canvas.legend_top + 58, len = 32;
  const char* names[3] = {"X", "Y", "Z"};
  for (int K = 0; K < 3; ++K) {
    Point axis{};
    axis[K] = 1.0;
    const double dx = dot(canvas.view.U, axis), dy = -dot(canvas.view.V, axis);
    // An axis this short would be an arrow of less than 6.4 pixels. The test also keeps r, the
    // divisor below, away from 0.
    if (std::hypot(dx, dy) < 0.2) continue;  // seen end on
    put("<line class=\"axis\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"black\" "
        "stroke-width=\"1.5\" marker-end=\"url(#arrow)\"/>",
        ox, oy, ox + len * dx, oy + len * dy);
    // The letter stands 10 pixels beyond the tip in the same direction: for r = 0.8 the tip is at
    // 25.6 and the letter at 35.6. The extra 4 lowers the baseline so that the letter is centred
    // on the line.
    const double r = std::hypot(dx, dy);
    put("<text class=\"axis\" x=\"%.2f\" y=\"%.2f\" font-size=\"12\" font-weight=\"bold\" "
        "text-anchor=\"middle\">%s</text>",
        ox + (len * r + 10) * dx / r, oy + (len * r + 10) * dy / r + 4, names[K]);
  }
}

// Gives about five significant digits, without an exponent from 1e-3 up to 1e9.
void moment_text(double value, std::array<char, 24>& text) {
  const double a = std::fabs(value);
  if (a == 0.0) {
    std::snprintf(text.data(), text.size(), "0");
    return;
  }
  if (a < 1e-3 || a >= 1e9) {
    std::snprintf(text.data(), text.size(), "%.4e", value);
    return;
  }
  // The decimals follow from the size: 1234.5 has exponent 3 and gets one decimal, 0.0123456 has
  // exponent -2, gets six and prints as 0.012346. From 1e4 on there are none, and all the integer
  // digits stay.
  const int decimals = std::max(0, 4 - static_cast<int>(std::floor(std::log10(a))));
  const int n = std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  // Without a decimal point the zeros belong to the number: stripping them would turn 120000 into
  // 12.
  if (decimals == 0 || n <= 0) return;
  int end = std::min(n, static_cast<int>(text.size()) - 1);
  while (end > 0 && text[end - 1] == '0') --end;
  // After the zeros a bare point may be left: 3.0000 becomes "3." and then "3", while 2.5000 stops
  // at "2.5".
  if (end > 0 && text[end - 1] == '.') --end;
  text[end] = 0;
}

}  // namespace frameplot
