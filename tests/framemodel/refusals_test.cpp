//===- refusals_test.cpp - Every bad input: one line, exit 1, no file ----===//
//
// framemodel runs as a program in a scratch folder that holds the model and
// the files of an earlier run. Each row is a fault: the run must end with
// exit status 1, nothing on standard output, exactly the row's line on
// standard error, and every file of the folder as it was.
//
//===----------------------------------------------------------------------===//
#include "model_support.hpp"

#include <cmath>

namespace {

using model_support::FRAME;
using model_support::with;

// prefix comes last and has a default, so a row that gives its full line can leave it out. The
// other fields are set by position, and a new one put between them would shift the values of the
// rows.
struct Row {
  const char* what;
  std::string file;   // the model's name
  std::string model;  // its bytes
  std::vector<std::string> args;  // after the model's name
  std::string line;   // standard error, without its CR LF
  bool prefix = false;  // `line` is only how it begins (the TOML library's own words follow)
};

// The path is the same for each row: lay out the folder, remember it, run, then compare the
// status, both outputs and the folder. A new refusal therefore needs only a row. The checks after
// the run are EXPECTs, so a failing row doesn't stop the ones after it, and the trace names the
// row that failed.
void check_rows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Declared inside the loop, so each row has its own folder and doesn't meet the files of the
    // row before.
    test_support::ScratchDir dir;
    test_support::write_file(row.file, row.model);
    std::filesystem::create_directory("LC1");
    // The text is no valid model on purpose: it only has to be recognisable, so that a run that
    // replaces or removes it before finding the fault is noticed.
    test_support::write_file("LC1/KARKp0.DAT", "AN EARLIER MODEL\r\n");
    test_support::write_file("MODEL.JSON", "{}\n");
    // Taken after the model and the earlier files are written, so the comparison at the end covers
    // them all, the model included.
    const auto before = model_support::tree();
    // The model's name goes first and the row's own arguments after it, the order in which a user
    // would type them.
    std::vector<std::string> args = {row.file};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const test_support::RunResult r = model_support::framemodel(args);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("", r.out);
    // The first line end must be the last character, which rules out both a second line and a
    // missing end. With an empty r.err, size() - 1 wraps round to npos and find returns npos as
    // well, so this check passes; the comparison with the row's line below is what fails then.
    EXPECT_EQ(r.err.size() - 1, r.err.find('\n')) << "not one line: " << r.err;
    if (row.prefix) {
      // Position 0 and not merely found: the row's text must open the message, with nothing
      // printed before it.
      EXPECT_EQ(0u, r.err.find(row.line)) << r.err;
      // A row with a prefix doesn't pin the end of its line, so the closing CR LF is checked
      // separately here. The comparison in the other branch already includes it.
      EXPECT_EQ(r.err.size() - 2, r.err.find("\r\n")) << r.err;
    } else {
      EXPECT_EQ(row.line + "\r\n", r.err);
    }
    // Compared as a whole, so a new file, a changed one and a missing one all count as a failure.
    EXPECT_EQ(before, model_support::tree());
  }
}

// FRAME with a load case's bar loads.
std::string loaded(const std::string& loads) {
  return with(FRAME, "name = \"one\"", "name = \"one\"\nbar_loads = [ " + loads + " ]");
}

// A line of n + 1 nodes along X and n bars between them; `bar` is added to
// every bar.
std::string line_of_bars(int n, const std::string& bar = "") {
  // With 1000 bars the model is one over the limit of 999. With 999 bars, each released at both
  // ends, the refusal counts 7992 unknowns, which is 8 for each of the 999 nodes that are not
  // fixed. 749 of them take 5992, within 5994, and the 750th makes 6000, so N750 is the node
  // named.
  std::string t = model_support::HEAD + "[nodes]\n";
  // The loop runs to n inclusive, as n bars in a row need n + 1 nodes. They lie 1 apart along X,
  // so no bar has zero length.
  for (int k = 0; k <= n; ++k) t += "N" + std::to_string(k) + " = [" + std::to_string(k) + ", 0, 0]\n";
  for (int k = 0; k < n; ++k) t += model_support::bar("N" + std::to_string(k), "N" + std::to_string(k + 1), bar);
  // Only N0 is supported and there is no load case. The rows that use this text expect the refusal
  // for its size.
  return t + "[supports]\nN0 = \"fixed\"\n";
}

