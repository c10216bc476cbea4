//===- examples_test.cpp - Every sound model passes every check ----------===//
//
// A shipped example that does not pass is a finding for its README, not a
// test to loosen: this test lists every example folder, so a new one is
// checked too. The project's other sound models (the end-to-end cases of
// framecalc and frameplot that analyse to the end, framecheck's own sound
// fixtures) pass too, with or without COS.DAT.
//
//===----------------------------------------------------------------------===//
#include "check_support.hpp"

#include <cmath>

namespace {

namespace fs = std::filesystem;

TEST(Examples, EveryCheckPasses) {
  int examples = 0;
  for (const auto& e : fs::directory_iterator(EXAMPLES_DIR)) {
    if (!fs::exists(e.path() / "KARKp0.DAT")) continue;
    const std::string name = e.path().filename().string();
    SCOPED_TRACE(name);
    ++examples;
    const framecheck::Findings f = check_support::check(check_support::example_files(name));
    EXPECT_TRUE(f.warnings.empty()) << check_support::all_warnings(f);
    EXPECT_TRUE(f.notes.empty()) << check_support::all_findings(f.notes);
    EXPECT_TRUE(f.solved);
    EXPECT_TRUE(f.geometry_used);
    ASSERT_TRUE(f.precision.has_value());
    for (double p : *f.precision) EXPECT_LT(p, 1e-3);
    ASSERT_TRUE(f.equilibrium.has_value());
    // The reactions balance the loads; the moments only to the rounding of
    // the copied angles, a share of the overturning moment.
    double load = 0;
    for (const framecheck::Reaction& r : f.reactions)
      for (double v : r.force) load = std::fmax(load, std::fabs(v));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(0, (*f.equilibrium)[k], 1e-9 * load);
  }
  EXPECT_EQ(7, examples);
}

TEST(Examples, TheProjectsOtherSoundModelsPass) {
  const fs::path tests = fs::path(CASES_DIR) / ".." / "..";
  const char* const folders[] = {
      "cases/framecalc/cantilever",       "cases/framecalc/full_band",
      "cases/framecalc/half_band_51",     "cases/framecalc/inclined_cantilever",
      "cases/framecalc/portal",           "cases/framecalc/query_outside_matrix",
      "cases/framecalc/stray_carriage_returns", "cases/framecalc/thirty_one_bars",
      "cases/framecalc/twelve_bars",      "frameplot/chain/beam_in_plan",
      "frameplot/chain/cantilever",       "frameplot/chain/portal",
      "frameplot/chain/table",            "framecheck/cases/angle-near-0",
      "framecheck/cases/cos-dat-empty-values"};
  for (const char* folder : folders) {
    SCOPED_TRACE(folder);
    check_support::Files files = check_support::folder_files(tests / folder);
    std::erase_if(files, [](const auto& f) { return f.first != "KARKp0.DAT" && f.first != "COS.DAT"; });
    const framecheck::Findings f = check_support::check(files);
    EXPECT_EQ(0, framecheck::exit_status(f)) << check_support::all_warnings(f);
    EXPECT_TRUE(f.solved);
  }
}

}  // namespace

namespace {

// A kind of result that is zero everywhere is not measured against its own
// largest value (zero, so framecalc's rounding would be an infinite
// difference) but against its partner kind: these models pass.
TEST(Precision, AKindZeroEverywhereIsMeasuredAgainstItsPartner) {
  const std::string angles_up = "   90.00   90.00     .00   90.00     .00   90.00  180.00   90.00   90.00\r\n";
  const std::string angles_x = "     .00   90.00   90.00   90.00     .00   90.00   90.00   90.00     .00\r\n";
  const struct {
    const char* what;
    std::string model;
    int kind;  // the kind that is zero: 0 translations ... 3 end moments
  } rows[] = {
      {"a column pressed along its axis: no end moment anywhere",
       "AXIAL COLUMN\r\n2 1\r\n2.1E6\r\n78.1\r\n8.1E5\r\n400.\r\n" + angles_up +
           "59.3 5696. 2003.\r\n  0   0   0   0   0   0   1   0   2   0   0   0\r\n0 -10000\r\n",
       3},
      {"a propped beam turned by a moment at its prop: no translation anywhere",
       "TURNED BEAM\r\n2 1\r\n2.1E6\r\n53.8\r\n8.1E5\r\n600.\r\n" + angles_x +
           "20.1 8356. 604.\r\n  0   0   0   0   0   0   1   0   0   0   2   0\r\n0 100000\r\n",
       0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const framecheck::Findings f = check_support::check({{"KARKp0.DAT", row.model}});
    EXPECT_TRUE(f.warnings.empty()) << check_support::all_warnings(f);
    ASSERT_TRUE(f.precision.has_value());
    EXPECT_LT((*f.precision)[row.kind], 1e-3);
  }
}

}  // namespace
