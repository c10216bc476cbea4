//===- examples_test.cpp - Every shipped example passes every check ------===//
//
// A shipped example that does not pass is a finding for its README, not a
// test to loosen: this test lists every example folder, so a new one is
// checked too.
//
//===----------------------------------------------------------------------===//
#include "check_support.hpp"

#include <cmath>

namespace {

TEST(Examples, EveryCheckPasses) {
  int examples = 0;
  for (const auto& e : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
    if (!std::filesystem::exists(e.path() / "KARKp0.DAT")) continue;
    const std::string name = e.path().filename().string();
    SCOPED_TRACE(name);
    ++examples;
    const framecheck::Findings f = check_support::check(check_support::example_files(name));
    EXPECT_TRUE(f.warnings.empty()) << check_support::all_warnings(f);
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

}  // namespace