// A hub at the origin and n bars out to nodes on a circle, each held only
// along X: every node's numbers meet the hub's, so no order keeps the band
// small.
std::string star(int n) {
  // With n = 990 the bars stay under their own limit of 999, so the band is what gets refused. The
  // hub has 3 unknowns and each outer node 5, which makes 4953. A half-band of 4947 plus the
  // diagonal gives 4953 rows of 4948 entries, less the 4947 * 4948 / 2 that fall outside the
  // matrix: 12268566, against a limit of 4194304.
  std::string t = model_support::HEAD + "[nodes]\nH = [0, 0, 0]\n";
  // 6.283 is a little less than a full turn, and the angle of node k is its share k / n of it, so
  // the nodes are spread round the circle and no two coincide.
  for (int k = 0; k < n; ++k)
    t += "R" + std::to_string(k) + " = [" + std::to_string(std::cos(k * 6.283 / n) * 10) + ", " +
         std::to_string(std::sin(k * 6.283 / n) * 10) + ", 0]\n";
  for (int k = 0; k < n; ++k) t += model_support::bar("H", "R" + std::to_string(k));
  // The hub's three translations are held and its rotations are free: the 3 unknowns that it adds
  // to the count.
  t += "[supports]\nH = [1, 1, 1, 0, 0, 0]\n";
  // The supports are written in a second loop because the outer nodes' lines must all stand in the
  // [supports] table, after the bars.
  for (int k = 0; k < n; ++k) t += "R" + std::to_string(k) + " = [1, 0, 0, 0, 0, 0]\n";
  return t;
}

// A column A-M-B in two bars, pinned at both supports and freed to turn
// about its axis at A and B only, and one load case holding `loads`.
std::string split_column(const std::string& loads) {
  return model_support::HEAD + "[nodes]\nA = [0, 0, 0]\nM = [0, 0, 2]\nB = [0, 0, 4]\n" +
         model_support::bar("A", "M", "release = { end1 = \"all\" }\n") +
         model_support::bar("M", "B", "release = { end2 = \"all\" }\n") +
         "[supports]\nA = \"pinned\"\nB = \"pinned\"\n[[load_cases]]\nname = \"one\"\n" + loads;
}

