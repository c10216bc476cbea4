//===- report_text.cpp - The findings for engineers, UTF-8 text ----------===//
//
// What was checked, each figure with its unit, then each warning once on a
// line of its own saying what to look at, then the notes.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <algorithm>
#include <cmath>

namespace framecheck {

namespace {

// Roundoff next to the largest value of its kind prints as 0.
constexpr double NEGLIGIBLE = 1e-9;
// Where single precision may lose what four printed digits show.
constexpr double SINGLE_MATTERS = 1e-3;

// Components smaller than 1e-9 of scale print as 0: with a scale of 5000 the threshold is 5e-6, so
// 3e-7 shows as 0. A scale of 0 switches this off, since no magnitude is below 0; coordinates are
// printed that way.
std::string triple(const std::array<double, 3>& v, double scale) {
  std::string s = "(";
  for (int k = 0; k < 3; ++k) {
    const double c = std::fabs(v[k]) < NEGLIGIBLE * scale ? 0.0 : v[k];
    s += (k ? ", " : "") + number_text(c);
  }
  return s + ")";
}

// Gives, for two merged ends, "bar 3 end 2, bar 4 end 1"; the separator goes before each end but
// the first.
std::string ends_text(const Reaction& r) {
  std::string s;
  for (std::size_t k = 0; k < r.ends.size(); ++k)
    s += std::string(k ? ", " : "") + "bar " + std::to_string(r.ends[k][0]) + " end " +
         std::to_string(r.ends[k][1]);
  return s;
}

// The branches compare the same state words the JSON report prints, and a state that matches none
// of them is reported as a missing MODEL.JSON. A new state therefore needs its own branch here.
// Only "included" means compute_reactions took the held loads off the reactions.
void member_loads_text(const Findings& f, std::string& out) {
  const MemberLoads& m = f.member_loads;
  // The shared tail of the four sentences for loads left out; it begins with a space because it
  // follows "so" or "so" after a comma.
  const std::string only = " the reactions and the balance show the nodal loads of KARKp0.DAT only.\n";
  if (m.state == "included")
    out += "Member loads: those of load case \"" + m.load_case + "\" of " + m.file +
           " are in the reactions and the balance (the loads on held components taken off).\n";
  else if (m.state == "unreadable")
    out += "Member loads: " + m.file + " cannot be read (" + m.why + "), so" + only;
  else if (m.state == "not this model's")
    out += "Member loads: no load case of " + m.file + " has this KARKp0.DAT (an earlier run's?), so" + only;
  else if (m.state == "no COS.DAT")
    out += "Member loads: without COS.DAT the reactions are per bar end, not per node of " + m.file + ", so" +
           only;
  else
    out += "Member loads: no MODEL.JSON, so" + only;
}

// Works in two passes: the first finds the largest force and moment over the reactions, the second
// prints each reaction against them. The early returns also leave out the balance and the line on
// member loads, which would have nothing to refer to.
void reactions_text(const Findings& f, std::string& out) {
  if (!f.solved) {
    out += "Reactions: none, as there is no double-precision solution.\n";
    return;
  }
  if (f.reactions.empty()) {
    out += "Reactions: no degree of freedom is restrained.\n";
    return;
  }
  // Forces and moments have different units, so each gets its own maximum to be judged by.
  double force = 0, moment = 0;
  for (const Reaction& r : f.reactions)
    for (int k = 0; k < 3; ++k) {
      force = std::max(force, std::fabs(r.force[k]));
      moment = std::max(moment, std::fabs(r.moment[k]));
    }
  out += std::string("Reactions on the frame ") +
         (f.geometry_used ? "at its support nodes" : "at each supported bar end") +
         ", global axes, force (kgf) and moment (kgf·cm):\n";
  int idle = 0;
  for (const Reaction& r : f.reactions) {
    // A point is listed if one component of either kind stands above roundoff. The comparison is
    // strict, so when all reactions are exactly 0 the thresholds are 0 as well and every point
    // counts as idle.
    bool carries = false;
    for (int k = 0; k < 3; ++k)
      carries = carries || std::fabs(r.force[k]) > NEGLIGIBLE * force ||
                std::fabs(r.moment[k]) > NEGLIGIBLE * moment;
    if (!carries) {
      ++idle;
      continue;
    }
    out += "  ";
    // The position is present when reactions were merged by node; otherwise the bar ends alone
    // name the place. The scale of 0 prints coordinates as they are.
    if (r.xyz) out += "node " + std::to_string(r.node) + " at " + triple(*r.xyz, 0) + " cm, ";
    out += ends_text(r) + ":\n      " + triple(r.force, force) + "  " + triple(r.moment, moment) + "\n";
  }
  if (idle > 0)
    out += "  " + std::to_string(idle) + (idle == 1 ? " restrained point carries" : " restrained points carry") +
           " nothing and " + (idle == 1 ? "is" : "are") +
           " not listed: what " + (idle == 1 ? "it holds" : "they hold") +
           ", this load does not push on (the out-of-plane restraints of a plane frame, say).\n";
  // compute_reactions fills this in only for a solved model with nodes from COS.DAT, so a report
  // by bar end has no balance line.
  if (f.equilibrium) {
    // The six sums are forces X, Y, Z, then moments X, Y, Z. The sizes are sums of magnitudes,
    // which do not cancel, and so give the sums a scale for what counts as roundoff.
    const auto& e = *f.equilibrium;
    const auto [force_size, moment_size] = f.equilibrium_size;
    out += (f.shared_unknowns == 0 ? std::string("Loads and reactions together")
                                   : "Loads, reactions and the constraint forces of " +
                                         count_text(f.shared_unknowns, "unknown", "unknowns") +
                                         " shared by several nodes, together") +
           ": force " + triple({e[0], e[1], e[2]}, force_size) +
           " kgf, moment about the origin " + triple({e[3], e[4], e[5]}, moment_size) + " kgf·cm";
    // The largest moment component over the magnitudes summed: 2 kgf·cm left of 4000 gives 5e-4,
    // which is shown here though it stays under the 1e-3 that raises a warning. With no moments at
    // all this is 0/0, a NaN, and the comparison below is then false, so nothing is added.
    const double share = std::fmax(std::fabs(e[3]), std::fmax(std::fabs(e[4]), std::fabs(e[5]))) / moment_size;
    if (share >= NEGLIGIBLE) out += ", " + ratio_text(share) + " of the moments summed";
    out += "\n";
  }
  member_loads_text(f, out);
}

// True when at least one warning has this kind; notes are not searched.
bool warned(const Findings& f, const char* kind) {
  return std::any_of(f.warnings.begin(), f.warnings.end(), [kind](const Finding& w) { return w.kind == kind; });
}

// text_report calls this only for an analysed model. The double-precision result comes first
// because the figures of framecalc's run are differences from it.
void analysis_text(const Findings& f, std::string& out) {
  out += "Analysis in double precision: ";
  if (!f.solved) {
    out += "no solution: the frame is a mechanism";
    if (!f.mechanism_summary.empty()) out += " (" + f.mechanism_summary + ")";
    out += ".\n";
  } else {
    out += "solved";
    // Held unknowns are named because their displacement of 0 is imposed, not computed.
    if (!f.held.empty()) out += ", with unknowns " + number_list(f.held) + " held at 0";
    // The condition is read without a test, so whoever sets f.solved must set f.condition too.
    out += "; condition number " + ratio_text(*f.condition) +
           " (the matrix scaled to unit diagonal), so its displacements are right to " +
           ratio_text(f.error_bound) + " of the largest.\n";
  }

  const FramecalcRun& r = f.framecalc;
  if (!r.finished) {
    out += "framecalc's single-precision run: no result, " + r.why + ".\n";
  } else {
    out += "framecalc's single-precision run: error parameter " +
           std::to_string(stiffness::error_parameter(r.solution));
    const std::string row = std::to_string(r.solution.row);
    // A clean solve adds nothing to the error parameter. The row is an unknown's number, used in
    // the two outcomes that stop at or complain of a pivot; a refused order has no such row to
    // name.
    switch (r.solution.outcome) {
      case stiffness::Solution::solved: break;
      case stiffness::Solution::precision_lost:
        out += " (its solver lost precision: the pivot of unknown " + row + " fell to 1e-8 of its diagonal entry)";
        break;
      case stiffness::Solution::not_positive_definite:
        out += " (its solver found the matrix not positive definite at unknown " + row + ")";
        break;
      case stiffness::Solution::order_too_small: out += " (its solver refused the order)"; break;
    }
    // Absent when compare_precision returned early: for a mechanism, a refused order or a matrix
    // found not positive definite. A run that merely lost precision is still compared.
    if (f.precision) {
      const auto& p = *f.precision;
      out += "; against double precision (largest difference / largest value) translations " +
             ratio_text(p[0]) + ", rotations " + ratio_text(p[1]) + ", end forces " + ratio_text(p[2]) +
             ", end moments " + ratio_text(p[3]);
    }
    out += ".\n";
    if (f.residual)
      out += "  Its residual, with its own cosines and the matrix scaled: " + ratio_text(*f.residual) +
             " of the largest load (a figure only: the comparison above is the verdict).\n";
  }
  // Shown when the bound passes 1e-3, or when a precision warning stands and needs its cause even
  // under a lower bound. A condition number of 1e5 times 2⁻²⁴, about 6e-8, gives 6e-3 and is
  // shown. The digits lost are rounded to one decimal, 4.26 to 4.3, and must be set whenever the
  // bound is.
  if (f.error_bound_single && (*f.error_bound_single > SINGLE_MATTERS || warned(f, "precision")))
    out += "  At this condition single precision loses " + number_text(std::round(*f.digits_lost * 10) / 10) +
           " of its 7.2 digits (relative error bound cond·2⁻²⁴ = " + ratio_text(*f.error_bound_single) + ").\n";
  if (f.mechanism.empty()) out += "Mechanisms: none.\n";
  reactions_text(f, out);
}

// One line for each finding, in the order the checks added them.
void list(const std::vector<Finding>& findings, std::string& out) {
  for (const Finding& w : findings) out += "  " + w.kind + ": " + w.text + "\n";
}

}  // namespace

// Builds the report from the findings alone and computes no new verdict. The figures come before
// the warnings, and the half-band appears only after an analysis, which is when it has a value.
std::string text_report(const Findings& f) {
  std::string out = "framecheck: " + f.title + "\n";
  out += "KARKp0.DAT: " + count_text(f.neq, "unknown", "unknowns") + ", " + count_text(f.nbars, "bar", "bars");
  if (f.analysed) out += ", half-band " + std::to_string(f.half_band);
  // Three cases: no file, a file that was compared, and a file that is there but belongs to
  // another model. Presence has to be tested first, or an absent file would be called another
  // model's.
  out += !f.geometry_present ? "; no COS.DAT\n"
         : f.geometry_used   ? "; COS.DAT compared (" + count_text(f.geometry_bars_compared, "bar", "bars") + ")\n"
                             : "; COS.DAT is not this model's\n";
  out += "\n";
  if (!f.analysed)
    out += "Analysis in double precision: not done (" + f.not_analysed + ").\n";
  else
    analysis_text(f, out);
  // The typing checks need no analysis, so this line is printed even where the analysis was not
  // done.
  out += "Typing: ";
  out += f.decimal_commas == 0 ? "no decimal comma" : count_text(f.decimal_commas, "line", "lines") + " with decimal commas";
  out += f.unused_unknowns == 0 ? "; every unknown is used by a bar.\n"
                                : "; " + count_text(f.unused_unknowns, "unknown", "unknowns") + " used by no bar.\n";

  out += "\n";
  // The verdict rests on the warnings alone, like the status in the JSON report, so a model with
  // notes still passes every check.
  if (f.warnings.empty()) {
    out += "Every check passes.\n";
  } else {
    out += std::to_string(f.warnings.size()) + (f.warnings.size() == 1 ? " warning:\n" : " warnings:\n");
    list(f.warnings, out);
  }
  if (!f.notes.empty()) {
    out += std::to_string(f.notes.size()) + (f.notes.size() == 1 ? " note" : " notes") +
           " (worth a look; the verdict stands):\n";
    list(f.notes, out);
  }
  return out;
}

// The limits and exit statuses are typed into the text, not taken from the constants: the 1e-3 for
// precision repeats PRECISION_LIMIT, so a change there must be made here too.
std::string help_text() {
  return "Run in the folder of a model, after framecalc or without it. framecheck reads\n"
         "KARKp0.DAT (and COS.DAT when it is there) as framecalc and dircos read them,\n"
         "writes no file and asks nothing. It analyses the model again in double\n"
         "precision (its own bar stiffness, LAPACK's band Cholesky), runs framecalc's own\n"
         "single-precision steps in-process, and warns of:\n"
         "  precision     framecalc's displacements or end forces more than 1e-3 of\n"
         "                their largest value from the double-precision ones, or none;\n"
         "  mechanism     mechanisms, motions nothing resists (the matrix singular\n"
         "                to double precision), in words;\n"
         "  geometry      lengths and angles that differ from COS.DAT beyond the\n"
         "                rounding dircos prints, and angles no three axes have;\n"
         "  equilibrium   loads and reactions that do not balance (with COS.DAT);\n"
         "  data          E, A or L of 0 or less, other values below 0, and index\n"
         "                records that make no bar;\n"
         "  input         decimal commas in real values, and unknowns no bar uses;\n"
         "  displacement  translations above a tenth of the frame's size.\n"
         "It shows the support reactions in global axes, per support node with COS.DAT,\n"
         "else per bar end, and notes values possible but seldom meant (E/G, sections,\n"
         "a bar far softer than those it meets) and a bar held at both ends whose member\n"
         "loads go straight to the supports. Units are the model's: cm, rad, kgf.\n"
         "\n"
         "  --json   one JSON document instead of the text (docs/framecheck-json.md)\n"
         "\n"
         "Exit status: 0 every check passes, 2 a check failed, 1 the model could not be\n"
         "read (or is beyond framecheck's bounds), or the report could not be written.\n";
}

}  // namespace framecheck
