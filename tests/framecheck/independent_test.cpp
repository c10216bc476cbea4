//===- independent_test.cpp - The double analysis and framecalc's steps --===//
//
// framecheck's textbook bar matrix against known coefficients and against
// framecalc's closed block formulas; its in-process run of framecalc's
// steps against a real framecalc run, bit for bit; and the double analysis
// giving the same bits whatever the heap held before it.
//
//===----------------------------------------------------------------------===//
#include "check_support.hpp"
#include "framecalc.hpp"
#include "rounded_math.hpp"

#include <cmath>
#include <memory>
#include <vector>

using namespace framecalc;
using namespace stiffness;

namespace {

using framecheck::ModelData;

// One bar: E, A, G, L, Jt, Iy, Iz and nine angles in degrees.
ModelData one_bar(const std::array<float, 7>& p, const std::array<float, 9>& degrees) {
  ModelData m;
  m.NBARS = 1;
  m.EMOD = {p[0]};
  m.AREA = {p[1]};
  m.GMOD = {p[2]};
  m.BLEN = {p[3]};
  m.SECT = {p[4], p[5], p[6]};
  m.ANGLE.assign(degrees.begin(), degrees.end());
  return m;
}

double K(const framecheck::Matrix12& k, int i, int j) { return k[(i - 1) * 12 + (j - 1)]; }

framecheck::Matrix12 global(const ModelData& m) {
  return framecheck::global_stiffness(m, 1, framecheck::bar_rotation(m, 1));
}

TEST(BarMatrix, KnownCoefficients) {
  const std::array<float, 7> bar{2.1e6f, 10, 8.1e5f, 100, 1, 2, 3};
  // Local axes along the global ones; right angles give exact zeros here.
  const framecheck::Matrix12 k = global(one_bar(bar, {0, 90, 90, 90, 0, 90, 90, 90, 0}));
  const struct {
    int i, j;
    double value;
  } along_x[] = {{1, 1, 210000}, {2, 2, 75.6},   {3, 3, 50.4},     {2, 6, 3780},   {3, 5, -2520},
                 {4, 4, 8100},   {5, 5, 168000}, {6, 6, 252000},   {5, 11, 84000}, {6, 12, 126000},
                 {4, 10, -8100}, {6, 8, -3780},  {1, 2, 0},        {7, 7, 210000}, {1, 7, -210000}};
  for (const auto& c : along_x) {
    EXPECT_NEAR(c.value, K(k, c.i, c.j), 1e-9 * 252000) << c.i << "," << c.j;
    EXPECT_EQ(K(k, c.i, c.j), K(k, c.j, c.i));
  }
  // Along global Y with local y along -X: rows (0, 1, 0), (-1, 0, 0), (0, 0, 1).
  const framecheck::Matrix12 y = global(one_bar(bar, {90, 0, 90, 180, 90, 90, 90, 90, 0}));
  const double bz = 12 * 2.1e6 * 3 / 1e6, a = 210000, L = 100;
  EXPECT_NEAR(bz, K(y, 1, 1), 1e-9 * a);
  EXPECT_NEAR(a, K(y, 2, 2), 1e-9 * a);
  EXPECT_NEAR(-bz * L / 2, K(y, 1, 6), 1e-9 * a);
  EXPECT_NEAR(0, K(y, 2, 6), 1e-9 * a);
  EXPECT_NEAR(bz * L * L / 3, K(y, 6, 6), 1e-9 * a);
}

TEST(BarMatrix, AgreesWithFramecalcsBlockFormulas) {
  // A skew bar (a wall diagonal of the building frame) and a skew section.
  const std::array<float, 7> bar{2.1e6f, 10.7f, 8.1e5f, 460.98f, 193, 96.3f, 250};
  const std::array<float, 9> degrees{40.60f, 90.00f, 49.40f, 90.00f, 180.00f, 90.00f,
                                     49.40f, 90.00f, 139.40f};
  const framecheck::Matrix12 k = global(one_bar(bar, degrees));

  BarTable table{};
  lay_out_bars(table, 1);
  table.EMOD()[0] = bar[0];
  table.AREA()[0] = bar[1];
  table.GMOD()[0] = bar[2];
  table.BLEN()[0] = bar[3];
  for (int c = 0; c < 3; ++c) table.SECT()[c] = bar[4 + c];
  for (int c = 0; c < 9; ++c) {
    table.ANGLE()[c] = degrees[c] * 3.1415925f / 180.0f;
    table.BARCOS()[c] = rounded_cos(table.ANGLE()[c]);
  }
  std::array<float, 78> packed;
  bar_stiffness_matrix(table, 1, packed);
  double largest = 0;
  for (double v : k) largest = std::fmax(largest, std::fabs(v));
  int p = 0;
  for (int i = 1; i <= 12; ++i)
    for (int j = i; j <= 12; ++j) EXPECT_NEAR(K(k, i, j), packed[p++], 1e-6 * largest) << i << "," << j;
}

Model fc;  // framecalc's model, far too large for the stack

// framecheck's in-process run of framecalc's steps gives the very bits of a
// real framecalc run: every displacement and every bar's end forces.
TEST(FramecalcRun, IsFramecalcBitForBit) {
  for (const char* example : {"cantilever", "portal-frame", "building-frame", "vierendeel-girder",
                              "office-building"}) {
    SCOPED_TRACE(example);
    test_support::ScratchDir dir;
    for (const auto& [name, bytes] : check_support::example_files(example))
      test_support::write_file(name, bytes);
    const std::string typed =
        test_support::read_file(std::filesystem::path(EXAMPLES_DIR) / example / "stdin.txt");
    test_support::ConsoleCapture console(typed);
    const int status = test_support::run_here([] {
      zero_model(fc);
      run_framecalc(fc);
    });
    std::string out, err;
    console.finish(out, err);
    ASSERT_EQ(0, status) << err;

    textio::begin_run();
    ModelData m;
    framecheck::read_model_file(m);
    const framecheck::FramecalcRun run = framecheck::run_framecalc_steps(m);
    ASSERT_TRUE(run.finished) << run.why;
    EXPECT_EQ(fc.SOLUTION.outcome, run.solution.outcome);
    EXPECT_EQ(fc.SOLUTION.row, run.solution.row);
    ASSERT_EQ(static_cast<std::size_t>(fc.NEQ), run.u.size());
    for (int n = 0; n < fc.NEQ; ++n) EXPECT_EQ(static_cast<double>(fc.LOAD[n]), run.u[n]) << n + 1;
    for (int bar = 1; bar <= fc.NBARS; ++bar) {
      compute_bar_end_forces(fc, bar);
      for (int k = 0; k < 12; ++k)
        EXPECT_EQ(static_cast<double>(fc.WORK.UBAR[k]), run.forces[bar - 1][k]) << bar << "," << k + 1;
    }
    // framecheck wrote nothing beside framecalc's files.
    EXPECT_EQ(5u, check_support::folder_files(dir.path()).size());
  }
}

}  // namespace

namespace {

// OpenBLAS's kernels can round differently at another alignment of a
// vector: this building's condition estimate changed in its last bits with
// where malloc had put LAPACK's vectors (and so with whether the report went
// to a pipe or to a file). They live on pages of their own now; runs after
// blocks of other sizes were taken from the heap give the same document.
TEST(DoubleAnalysis, SameBitsWhereverTheHeapPutsItsVectors) {
  const check_support::Files building = check_support::case_files("braced-building-117-bars");
  const std::string first = framecheck::json_report(check_support::check(building));
  for (std::size_t shift = 16; shift <= 256; shift += 16) {
    SCOPED_TRACE(shift);
    std::vector<std::unique_ptr<char[]>> held;
    for (std::size_t k = 1; k <= 4; ++k) held.emplace_back(new char[shift * k + 8]);
    EXPECT_EQ(first, framecheck::json_report(check_support::check(building)));
  }
}

}  // namespace