// Most rows are FRAME with one piece of text exchanged, so that the rest of the model is sound and
// the fault named is the one put in. The expected places are a line and a column, both counted
// from 1, in the text after the exchange: a row that adds a line above the fault has a number one
// higher. Adding a line to FRAME would move the places below it in the same way.
TEST(Refusals, ModelToml) {
  // D is a node that no bar reaches. By itself it is no fault; the rows that use it add a support
  // or a load there.
  const std::string node_d = with(FRAME, "C = [5, 0, 4]", "C = [5, 0, 4]\nD = [9, 9, 9]");
  const std::string bar2 = "nodes = [\"B\", \"C\"]";
  const std::string plane_xz = with(FRAME, "[materials]", "plane = \"xz\"\n[materials]");
  // Turns the frame from the plane xz into xy by moving B and C from z = 4 to y = 4. The density
  // is added for the self-weight row: without it that row would be refused for the missing density
  // and would not reach the check of the plane.
  const std::string plane_xy = with(with(with(with(plane_xz, "\"xz\"", "\"xy\""), "B = [0, 0, 4]", "B = [0, 4, 0]"),
                                         "C = [5, 0, 4]", "C = [5, 4, 0]"),
                                    "G = 8.1e7 }", "G = 8.1e7, density = 78.5 }");
  std::string many_cases = FRAME;
  for (int k = 2; k <= 1000; ++k) many_cases += "[[load_cases]]\nname = \"c" + std::to_string(k) + "\"\n";
  // Units and nodes only. The expected message is about the number of nodes, though materials,
  // bars and supports are absent as well, so the count has to be checked before those are asked
  // for.
  std::string many_nodes = "units = { length = \"m\", force = \"kN\" }\n[nodes]\n";
  for (int k = 0; k < 1999; ++k) many_nodes += "N" + std::to_string(k) + " = [0, 0, " + std::to_string(k) + "]\n";
  // The range rows depend on the conversion to cm and kgf. E = 2.1e41 kN/m2 becomes 2.1414e39
  // kgf/cm2, over 3.4e38, so it is refused at its own place in the file. Iy = 1e20 m4 is 1e28 cm4,
  // which fits; only its product with E, 2.1414e34, exceeds 1e30, and as that belongs to no single
  // value the message gives no line. The rows with true at the end pin just the beginning, since
  // what follows is the TOML library's wording or a long quotation.
  check_rows({
      {"not TOML", "m.toml", with(FRAME, "A = [0, 0, 0]", "A = [0, 0, 0"), {}, "framemodel: m.toml:8:1: not TOML: ", true},
      // toml++ 3.3 alone met undefined behaviour on these (toml.hpp).
      {"a Cyrillic letter outside a string", "m.toml", with(FRAME, "A = [0, 0, 0]", "A = [0, 0, 0] Ж"), {},
       "framemodel: m.toml:7:15: not TOML: ", true},
      {"a Cyrillic bare key", "m.toml", with(FRAME, "A = [0, 0, 0]", "Узел = [0, 0, 0]"), {},
       "framemodel: m.toml:7:1: not TOML: ", true},
      // The found text is the model's own: a refusal stays one line whatever it holds.
      {"a string over several lines", "m.toml", with(FRAME, "nodes = [\"B\", \"C\"]", "nodes = [\"B\", \"\"\"C\nD\"\"\"]"), {},
       "framemodel: m.toml:", true},
      {"a line end inside the TOML library's quote", "m.toml", with(FRAME, "A = [0, 0, 0]", "A = f\r\n"), {},
       "framemodel: m.toml:7:", true},
      {"a 10,000-letter node name", "m.toml", with(FRAME, "nodes = [\"B\", \"C\"]", "nodes = [\"B\", \"" + std::string(10000, 'X') + "\"]"), {},
       "framemodel: m.toml:", true},
      {"a node named twice", "m.toml", with(FRAME, "C = [5, 0, 4]", "C = [5, 0, 4]\nB = [1, 1, 1]"), {},
       "framemodel: m.toml:10:5: not TOML: ", true},
      {"an unknown key", "m.toml", with(FRAME, "[supports]", "[suports]"), {},
       "framemodel: m.toml:18:2: expected a key of the model (title, units, plane, answer, materials, sections, nodes, "
       "bars, supports, load_cases, combinations), found the key \"suports\""},
      {"an unknown key in a table", "m.toml", with(FRAME, "G = 8.1e7", "G = 8.1e7, nu = 0.3"), {},
       "framemodel: m.toml:3:33: expected a key of material \"steel\" (E, G, density), found the key \"nu\""},
      {"a wrong type", "m.toml", with(FRAME, "E = 2.1e8", "E = \"2.1e8\""), {},
       "framemodel: m.toml:3:15: expected a number for E of material \"steel\", found the string \"2.1e8\""},
      {"a key missing", "m.toml", with(FRAME, "section = \"S\"\nmaterial = \"steel\"\n[supports]", "material = \"steel\"\n[supports]"), {},
       "framemodel: m.toml:14:1: expected the key section in bar 2, found none"},
      {"a bar to a missing node", "m.toml", with(FRAME, bar2, "nodes = [\"B\", \"D\"]"), {},
       "framemodel: m.toml:15:15: expected the name of a node for end 2 of bar 2, found the string \"D\""},
      {"a bar from a node to itself", "m.toml", with(FRAME, bar2, "nodes = [\"B\", \"B\"]"), {},
       "framemodel: m.toml:15:9: expected two different nodes for bar 2, found node \"B\" twice"},
      {"a bar of zero length", "m.toml", with(FRAME, "C = [5, 0, 4]", "C = [0, 0, 4]"), {},
       "framemodel: m.toml:14:1: expected bar 2 between two points apart, found nodes \"B\" and \"C\" at one point"},
      {"an orientation node on the bar's line", "m.toml", with(FRAME, bar2, bar2 + "\norient = { node = \"B\" }"), {},
       "framemodel: m.toml:16:10: expected an orientation off the axis of bar 2, found node \"B\" on its line"},
      {"an orientation vector along the bar", "m.toml", with(FRAME, bar2, bar2 + "\norient = { vector = [-2, 0, 0] }"), {},
       "framemodel: m.toml:16:10: expected an orientation off the axis of bar 2, found a vector along it"},
      {"two orientations", "m.toml", with(FRAME, bar2, bar2 + "\norient = { roll = 3, node = \"A\" }"), {},
       "framemodel: m.toml:16:10: expected one of node, point, vector or roll for the orientation of bar 2, found 2 "
       "of them"},
      {"a hinge about a local axis that is no global one", "m.toml",
       with(with(FRAME, "C = [5, 0, 4]", "C = [3, 4, 4]"), bar2, bar2 + "\nrelease = { end1 = [\"my\"] }"), {},
       "framemodel: m.toml:16:20: expected a hinge about a global axis at end 1 of bar 2, found local y along (-0.8, "
       "0.6, 0)"},
      {"a release of a translation", "m.toml", with(FRAME, bar2, bar2 + "\nrelease = { end2 = [\"ry\", \"ux\"] }"), {},
       "framemodel: m.toml:16:27: expected a rotation to release at end 2 of bar 2: rx, ry, rz (global), mx, my, mz "
       "(local) or all, found the string \"ux\""},
      {"a rotation released twice", "m.toml", with(FRAME, bar2, bar2 + "\nrelease = { end2 = [\"ry\", \"ry\"] }"), {},
       "framemodel: m.toml:16:27: expected each rotation released once at end 2 of bar 2, found the string \"ry\" "
       "again"},
      {"two bars of one name", "m.toml",
       with(with(FRAME, bar2, bar2 + "\nname = \"beam\""), "nodes = [\"A\", \"B\"]", "nodes = [\"A\", \"B\"]\nname = \"beam\""),
       {}, "framemodel: m.toml:17:8: expected a bar name not yet given, found the string \"beam\", the name of bar 1"},
      {"a support on a node no bar reaches", "m.toml", with(node_d, "A = \"fixed\"", "A = \"fixed\"\nD = \"pinned\""), {},
       "framemodel: m.toml:21:1: expected a support on a node a bar reaches, found node \"D\", which no bar reaches"},
      {"a support on no node", "m.toml", with(FRAME, "A = \"fixed\"", "A = \"fixed\"\nQ = \"fixed\""), {},
       "framemodel: m.toml:20:1: expected the name of a node for a support, found the key \"Q\""},
      {"a roller free in no known direction", "m.toml", with(FRAME, "A = \"fixed\"", "A = { roller = [\"w\"] }"), {},
       "framemodel: m.toml:19:17: expected a free direction x, y or z for the support of node \"A\", found the "
       "string \"w\""},
      {"a node off the plane of a plane frame", "m.toml",
       with(with(FRAME, "C = [5, 0, 4]", "C = [5, 0.5, 4]"), "[materials]", "plane = \"xz\"\n[materials]"), {},
       "framemodel: m.toml:10:1: expected y = 0 as at node \"A\" (the frame is plane), found 0.5"},
      {"a point load beyond its bar", "m.toml", loaded("{ bars = [2], point = { at = 6, force = [0, 0, 1] } }"), {},
       "framemodel: m.toml:22:15: expected a position 0 <= x <= its length on bar 2 (5 m long), found 6"},
      {"a trapezoid backwards", "m.toml",
       loaded("{ bars = [2], trapezoid = { from = 3, to = 2, w1 = [0, 0, 1], w2 = [0, 0, 1] } }"), {},
       "framemodel: m.toml:22:15: expected a load from 0 <= x1 < x2 <= its length on bar 2 (5 m long), found x1 = 3, "
       "x2 = 2"},
      {"a trapezoid to a negative length", "m.toml",
       loaded("{ bars = [2], trapezoid = { from = 1, to = -1, w1 = [0, 0, 1], w2 = [0, 0, 1] } }"), {},
       "framemodel: m.toml:22:15: expected a load from 0 <= x1 < x2 <= its length on bar 2 (5 m long), found x1 = 1, "
       "x2 = -1"},
      {"a load on no bar", "m.toml", loaded("{ bars = [3], uniform = [0, 0, 1] }"), {},
       "framemodel: m.toml:22:25: expected a bar number 1..2, found the integer 3"},
      {"two loads in one bar load", "m.toml", loaded("{ bars = [1], uniform = [0, 0, 1], point = { at = 1, force = [1, 0, 0] } }"),
       {}, "framemodel: m.toml:22:15: expected one of uniform, trapezoid, point or moment in bar load 1 of load case "
           "\"one\", found 2 of them"},
      {"a projected load in local axes", "m.toml", loaded("{ bars = [1], uniform = [0, 0, 1], axes = \"local\", per = \"projected\" }"),
       {}, "framemodel: m.toml:22:72: expected per = \"projected\" only on a distributed load in global axes, found it "
           "on bar load 1 of load case \"one\""},
      {"self-weight without a density", "m.toml", with(FRAME, "name = \"one\"", "name = \"one\"\nself_weight = [0, 0, -1]"),
       {}, "framemodel: m.toml:22:15: expected a density for the material of bar 1 (\"steel\") under the self-weight of "
           "\"one\", found none"},
      {"a moment nothing resists", "m.toml",
       with(with(FRAME, bar2, bar2 + "\nrelease = { end2 = \"all\" }"), "force = [0, 0, -1]", "moment = [0, 2, 0]"), {},
       "framemodel: m.toml:23:11: expected a nodal load that a bar or a support resists, found a moment about Y at "
       "node \"C\", which no bar stiffens"},
      {"a load on a node no bar reaches", "m.toml", with(node_d, "node = \"C\"", "node = \"D\""), {},
       "framemodel: m.toml:23:11: expected a nodal load that a bar or a support resists, found a force along Z at "
       "node \"D\", which no bar reaches"},
      // A plane frame's plane holds its own components everywhere, but
      // nothing carries a load on them.
      {"a nodal force across a plane frame's plane", "m.toml", with(plane_xz, "force = [0, 0, -1]", "force = [0, 3, -1]"),
       {}, "framemodel: m.toml:23:11: expected a load in the frame's plane xz, found a force along Y at node \"C\", which "
           "no support holds"},
      {"a nodal moment turning a plane frame out of its plane", "m.toml",
       with(plane_xz, "force = [0, 0, -1]", "moment = [1e-3, 0, 0]"), {},
       "framemodel: m.toml:23:11: expected a load in the frame's plane xz, found a moment about X at node \"C\", "
       "which no support holds"},
      {"a bar load across a plane frame's plane", "m.toml",
       with(plane_xz, "name = \"one\"", "name = \"one\"\nbar_loads = [ { bars = [2], uniform = [0, -5, 0] } ]"), {},
       "framemodel: m.toml:23:15: expected a load in the frame's plane xz, found a force along Y at node \"B\" from "
       "the load on bar 2, which no support holds"},
      {"a torque at a released end of a plane frame's bar", "m.toml",
       with(with(plane_xz, bar2, bar2 + "\nrelease = { end1 = \"all\" }"), "name = \"one\"",
            "name = \"one\"\nbar_loads = [ { bars = [2], moment = { at = 2, moment = [3, 0, 0] } } ]"),
       {}, "framemodel: m.toml:24:15: expected a load in the frame's plane xz, found a moment about X at end 1 of bar 2, "
           "which is released there"},
      {"self-weight across a plane frame's plane", "m.toml",
       with(with(plane_xy, "force = [0, 0, -1]", "force = [0, -1, 0]"), "name = \"one\"",
            "name = \"one\"\nself_weight = [0, 0, -1]"),
       {},
       "framemodel: m.toml:23:15: expected a load in the frame's plane xy, found a force along Z at node \"B\" from "
       "the load on bar 1, which no support holds"},
      // A bar whose rotation along it is released at both ends turns freely.
      {"a torque on a pin-ended bar", "m.toml",
       with(with(with(FRAME, bar2, bar2 + "\nrelease = { end1 = \"all\", end2 = \"all\" }"), "A = \"fixed\"",
                 "A = \"fixed\"\nC = \"pinned\""),
            "name = \"one\"", "name = \"one\"\nbar_loads = [ { bars = [2], moment = { at = 2, moment = [4, 0, 0] } } ]"),
       {}, "framemodel: m.toml:24:15: expected no torque on bar 2, which turns freely about its axis (its rotation "
           "along it is released at both ends), found a moment of 4 kN m about its axis"},
      {"a torque on a pin-ended member split at a middle node", "m.toml",
       split_column("bar_loads = [ { bars = [2], moment = { at = 1, moment = [0, 0, -2] } } ]\n"), {},
       "framemodel: m.toml:25:15: expected no torque on bar 2, which turns freely about its axis (its rotation "
       "along it is released at both ends of its line of bars), found a moment of -2 kN m about its axis"},
      {"every component held", "m.toml", with(FRAME, "A = \"fixed\"", "A = \"fixed\"\nB = \"fixed\"\nC = \"fixed\""),
       {}, "framemodel: m.toml: expected at least 2 unknowns (framecalc's band solver needs them), found none: every "
           "component is held"},
      {"one unknown", "m.toml", with(FRAME, "A = \"fixed\"", "A = \"fixed\"\nB = \"fixed\"\nC = [1, 1, 0, 1, 1, 1]"), {},
       "framemodel: m.toml: expected at least 2 unknowns (framecalc's band solver needs them), found 1"},
      {"more than 999 load cases", "m.toml", many_cases, {},
       "framemodel: m.toml:2019:1: expected at most 999 load cases, found more"},
      {"a combination of no case", "m.toml", FRAME + "[[combinations]]\nname = \"c\"\nfactors = { two = 1.5 }\n", {},
       "framemodel: m.toml:25:13: expected the name of a load case in combination \"c\", found the key \"two\""},
      {"two load cases of one name", "m.toml", FRAME + "[[load_cases]]\nname = \"one\"\n", {},
       "framemodel: m.toml:24:8: expected a load case name not yet given, found the string \"one\""},
      {"an unknown unit", "m.toml", with(FRAME, "\"m\"", "\"ft\""), {},
       "framemodel: m.toml:1:20: expected a length unit (m, cm or mm), found the string \"ft\""},
      {"no units", "m.toml", with(FRAME, "units = { length = \"m\", force = \"kN\" }", "title = \"no units\""), {},
       "framemodel: m.toml: expected units = { length = ..., force = ... } in the file or --units on the command "
       "line, found neither"},
      {"units that --units contradicts", "m.toml", FRAME, {"--units", "mm,kN"},
       "framemodel: m.toml:1:9: expected the units --units names (mm,kN), found m,kN"},
      {"an answer beyond the unknowns", "m.toml", "answer = [13, 1]\n" + FRAME, {},
       "framemodel: m.toml:1:10: expected an answer of unknowns 1..12, found 13, 1"},
      {"a value beyond single precision", "m.toml", with(FRAME, "E = 2.1e8", "E = 2.1e41"), {},
       "framemodel: m.toml:3:15: expected a value for E of material \"steel\" within single precision once in cm and "
       "kgf (up to 3.4e38), found 2.1e+41 (2.1414e+39 in cm and kgf)"},
      {"a stiffness beyond any frame's, of values within single precision", "m.toml",
       with(FRAME, "Iy = 2e-6", "Iy = 1e20"), {},
       "framemodel: m.toml: a value the model gives is beyond any frame's (MODEL.JSON: bars[0].EIy: expected a number "
       "of at most 1e30 in size, found 2.14140405e+34); check its values and units"},
      {"a number that is no number", "m.toml", with(FRAME, "E = 2.1e8", "E = nan"), {},
       "framemodel: m.toml:3:15: expected a finite number for E of material \"steel\", found the number nan"},
      {"more than 999 bars", "m.toml", line_of_bars(1000), {},
       "framemodel: m.toml:5004:1: expected at most 999 bars, found more"},
      {"more than 1998 nodes", "m.toml", many_nodes, {}, "framemodel: m.toml:2001:1: expected at most 1998 nodes, found more"},
      {"more than 5994 unknowns", "m.toml", line_of_bars(999, "release = { end1 = \"all\", end2 = \"all\" }\n"), {},
       "framemodel: m.toml:757:1: expected at most 5994 unknowns, found 7992, more than that from node \"N750\" on"},
      {"more than 4,194,304 band entries", "m.toml", star(990), {},
       "framemodel: m.toml:4954:1: expected at most 4194304 band entries, found 12268566 (4953 unknowns, half-band "
       "4947 at bar 990)"},
  });
}

