//===- closed_forms_test.cpp - Member loads through framecalc, by hand ---===//
//
// framemodel writes the model, framecalc's own steps solve it (in-process,
// through framecheck's run of them), and a bar's true end forces, framecalc's
// end forces plus its Q_f from MODEL.JSON, must be the textbook ones. The
// end forces are those the nodes exert on the bar, local axes: on a beam
// along X with z up, a support holding a load up gives +z, and the hogging
// moment at a clamped first end is a negative moment about y.
//
//===----------------------------------------------------------------------===//
#include "check_support.hpp"
#include "model_support.hpp"

#include <cmath>

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

constexpr double KN = 1000 / 9.80665;  // kgf
constexpr double KNM = KN * 100;       // kgf cm

// The true end forces of every bar in each load case.
std::vector<std::vector<std::array<double, 12>>> true_end_forces(const std::string& model) {
  test_support::ScratchDir dir;
  write_file("m.toml", model);
  const test_support::RunResult r = model_support::framemodel({"m.toml"});
  EXPECT_EQ(0, r.status) << r.err;
  const results::ModelJson json = results::read_model_json("MODEL.JSON");
  std::vector<std::vector<std::array<double, 12>>> out;
  for (const results::ModelLoadCase& c : json.load_cases) {
    std::map<std::string, std::string> files;
    for (const char* name : {"KARKp0.DAT", "COS.DAT"}) files[name] = read_file(fs::path(c.folder) / name);
    const framecheck::Findings f = check_support::check(files);
    const auto& framecalc = f.framecalc;  // framecalc's single-precision run, as framecheck runs it
    EXPECT_TRUE(framecalc.finished) << framecalc.why;
    EXPECT_EQ(0, stiffness::error_parameter(framecalc.solution));
    std::vector<std::array<double, 12>> bars;
    for (std::size_t b = 0; b < framecalc.forces.size(); ++b) {
      std::array<double, 12> forces{};
      const auto q = c.fixed_end_forces.find(static_cast<int>(b) + 1);
      for (int k = 0; k < 12; ++k)
        forces[k] = framecalc.forces[b][k] + (q == c.fixed_end_forces.end() ? 0 : q->second[k]);
      bars.push_back(forces);
    }
    out.push_back(bars);
  }
  return out;
}

// `want` (bar, end force 1..12, value) against `got`, within 2e-4 of the
// largest value wanted (framecalc is single precision).
void expect_forces(const std::vector<std::array<double, 12>>& got,
                   const std::vector<std::tuple<int, int, double>>& want) {
  double size = 0;
  for (const auto& [bar, k, v] : want) size = std::max(size, std::fabs(v));
  for (const auto& [bar, k, v] : want)
    EXPECT_NEAR(v, got.at(static_cast<std::size_t>(bar - 1)).at(static_cast<std::size_t>(k - 1)), 2e-4 * size)
        << "bar " << bar << ", end force " << k;
}

using model_support::ipe300_frame;

std::string bar(const std::string& a, const std::string& b, const std::string& more = "") {
  return model_support::bar(a, b, more, "IPE300");
}

