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