// A portal of two columns and a beam, N and mm, with `load_case` as its one
// load case and `analysis` as its five analysis numbers.
std::string portal_3dd(const std::string& load_case, const std::string& analysis = "0 0 10 2.5 -1") {
  return "Portal\n"
         "4\n1 0 0 0 0\n2 0 0 3000 0\n3 4000 0 3000 0\n4 4000 0 0 0\n"
         "2\n1 1 1 1 1 1 1\n4 1 1 1 1 1 1\n"
         "3\n"
         "1 1 2 5380 2000 2000 2.01e5 8.356e7 6.04e6 210000 81000 0 7.85e-9\n"
         "2 2 3 5380 2000 2000 2.01e5 8.356e7 6.04e6 210000 81000 0 7.85e-9\n"
         "3 4 3 5380 2000 2000 2.01e5 8.356e7 6.04e6 210000 81000 0 7.85e-9\n" +
         analysis + "\n1\n" + load_case;
}

// Three gravity components, then six counts of zero: nodal, uniform, trapezoidal and point loads,
// temperature loads, and prescribed displacements. The order is fixed by the format, and the
// reader knows a count only by its position.
const std::string NO_LOADS = "0 0 0\n0\n0\n0\n0\n0\n0\n";

TEST(Refusals, Frame3dd) {
  check_rows({
      {"a temperature load", "p.3dd", portal_3dd("0 0 0\n0\n0\n0\n0\n1  # temperature\n2 1e-5 10 10 20 20 20 20\n0\n"), {},
       "framemodel: p.3dd:21:1: expected 0 temperature loads of load case 1 (the package analyses no temperature "
       "loads), found \"1\""},
      {"a prescribed displacement", "p.3dd", portal_3dd("0 0 0\n0\n0\n0\n0\n0\n1\n1 0 0 1 0 0 0\n"), {},
       "framemodel: p.3dd:22:1: expected 0 prescribed displacements of load case 1 (the package analyses none), "
       "found \"1\""},
      {"geometric stiffness", "p.3dd", portal_3dd(NO_LOADS, "0 1 10 2.5 -1"), {},
       "framemodel: p.3dd:14:3: expected 0 for the geometric stiffness flag (the package analyses to first order "
       "only), found \"1\""},
      {"a word for a number", "p.3dd", with(portal_3dd(NO_LOADS), "2 0 0 3000 0", "2 0 0 three 0"), {},
       "framemodel: p.3dd:4:7: expected a number for a coordinate of node 2, found \"three\""},
      {"a count that is no integer", "p.3dd", with(portal_3dd(NO_LOADS), "3\n1 1 2", "3.0\n1 1 2"), {},
       "framemodel: p.3dd:10:1: expected an integer for the number of elements, found \"3.0\""},
      {"a file cut short", "p.3dd", portal_3dd("0 0 0\n1\n2 10 0 0\n"), {},
       "framemodel: p.3dd:19:1: expected the load of node 2 of load case 1, found the end of the file"},
      {"a node beyond the count", "p.3dd", with(portal_3dd(NO_LOADS), "4 4000 0 0 0", "5 4000 0 0 0"), {},
       "framemodel: p.3dd:6:1: expected a node number 1..4, found \"5\""},
      {"a node given twice", "p.3dd", with(portal_3dd(NO_LOADS), "4 4000 0 0 0", "3 4000 0 0 0"), {},
       "framemodel: p.3dd:6:1: expected a node number not yet given, found \"3\""},
      {"a reaction flag of 2", "p.3dd", with(portal_3dd(NO_LOADS), "4 1 1 1 1 1 1", "4 1 1 2 1 1 1"), {},
       "framemodel: p.3dd:9:7: expected 0 or 1 for a reaction of node 4, found \"2\""},
      {"an element to a missing node", "p.3dd", with(portal_3dd(NO_LOADS), "3 4 3 5380", "3 4 7 5380"), {},
       "framemodel: p.3dd:13:5: expected a node number 1..4, found \"7\""},
      {"an element of zero length", "p.3dd", with(portal_3dd(NO_LOADS), "3 4000 0 3000 0", "3 0 0 3000 0"), {},
       "framemodel: p.3dd:12:1: expected bar 2 between two points apart, found nodes \"2\" and \"3\" at one point"},
      {"more than 999 elements", "p.3dd", with(portal_3dd(NO_LOADS), "3\n1 1 2", "1000\n1 1 2"), {},
       "framemodel: p.3dd:10:1: expected at most 999 for the number of elements, found \"1000\""},
      {"a trapezoid to a negative length", "p.3dd",
       portal_3dd("0 0 0\n0\n0\n1\n2 0 0 0 0\n0 0 0 0\n500 -1 1 1\n0\n0\n0\n"), {},
       "framemodel: p.3dd:22:1: expected a load from 0 <= x1 < x2 <= its length on bar 2 (4000 cm long), found x1 = "
       "500, x2 = -1"},
      {"more than 999 load cases", "p.3dd", with(portal_3dd(NO_LOADS), "-1\n1\n", "-1\n1000\n"), {},
       "framemodel: p.3dd:15:1: expected at most 999 for the number of static load cases, found \"1000\""},
      {"a trapezoid beyond its element", "p.3dd", portal_3dd("0 0 0\n0\n0\n1\n2 0 0 0 0\n0 0 0 0\n3000 4500 1 1\n0\n0\n0\n"),
       {}, "framemodel: p.3dd:22:1: expected a load from 0 <= x1 < x2 <= its length on bar 2 (4000 cm long), found "
           "x1 = 3000, x2 = 4500"},
  });
}

