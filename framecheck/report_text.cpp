//===- report_text.cpp - The findings for engineers, UTF-8 text ----------===//
#include "framecheck.hpp"

#include <algorithm>
#include <cmath>

namespace framecheck {

namespace {

// Roundoff next to the largest value of its kind prints as 0.
constexpr double NEGLIGIBLE = 1e-9;

std::string triple(const std::array<double, 3>& v, double scale) {
  std::string s = "(";
  for (int k = 0; k < 3; ++k) {
    const double c = std::fabs(v[k]) < NEGLIGIBLE * scale ? 0.0 : v[k];
    s += (k ? ", " : "") + number_text(c);
  }
  return s + ")";
}

std::string ends_text(const Reaction& r) {
  std::string s;
  for (std::size_t k = 0; k < r.ends.size(); ++k)
    s += std::string(k ? ", " : "") + "bar " + std::to_string(r.ends[k][0]) + " end " +
         std::to_string(r.ends[k][1]);
  return s;
}

void reactions_text(const Findings& f, std::string& out) {
  if (!f.solved) {
    out += "Reactions: none, as there is no double-precision solution.\n";
    return;
  }
  if (f.reactions.empty()) {
    out += "Reactions: no degree of freedom is restrained.\n";
    return;
  }
  double force = 0, moment = 0;
  for (const Reaction& r : f.reactions)
    for (int k = 0; k < 3; ++k) {
      force = std::max(force, std::fabs(r.force[k]));
      moment = std::max(moment, std::fabs(r.moment[k]));
    }
  out += f.geometry_used ? "Reactions on the frame at its support nodes, global axes (force, moment):\n"
                         : "Reactions on the frame at each supported bar end, global axes (force, moment):\n";
  int idle = 0;
  for (const Reaction& r : f.reactions) {
    bool carries = false;
    for (int k = 0; k < 3; ++k)
      carries = carries || std::fabs(r.force[k]) > NEGLIGIBLE * force ||
                std::fabs(r.moment[k]) > NEGLIGIBLE * moment;
    if (!carries) {
      ++idle;
      continue;
    }
    out += "  ";
    if (r.xyz) out += "at " + triple(*r.xyz, 0) + ", ";
    out += ends_text(r) + ":\n      " + triple(r.force, force) + "  " + triple(r.moment, moment) + "\n";
  }
  if (idle > 0)
    out += "  " + std::to_string(idle) + (idle == 1 ? " restrained point carries" : " restrained points carry") +
           " nothing.\n";
  if (f.equilibrium) {
    const auto& e = *f.equilibrium;
    const auto [force_size, moment_size] = f.equilibrium_size;
    out += "Loads and reactions together: force " + triple({e[0], e[1], e[2]}, force_size) +
           ", moment about the origin " + triple({e[3], e[4], e[5]}, moment_size);
    const double share = std::fmax(std::fabs(e[3]), std::fmax(std::fabs(e[4]), std::fabs(e[5]))) / moment_size;
    if (share >= NEGLIGIBLE) out += ", " + ratio_text(share) + " of the moments summed";
    out += "\n";
  }
}

}  // namespace

std::string text_report(const Findings& f) {
  std::string out = "framecheck: " + f.title + "\n";
  out += "KARKp0.DAT: " + count_text(f.neq, "unknown", "unknowns") + ", " +
         count_text(f.nbars, "bar", "bars");
  if (f.analysed) out += ", half-band " + std::to_string(f.half_band);
  out += f.geometry_present ? "; COS.DAT present\n" : "; no COS.DAT\n";
  out += "\n";

  if (!f.analysed) {
    out += "Analysis in double precision: not done (" + f.not_analysed + ").\n";
  } else {
    out += "Analysis in double precision: ";
    if (!f.solved)
      out += "no solution: the frame is a mechanism";
    else
      out += "solved, error bound " + (f.error_bound < 1e-15 ? std::string("below 1e-15") : ratio_text(f.error_bound));
    if (f.solved && !f.held.empty()) out += ", with unknowns " + number_list(f.held) + " held at 0";
    out += ".\n";
    if (f.condition)
      out += "Condition number " + ratio_text(*f.condition) +
             " (matrix scaled to unit diagonal): single precision loses " +
             number_text(std::round(*f.digits_lost * 10) / 10) +
             " of its 7.2 digits (relative error bound cond·2⁻²⁴ = " +
             ratio_text(*f.error_bound_single) + ").\n";

    const LegacyResult& l = f.legacy;
    if (!l.finished) {
      out += "framecalc's own result: none, " + l.why + ".\n";
    } else {
      out += "framecalc's own result: error parameter " + std::to_string(stiffness::error_parameter(l.solution));
      if (f.residual) out += ", residual " + ratio_text(*f.residual) + " of the largest load";
      out += ".\n";
      if (f.precision) {
        const auto& p = *f.precision;
        out += "  against double precision (largest difference / largest value): translations " +
               ratio_text(p[0]) + ", rotations " + ratio_text(p[1]) + ", end forces " +
               ratio_text(p[2]) + ", end moments " + ratio_text(p[3]) + "\n";
      }
    }
    if (f.mechanism_lines.empty()) {
      out += "Mechanisms: none.\n";
    } else {
      out += "Mechanisms:\n";
      for (const std::string& line : f.mechanism_lines) out += "  " + line + "\n";
    }
    reactions_text(f, out);
  }

  if (f.geometry_used)
    out += "Geometry: the lengths and angles of " +
           count_text(f.geometry_bars_compared, "bar", "bars") + " compared with COS.DAT.\n";
  else if (!f.geometry_present)
    out += "Geometry: no COS.DAT, so not compared; reactions are per bar end.\n";
  else
    out += "Geometry: COS.DAT is not this model's, so not compared; reactions are per bar end.\n";
  out += "Typing: ";
  out += f.decimal_commas == 0 ? "no decimal comma" : count_text(f.decimal_commas, "line", "lines") + " with decimal commas";
  out += f.unused_unknowns == 0 ? "; every unknown is used by a bar.\n"
                                : "; " + count_text(f.unused_unknowns, "unknown", "unknowns") + " used by no bar.\n";

  out += "\n";
  if (f.warnings.empty()) {
    out += "Every check passes.\n";
  } else {
    out += std::to_string(f.warnings.size()) + (f.warnings.size() == 1 ? " warning:\n" : " warnings:\n");
    for (const Warning& w : f.warnings) out += "  " + w.kind + ": " + w.text + "\n";
  }
  return out;
}

std::string help_text() {
  return "Run in the folder of a model, after framecalc or without it. framecheck reads\n"
         "KARKp0.DAT (and COS.DAT when it is there), writes no file and asks nothing.\n"
         "It analyses the model again in double precision (its own bar stiffness, LAPACK's\n"
         "band Cholesky) and checks:\n"
         "  1. that the double-precision analysis solves, with its error bound;\n"
         "  2. framecalc's own displacements and end forces, computed in-process, against\n"
         "     it: largest difference / largest value per kind; above 1e-3 a warning;\n"
         "  3. the residual of framecalc's displacements (above 1e-3 a warning) and the\n"
         "     condition number of the matrix scaled to unit diagonal, with the digits\n"
         "     single precision loses to it and the relative error bound cond*2^-24;\n"
         "  4. mechanisms: unknowns that nothing resists, and the parts of the frame that\n"
         "     can move without deforming;\n"
         "  5. the support reactions in global axes, per support node with COS.DAT (with\n"
         "     the equilibrium of loads and reactions), else per bar end;\n"
         "  6. the lengths and angles of KARKp0.DAT against COS.DAT, within their printed\n"
         "     rounding (6 digits, 0.01 degree);\n"
         "  7. decimal commas in real values, and unknowns that no bar uses.\n"
         "Units are those of the model (cm, rad, kgf).\n"
         "\n"
         "  --json   one JSON document instead of the text\n"
         "\n"
         "Exit status: 0 every check passes, 2 a check failed, 1 the model could not be read.\n";
}

}  // namespace framecheck
