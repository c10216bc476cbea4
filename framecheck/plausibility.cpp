//===- plausibility.cpp - Values that are possible but seldom meant ------===//
//
// Users make such values on purpose (a tiny I for a pin-ended bar, G = 1 to
// free torsion, a reduced I for cracked concrete, timber with E/G about
// 16), so these are notes, which leave the verdict alone:
//   E/G outside 1..100 (steel 2.6, concrete about 2.4, timber 10 to 20);
//   Iy + Iz below A²/2π, the polar moment of a solid circle, the least any
//   section of area A has; or Jt above Iy + Iz, more than the polar moment
//   (a tube's Jt equals it: 10 % are allowed for rounded tables);
//   a bar whose every stiffness is below a millionth of the other bars' at
//   each unknown it shares with them.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <cmath>
#include <numbers>

namespace framecheck {

namespace {

constexpr double FAR_LESS = 1e-6;
// A tube's Jt is its polar moment Iy + Iz; tables round both.
constexpr double JT_SLACK = 1.1;

// Bars whose every share of the diagonal, where another bar shares the
// unknown, is below FAR_LESS of the largest other bar's share there.
void note_soft_bars(const ModelData& m, const Analysis& a, Listing& out) {
  struct Top {
    double value = 0;
    int bar = 0;
    double second = 0;
  };
  std::vector<Top> top(static_cast<std::size_t>(unknowns(m)) + 1);
  for (int bar = 1; bar <= bars(m); ++bar)
    for (int k = 1; k <= 12; ++k) {
      const int n = index_number(m, bar, k);
      if (n == 0) continue;
      const double d = a.diagonal.of_bar[static_cast<std::size_t>(bar - 1)][k - 1];
      Top& t = top[static_cast<std::size_t>(n)];
      if (t.bar == bar) t.value = std::fmax(t.value, d);
      else if (d > t.value) t.second = t.value, t.value = d, t.bar = bar;
      else t.second = std::fmax(t.second, d);
    }
  for (int bar = 1; bar <= bars(m); ++bar) {
    double worst = 0;  // the largest share against the others'
    bool shared = false;
    for (int k = 1; k <= 12 && worst < FAR_LESS; ++k) {
      const int n = index_number(m, bar, k);
      if (n == 0) continue;
      const Top& t = top[static_cast<std::size_t>(n)];
      const double other = t.bar == bar ? t.second : t.value;
      if (!(other > 0)) continue;
      shared = true;
      worst = std::fmax(worst, a.diagonal.of_bar[static_cast<std::size_t>(bar - 1)][k - 1] / other);
    }
    if (!shared || worst >= FAR_LESS) continue;
    const std::size_t b = static_cast<std::size_t>(bar - 1);
    const int line = bar_line(m, Group::SECT, bar);
    out.add({"stiffness",
             "bar " + std::to_string(bar) + " is at most " + ratio_text(worst) +
                 " as stiff as the bars it meets, at every unknown they share (E " + number_text(m.EMOD[b]) +
                 " kgf/cm² on " + line_words(bar_line(m, Group::EMOD, bar)) + ", A " + number_text(m.AREA[b]) +
                 " cm² on " + line_words(bar_line(m, Group::AREA, bar)) + ", Iy " + number_text(m.SECT[3 * b + 1]) +
                 " and Iz " + number_text(m.SECT[3 * b + 2]) + " cm⁴ on " + line_words(line) +
                 "): it carries next to nothing; if it is not meant as such a link, check its values",
             bar, 0, MODEL_FILE, line});
  }
}

}  // namespace

void note_plausibility(const ModelData& m, const Analysis* a, Findings& f) {
  {
    Listing out(f.notes, "material", "more bars with an unusual E/G");
    for (int bar = 1; bar <= bars(m); ++bar) {
      const std::size_t b = static_cast<std::size_t>(bar - 1);
      const double E = m.EMOD[b], G = m.GMOD[b];
      if (!reaches_an_unknown(m, bar) || !(E > 0) || !(G > 0)) continue;
      const double ratio = E / G;
      if (ratio >= 1 && ratio <= 100) continue;
      const int line = bar_line(m, Group::EMOD, bar);
      out.add({"material",
               "bar " + std::to_string(bar) + ": E/G = " + number_text(ratio) + " (E " + number_text(E) +
                   " kgf/cm² on " + line_words(line) + ", G " + number_text(G) + " kgf/cm² on " +
                   line_words(bar_line(m, Group::GMOD, bar)) +
                   "); materials lie between 1 and 100 (steel 2.6, timber about 16): check E and G",
               bar, 0, MODEL_FILE, line});
    }
  }
  {
    Listing out(f.notes, "section", "more bars with an unusual section");
    for (int bar = 1; bar <= bars(m); ++bar) {
      const std::size_t b = static_cast<std::size_t>(bar - 1);
      const double A = m.AREA[b], Jt = m.SECT[3 * b], Iy = m.SECT[3 * b + 1], Iz = m.SECT[3 * b + 2];
      if (!reaches_an_unknown(m, bar) || !(A > 0) || !(Iy > 0) || !(Iz > 0)) continue;
      const double least = A * A / (2 * std::numbers::pi);
      if (Iy + Iz >= least && Jt <= JT_SLACK * (Iy + Iz)) continue;
      const int line = bar_line(m, Group::SECT, bar);
      const int area_line = bar_line(m, Group::AREA, bar);
      if (Iy + Iz < least)
        out.add({"section",
                 "bar " + std::to_string(bar) + ": its area A = " + number_text(A) + " cm² (" + line_words(area_line) +
                     ") needs Iy + Iz of at least A²/2π = " + number_text(least) + " cm⁴ (a solid circle), but Iy + Iz = " +
                     number_text(Iy + Iz) + " cm⁴ (" + line_words(line) + "): check A, Iy and Iz",
                 bar, 0, MODEL_FILE, area_line});
      else if (Jt > JT_SLACK * (Iy + Iz))
        out.add({"section",
                 "bar " + std::to_string(bar) + ": Jt = " + number_text(Jt) + " cm⁴ is more than Iy + Iz = " +
                     number_text(Iy + Iz) + " cm⁴ (" + line_words(line) +
                     "), which no section has: check the order Jt, Iy, Iz",
                 bar, 0, MODEL_FILE, line});
    }
  }
  if (a != nullptr && !a->diagonal.of_bar.empty()) {
    Listing out(f.notes, "stiffness", "more bars far softer than those they meet");
    note_soft_bars(m, *a, out);
  }
}

}  // namespace framecheck
