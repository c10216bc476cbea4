//===- failures_test.cpp - Each family of silent failure is found --------===//
//
// The models of cases/ (see make_cases.py) fail in framecalc without a
// word: precision lost to conditioning or to a short bar, and mechanisms.
// Copying slips and typing habits are shown on the shipped portal frame,
// one line changed.
//
//===----------------------------------------------------------------------===//
#include "check_support.hpp"

namespace {

using check_support::case_files;
using check_support::check;
using check_support::count_kind;
using check_support::example_files;
using check_support::example_with_line;
using check_support::Files;
using check_support::warning_with;
using check_support::with_line;
using framecheck::Findings;

std::vector<int> unknowns_of(const Findings& f) {
  std::vector<int> n;
  for (const framecheck::MechanismUnknown& m : f.mechanism) n.push_back(m.unknown);
  return n;
}

TEST(Failures, PrecisionLostToConditioning) {
  const Findings f = check(case_files("ill-conditioned"));
  ASSERT_TRUE(f.solved);
  ASSERT_TRUE(f.condition.has_value());
  EXPECT_GT(*f.condition, 1e7);
  EXPECT_GT(*f.digits_lost, 7);  // all that single precision has
  EXPECT_EQ(*f.condition * 0x1p-24, *f.error_bound_single);  // above 1: no digit is sure
  ASSERT_TRUE(f.precision.has_value());
  EXPECT_GT((*f.precision)[0], 0.1);  // translations tens of percent off
  EXPECT_NE("", warning_with(f, "precision", "translations differ by"));
  EXPECT_EQ(0, count_kind(f, "mechanism"));
  // The double-precision solution itself is sound, and so are its reactions.
  EXPECT_LT(f.error_bound, 1e-6);
  ASSERT_EQ(1u, f.reactions.size());
  EXPECT_NEAR(1000, f.reactions[0].force[2], 1e-6);
}

TEST(Failures, PrecisionLostToAShortLinkBar) {
  const struct {
    const char* name;
    const char* warning;
  } cases[] = {
      {"short-link-2cm", "translations differ by"},
      // framecalc's solver stops where the link swamps the leg.
      {"short-link-0.5cm",
       "framecalc's single-precision solver finds its matrix not positive definite at unknown 8 = "
       "bar 2, end 2, translation along y (error parameter -1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Findings f = check(case_files(c.name));
    EXPECT_TRUE(f.solved);
    EXPECT_NE("", warning_with(f, "precision", c.warning)) << check_support::all_warnings(f);
    EXPECT_EQ(0, count_kind(f, "mechanism"));
    EXPECT_EQ(0, count_kind(f, "geometry"));
  }
}

TEST(Failures, MechanismsAreNamed) {
  const struct {
    const char* name;
    std::vector<int> unknowns;          // the unknowns nothing resists
    std::vector<std::string> motions;   // one per independent motion
    const char* solver = "";            // framecalc's solver's warning, when it only warns
  } cases[] = {
      {"no-support",
       {7, 8, 9, 10, 11, 12},
       {"unknown 7 = bar 1, end 2, translation along x: nothing resists it; bar 1 shifts with it "
        "without deforming, along (1, 0, 0)",
        "along (0, 1, 0)", "along (0, 0, 1)", "about an axis along (1, 0, 0)",
        "about an axis along (0, 1, 0)", "about an axis along (0, 0, 1)"}},
      {"free-torsion",
       {11},
       {"unknown 11 = bar 2, end 2, rotation about x: nothing resists it; bars 1, 2 turn with it "
        "without deforming, about an axis along (1, 0, 0)"}},
      {"pinned-one-end",
       {7, 8, 9},
       {"unknown 7 = bar 1, end 2, rotation about x: nothing resists it; bar 1 turns with it "
        "without deforming, about an axis along (1, 0, 0)",
        "about an axis along (0, 1, 0)", "about an axis along (0, 0, 1)"}},
      {"free-torsion-480cm",
       {11},
       {"unknown 11 = bar 2, end 2, rotation about x: nothing resists it; bars 1, 2 turn with it "
        "without deforming, about an axis along (1, 0, 0)"},
       "framecalc's solver reports error parameter 10: the pivot of unknown 11 = bar 2, end 2, "
       "rotation about x fell to 1e-8 of its diagonal entry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Findings f = check(case_files(c.name));
    EXPECT_FALSE(f.solved);
    EXPECT_EQ(c.unknowns, unknowns_of(f));
    // The first line says where the factorization gives up, then one line
    // per motion.
    ASSERT_EQ(c.motions.size() + 1, f.mechanism_lines.size()) << check_support::all_warnings(f);
    EXPECT_NE(std::string::npos, f.mechanism_lines[0].find("the stiffness matrix is"));
    for (std::size_t k = 0; k < c.motions.size(); ++k)
      EXPECT_NE(std::string::npos, f.mechanism_lines[k + 1].find(c.motions[k]))
          << f.mechanism_lines[k + 1];
    EXPECT_EQ(static_cast<int>(f.mechanism_lines.size()), count_kind(f, "mechanism"));
    if (*c.solver) EXPECT_NE("", warning_with(f, "precision", c.solver)) << check_support::all_warnings(f);
    else EXPECT_EQ(0, count_kind(f, "precision")) << check_support::all_warnings(f);
    // No solution: nothing to compare and no reactions.
    EXPECT_FALSE(f.precision.has_value());
    EXPECT_TRUE(f.reactions.empty());
    EXPECT_FALSE(f.equilibrium.has_value());
  }
}

TEST(Failures, AnUnknownWithNoStiffnessAtAll) {
  // The cantilever example with a torsion constant of 0: its tip twist
  // touches no coefficient, and the load on it goes nowhere.
  Files files = example_with_line("cantilever", 8, "0. 1829. 613.");
  const Findings f = check(files);
  EXPECT_EQ((std::vector<int>{4}), unknowns_of(f));
  EXPECT_NE("", warning_with(f, "mechanism",
                             "unknown 4 = bar 1, end 2, rotation about x: nothing resists it"));
  EXPECT_NE("", warning_with(f, "mechanism", "the load -4000 on unknown 4"));
  // The rest is solved with the twist held.
  EXPECT_TRUE(f.solved);
  EXPECT_EQ((std::vector<int>{4}), f.held);
  ASSERT_EQ(1u, f.reactions.size());
  EXPECT_NEAR(800, f.reactions[0].force[2], 1e-9);
}

TEST(Failures, CopyingSlipsAgainstCOSDAT) {
  // The portal frame's KARKp0.DAT: line 6 holds the lengths, line 9 bar 3's angles.
  const struct {
    int line;
    const char* text;
    const char* warning;
  } cases[] = {
      {6, ".400000E+03 .660000E+03 .400000E+03", "bar 2: length is 660 in KARKp0.DAT, 600 from COS.DAT"},
      {9, "   90.00   90.00     .00   90.00     .00   90.00  170.00   90.00   90.00",
       "bar 3: angle z–X is 170.00 in KARKp0.DAT, 180.00 from COS.DAT"},
      {6, ".400000E+03 .600001E+03 .400000E+03", "bar 2: length is 600.001 in KARKp0.DAT, 600 from COS.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Files files = example_with_line("portal-frame", c.line, c.text);
    const Findings f = check(files);
    EXPECT_NE("", warning_with(f, "geometry", c.warning)) << check_support::all_warnings(f);
    EXPECT_EQ(0, count_kind(f, "precision")) << check_support::all_warnings(f);
  }
  // Within the printed rounding, and typed without the trailing zeros.
  for (const char* lengths : {".400000E+03 .600000E+03 .400000E+03", "400 600.0000049 400"}) {
    Files files = example_with_line("portal-frame", 6, lengths);
    const Findings f = check(files);
    EXPECT_TRUE(f.warnings.empty()) << lengths << "\n" << check_support::all_warnings(f);
    EXPECT_EQ(3, f.geometry_bars_compared);
  }
  // A COS.DAT of another frame is not compared at all.
  Files files = example_files("portal-frame");
  files["COS.DAT"] = example_files("cantilever")["COS.DAT"];
  const Findings f = check(files);
  EXPECT_FALSE(f.geometry_used);
  EXPECT_NE("", warning_with(f, "geometry", "COS.DAT gives 1 bar and KARKp0.DAT 3"));
  EXPECT_FALSE(f.equilibrium.has_value());
}

TEST(Failures, DecimalCommasInReals) {
  // The portal frame's areas (line 4) and loads (lines 16 and 17), and the
  // cantilever's one area (line 4).
  const struct {
    int line;
    const char* text;
    const char* warning;  // "" for none
    const char* example = "portal-frame";
  } cases[] = {
      {4, "78,1 53,8 78,1",
       "line 4 of KARKp0.DAT (areas): 78,1 53,8 78,1 look like decimal commas; each is read as two values"},
      {4, "78.1 53,8 78.1", "line 4 of KARKp0.DAT (areas): 53,8 looks like a decimal comma"},
      {16, "1000,5 0 0", "line 16 of KARKp0.DAT (loads): 1000,5 looks like a decimal comma"},
      {4, "\r\n78,1 53,8 78,1", "line 5 of KARKp0.DAT (areas)"},  // after an empty line
      // Alone on its line, a decimal comma shows only by the values of its
      // group that are never read: the cantilever's area reads as 35.
      {4, "35,8",
       "line 4 of KARKp0.DAT (areas): 35,8 looks like a decimal comma: it is split into two "
       "values, and 1 value typed for the areas is never read",
       "cantilever"},
      {4, "78,1\r\n53.8 78.1", "line 4 of KARKp0.DAT (areas): 78,1 looks like a decimal comma"},
      {4, "78,53\r\n2*78", "line 4 of KARKp0.DAT (areas): 78,53 looks like a decimal comma"},
      // Commas as separators, with or without blanks, and reals with a point
      // or an exponent, are ordinary typing.
      {4, "78.1,53.8,78.1", ""},
      {4, "7.81e1,5.38e1,7.81e1", ""},
      {4, "78, 1, 53", ""},
      {16, "1000,0,0", ""},
      // Alone on its line and every value read: a separator. A slash ends
      // what is typed.
      {4, "78,53\r\n78", ""},
      {4, "78,53\r\n78/ 1", ""},
      // Index numbers are integers: a comma there is a separator.
      {13, "  0   0   0   0   0   0   1   0   2,0   3   0", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Files files = example_with_line(c.example, c.line, c.text);
    const Findings f = check(files);
    if (*c.warning) {
      EXPECT_EQ(1, f.decimal_commas);
      EXPECT_NE("", warning_with(f, "input", c.warning)) << check_support::all_warnings(f);
    } else {
      EXPECT_EQ(0, f.decimal_commas) << check_support::all_warnings(f);
      EXPECT_EQ(0, count_kind(f, "input")) << check_support::all_warnings(f);
    }
  }
}

TEST(Failures, IndexMatrixAgainstNEQ) {
  // One unknown more than the bars use: framecalc's matrix is singular; here
  // the unknown is named and held, and the rest is solved.
  Files files = example_files("portal-frame");
  std::string& model = files["KARKp0.DAT"];
  model = with_line(with_line(model, 2, "7 3"), 17, "0 0 0 0");
  Findings f = check(files);
  EXPECT_EQ(1, f.unused_unknowns);
  EXPECT_NE("", warning_with(f, "input", "unknown 7 of 1..7 is used by no bar"));
  EXPECT_EQ(1u, f.warnings.size()) << check_support::all_warnings(f);
  EXPECT_TRUE(f.solved);
  EXPECT_EQ(2u + 2u, f.reactions.size());

  // A number beyond NEQ: framecalc refuses the run, and nothing is analysed.
  files = example_with_line("portal-frame", 14, "  1   0   2   0   3   0   4   0   5   0   9   0");
  f = check(files);
  EXPECT_FALSE(f.analysed);
  EXPECT_FALSE(f.legacy.finished);
  EXPECT_EQ("input: bar 2, degree of freedom 11 carries the number 9, outside 0..6: framecalc "
            "refuses the run, and it is not analysed\n",
            check_support::all_warnings(f));
}

TEST(Failures, BarsThatMakeNoFrame) {
  const struct {
    int line;
    const char* text;
    const char* warning;
  } cases[] = {
      {6, ".400000E+03 0 .400000E+03", "bar 2 has the length 0: it cannot be analysed"},
      {6, ".400000E+03 -600 .400000E+03", "bar 2 has the length -600"},
      {3, "2.1E6 -2.1E6 2.1E6", "bar 2 has a negative modulus of elasticity (-2100000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Files files = example_with_line("portal-frame", c.line, c.text);
    files.erase("COS.DAT");
    const Findings f = check(files);
    EXPECT_FALSE(f.analysed);
    EXPECT_NE("", warning_with(f, "input", c.warning)) << check_support::all_warnings(f);
  }
}

}  // namespace

// A run framecalc cannot finish is a finding, and the fault named is the one
// framecalc itself ends with (its fault-order cases).
TEST(Failures, FramecalcsOwnFaultIsNamed) {
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"tiny_length", "framecalc ends with run-time error M6104 (overflow) in the assembly"},
      {"idle_bar_overflow", "framecalc ends with run-time error M6104 (overflow) in the end forces"},
      {"unasked_terms_overflow", "framecalc ends with run-time error M6104 (overflow) in the end forces"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Files files = check_support::folder_files(std::filesystem::path(CASES_DIR) / ".." / ".." /
                                              "cases" / "framecalc" / c.name);
    const Findings f = check({{"KARKp0.DAT", files["KARKp0.DAT"]}});
    EXPECT_TRUE(f.solved);
    EXPECT_FALSE(f.legacy.finished);
    EXPECT_EQ(c.why, f.legacy.why);
    EXPECT_NE("", warning_with(f, "precision", c.why)) << check_support::all_warnings(f);
  }
}