TEST(ClosedForms, ProppedCantileverUnderAUniformLoad) {
  // 5wL/8 and wL^2/8 at the clamp, 3wL/8 and no moment at the prop.
  const double w = 10, L = 6;
  const auto forces = true_end_forces(ipe300_frame("A = [0, 0, 0]\nB = [6, 0, 0]\n", bar("A", "B"), R"([supports]
A = "fixed"
B = { roller = ["x"] }
[[load_cases]]
name = "uniform"
bar_loads = [ { bars = [1], uniform = [0, 0, -10] } ]
)"));
  expect_forces(forces[0], {{1, 3, 5 * w * L / 8 * KN}, {1, 5, -w * L * L / 8 * KNM}, {1, 9, 3 * w * L / 8 * KN},
                            {1, 11, 0}, {1, 1, 0}, {1, 7, 0}});
}

TEST(ClosedForms, FixedEndBeamUnderAPointLoadInsideABar) {
  // One span of 6 m in two bars, the load 1.5 m from A inside the first:
  // P a b^2 / L^2 at A, P a^2 b / L^2 at B, P b^2 (3a + b) / L^3 up at A.
  const double P = 20, a = 1.5, b = 4.5, L = 6;
  const auto forces = true_end_forces(ipe300_frame("A = [0, 0, 0]\nM = [2, 0, 0]\nB = [6, 0, 0]\n",
                                            bar("A", "M") + bar("M", "B"), R"([supports]
A = "fixed"
B = "fixed"
[[load_cases]]
name = "point"
bar_loads = [ { bars = [1], point = { at = 1.5, force = [0, 0, -20] } } ]
)"));
  expect_forces(forces[0], {{1, 3, P * b * b * (3 * a + b) / (L * L * L) * KN},
                            {1, 5, -P * a * b * b / (L * L) * KNM},
                            {2, 9, P * a * a * (a + 3 * b) / (L * L * L) * KN},
                            {2, 11, P * a * a * b / (L * L) * KNM}});
}

TEST(ClosedForms, PinEndedBracesCarryTheLoadAxially) {
  // Two braces meeting at C, 3 m above the middle of an 8 m span: each
  // carries P / (2 sin) = 25 kN in compression and no moment.
  const std::string pins = "release = { end1 = \"all\", end2 = \"all\" }\n";
  const auto forces = true_end_forces(ipe300_frame("A = [0, 0, 0]\nB = [8, 0, 0]\nC = [4, 0, 3]\n",
                                            bar("A", "C", pins) + bar("B", "C", pins), R"([supports]
A = "pinned"
B = "pinned"
[[load_cases]]
name = "apex"
nodal = [ { node = "C", force = [0, 0, -30] } ]
)"));
  for (int n = 1; n <= 2; ++n)
    expect_forces(forces[0], {{n, 1, 25 * KN}, {n, 7, -25 * KN}, {n, 3, 0}, {n, 5, 0}, {n, 11, 0}});
}

TEST(ClosedForms, APinEndedColumnSplitAtItsMiddleIsASimpleBeam) {
  // In space, pinned at A and B and loaded across at its middle node M: P/2
  // at each support and PL/4 at M, no torsion (its spin is held once). Local
  // x is up, z is -X.
  const double P = 10, L = 6;
  const auto forces = true_end_forces(model_support::with(
      ipe300_frame("A = [0, 0, 0]\nM = [0, 0, 3]\nB = [0, 0, 6]\n",
                   bar("A", "M", "release = { end1 = \"all\" }\n") + bar("M", "B", "release = { end2 = \"all\" }\n"),
                   R"([supports]
A = "pinned"
B = "pinned"
[[load_cases]]
name = "across"
nodal = [ { node = "M", force = [10, 0, 0] } ]
)"),
      "plane = \"xz\"\n", ""));
  expect_forces(forces[0], {{1, 3, P / 2 * KN}, {1, 5, 0}, {1, 11, -P * L / 4 * KNM}, {1, 4, 0}, {1, 10, 0},
                            {2, 3, -P / 2 * KN}, {2, 5, P * L / 4 * KNM}, {2, 9, P / 2 * KN}, {2, 11, 0}});
}

TEST(ClosedForms, AHingeInsideACantileverSpanMakesItStatic) {
  // A cantilever A-M with a beam M-B hinged to it at M and propped at B, a
  // uniform load on the hinged beam only: it hangs as a simple beam, wL/2
  // at each end, and the cantilever carries wL/2 at its tip.
  const double w = 6, L = 4;
  const auto forces = true_end_forces(ipe300_frame("A = [0, 0, 0]\nM = [3, 0, 0]\nB = [7, 0, 0]\n",
                                            bar("A", "M") + bar("M", "B", "release = { end1 = [\"ry\"] }\n"), R"([supports]
A = "fixed"
B = { roller = ["x"] }
[[load_cases]]
name = "span"
bar_loads = [ { bars = [2], uniform = [0, 0, -6] } ]
)"));
  expect_forces(forces[0], {{2, 3, w * L / 2 * KN}, {2, 5, 0}, {2, 9, w * L / 2 * KN}, {2, 11, 0},
                            {1, 3, w * L / 2 * KN}, {1, 5, -w * L / 2 * 3 * KNM}, {1, 11, 0}});
}

}  // namespace
