//===- legend_notes.cpp - What only some pictures need to say ------------===//
//
// Under the keys of either legend: the solver's error parameter when it is
// not 0 (the results mean little or nothing), the numbers left out of a
// large frame, and member loads that the picture does not show.
//
//===----------------------------------------------------------------------===//
#include "picture.hpp"

#include <algorithm>
#include <string>

namespace frameplot {

std::vector<Note> legend_notes(const Plot& P) {
  std::vector<Note> notes;
  const int ERRPAR = P.REPORT.ERRPAR;
  if (ERRPAR == -1)
    notes.push_back({true, true,
                     "error parameter -1: the stiffness matrix is not positive definite, the "
                     "results mean nothing"});
  else if (ERRPAR == results::ERRPAR_TOO_WIDE)
    notes.push_back({true, false, "error parameter ** (beyond its field): the solver lost precision"});
  else if (ERRPAR != 0)
    notes.push_back({true, false, "error parameter " + std::to_string(ERRPAR) + ": the solver lost precision"});
  if (P.LABELS == LabelChoice::automatic && P.BARS.NBARS > LABELLED_BARS)
    notes.push_back({false, false,
                     "no numbers written above " + std::to_string(LABELLED_BARS) +
                         " bars: frameplot --labels all writes them"});
  if (P.LOADS.MODEL_JSON && !P.LOADS.INCLUDED)
    notes.push_back({true, false, "nodal loads only: the member loads of MODEL.JSON are not drawn"});
  return notes;
}

double notes_width(const std::vector<Note>& notes) {
  double widest = 0.0;
  for (const Note& n : notes) widest = std::max(widest, text_width(static_cast<int>(n.text.size()), 13));
  return widest;
}

double put_notes(const std::vector<Note>& notes, double x, double y) {
  for (const Note& n : notes) {
    put("<text class=\"legend%s\" x=\"%.2f\" y=\"%.2f\" font-size=\"13\"%s%s>%s</text>",
        n.warning ? " warning" : "", x, y, n.warning ? " fill=\"#b00000\"" : "",
        n.strong ? " font-weight=\"bold\"" : "", n.text.c_str());
    y += 20;
  }
  return y;
}

}  // namespace frameplot