TEST(Refusals, CommandLine) {
  // Each refusal of the command line ends with this text, on the same line as the reason. A new
  // option has to be added here as well as in the program, or every row fails.
  const std::string usage =
      "; usage: framemodel MODEL [--units LENGTH,FORCE] [--numbering small-band|as-given] [-o FOLDER] [--help | "
      "--version]";
  // why is what stands between "framemodel: " and the usage text. The rows cover an option written
  // with a blank and one with an equals sign, a value that is missing, and an option given twice,
  // which is refused even when both values are the same.
  const struct {
    std::vector<std::string> args;
    std::string why;
  } rows[] = {
      {{}, "no model named"},
      {{"m.toml", "n.toml"}, "one model at a time, not also 'n.toml'"},
      {{"m.txt"}, "the model 'm.txt' is neither a .toml nor a .3dd file"},
      {{"m.toml", "--unit", "m,kN"}, "unknown argument '--unit'"},
      {{"m.toml", "--units", "ft,kN"}, "--units needs LENGTH,FORCE (m, cm or mm; kN, N, kgf or tf), not 'ft,kN'"},
      {{"m.toml", "--units=m"}, "--units needs LENGTH,FORCE (m, cm or mm; kN, N, kgf or tf), not 'm'"},
      {{"m.toml", "--numbering", "rcm"}, "--numbering is small-band or as-given, not 'rcm'"},
      {{"m.toml", "--numbering=as-given", "--numbering", "as-given"}, "--numbering given twice"},
      {{"m.toml", "-o"}, "-o needs a value"},
  };
  // Unlike check_rows, this loop passes the arguments exactly as the row has them, as some rows
  // must name no model or two.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    test_support::ScratchDir dir;
    // A sound model is there in each row, so the command line is the only thing to complain about.
    // n.toml and m.txt are never written: those rows expect to be refused for their arguments, not
    // for a file that cannot be opened.
    test_support::write_file("m.toml", FRAME);
    const auto before = model_support::tree();
    const test_support::RunResult r = model_support::framemodel(row.args);
    EXPECT_EQ(1, r.status);
    // The comparison takes in the whole of standard error, so a second message or a different line
    // end fails it.
    EXPECT_EQ("framemodel: " + row.why + usage + "\r\n", r.err);
    // The model is the only file in the folder, so this also shows that a refused command line
    // writes no output.
    EXPECT_EQ(before, model_support::tree());
  }
}

}  // namespace
