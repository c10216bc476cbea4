//===- legend_notes.cpp - What only some pictures need to say ------------===//
//
// Under the keys of either legend: the solver's error parameter when it is
// not 0 (the results mean little or nothing), the numbers left out of a
// large frame, and the member loads the picture includes, or that without
// MODEL.JSON it shows the nodal loads only.
//
//===----------------------------------------------------------------------===//
#include "picture.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace frameplot {

namespace {

[[gnu::format(printf, 4, 5)]] void add(Notes& notes, bool warning, bool strong, const char* format, ...) {
  Note& n = notes.note[static_cast<std::size_t>(notes.count++)];
  n.warning = warning;
  n.strong = strong;
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(n.text.data(), n.text.size(), format, args);
  va_end(args);
}

}  // namespace

// At most one note of each kind: the notes always fit.
Notes legend_notes(const Plot& P) {
  Notes notes;
  const int ERRPAR = P.REPORT.ERRPAR;
  if (ERRPAR == -1)
    add(notes, true, true, "error parameter -1: the stiffness matrix is not positive definite, the results mean nothing");
  else if (ERRPAR == results::ERRPAR_TOO_WIDE)
    add(notes, true, false, "error parameter ** (beyond its field): the solver lost precision");
  else if (ERRPAR != 0)
    add(notes, true, false, "error parameter %d: the solver lost precision", ERRPAR);
  if (P.LABELS == LabelChoice::automatic && P.BARS.NBARS > LABELLED_BARS)
    add(notes, false, false, "no numbers written above %d bars: frameplot --labels all writes them", LABELLED_BARS);
  if (P.LOADS.LOADED_BARS > 0)
    add(notes, false, false, "member loads of MODEL.JSON on %d %s, included", P.LOADS.LOADED_BARS,
        P.LOADS.LOADED_BARS == 1 ? "bar" : "bars");
  else if (!P.LOADS.MODEL_JSON)
    add(notes, false, false, "nodal loads only: without MODEL.JSON no member loads are included");
  return notes;
}

double notes_width(const Notes& notes) {
  double widest = 0.0;
  for (int k = 0; k < notes.count; ++k)
    widest = std::max(widest, text_width(static_cast<int>(std::strlen(notes.note[k].text.data())), 13));
  return widest;
}

double put_notes(const Notes& notes, double x, double y) {
  for (int k = 0; k < notes.count; ++k) {
    const Note& n = notes.note[k];
    put("<text class=\"legend%s\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\"%s%s>%s</text>",
        n.warning ? " warning" : "", x, y, n.warning ? " fill=\"#b00000\"" : "",
        n.strong ? " font-weight=\"bold\"" : "", n.text.data());
    y += 20;
  }
  return y;
}

}  // namespace frameplot
