//===- failures_test.cpp - Each bad model is found, no sound one alarms --===//
//
// Bad models are made the way an operator makes them: COS.DAT, dircos, the
// values copied into KARKp0.DAT, then one slip, mostly one line of a shipped
// example changed (the portal frame: line 3 the moduli E, 4 the areas, 5 the
// shear moduli, 6 the lengths, 7 to 9 the angles of bars 1 to 3, 10 to 12
// their section constants, 13 to 15 their index records, 16 and 17 the
// loads). The models of cases/ (make_cases.py, and the fixtures with a
// README of their own) fail in framecalc without a word, or are sound ones
// that an earlier framecheck took for bad.
//
//===----------------------------------------------------------------------===//
#include "check_support.hpp"

#include <cmath>

namespace {

using check_support::case_files;
using check_support::check;
using check_support::count_kind;
using check_support::example_files;
using check_support::example_with_line;
using check_support::Files;
using check_support::note_with;
using check_support::warning_with;
using check_support::with_line;
using framecheck::Findings;

std::vector<int> unknowns_of(const Findings& f) {
  std::vector<int> n;
  for (const framecheck::MechanismUnknown& m : f.mechanism) n.push_back(m.unknown);
  return n;
}

// `bars` separate cantilevers along X, numbered bar by bar at their free
// end, each with a tip load; `lengths` is their lengths' line as typed.
Files cantilevers(int bars, const std::string& lengths) {
  const std::string n = std::to_string(bars);
  std::string text = "CANTILEVERS\r\n";
  text += std::to_string(6 * bars) + " " + n + "\r\n";
  for (const char* value : {"*2.1E6\r\n", "*78.1\r\n", "*8.1E5\r\n"}) text += n + value;
  text += lengths + "\r\n";
  for (int k = 0; k < bars; ++k) text += "0 90 90 90 0 90 90 90 0\r\n";
  for (int k = 0; k < bars; ++k) text += "59.3 5696. 2003.\r\n";
  for (int k = 1; k <= bars; ++k) {
    text += "0 0 0 0 0 0";
    for (int d = 5; d >= 0; --d) {
      text += ' ';
      text += std::to_string(6 * k - d);
    }
    text += "\r\n";
  }
  for (int k = 0; k < bars; ++k) text += "0 0 -100 0 0 0 ";
  return {{"KARKp0.DAT", text + "\r\n"}};
}

// One bar of 400 cm along X, fixed at its first end, with the given section
// constants and tip loads.
Files cantilever(const std::string& sections, const std::string& loads) {
  return {{"KARKp0.DAT", "CANTILEVER 400 CM\r\n6 1\r\n2.1E6\r\n35.8\r\n8.1E5\r\n400\r\n"
                         "0 90 90 90 0 90 90 90 0\r\n" + sections + "\r\n1 2 3 4 5 6 0 0 0 0 0 0\r\n" +
                             loads + "\r\n"}};
}

// The portal frame with COS.DAT's right column 100 cm further along X: its
// length and angles as before, its top away from the beam's end.
Files shifted_column() {
  Files f = example_files("portal-frame");
  f["COS.DAT"] = with_line(f["COS.DAT"], 4, "700. 700. 600.  0. 0. 0.  0. 400. 0.");
  return f;
}

// The five kinds of false alarm of an earlier framecheck, each on the model
// that showed it: sound models, which pass.
TEST(SoundModels, RaiseNoAlarm) {
  Files exact = case_files("angle-near-0");
  exact["KARKp0.DAT"] = with_line(
      with_line(exact["KARKp0.DAT"], 6, "796.00912"), 7,
      "0.274274277 89.7905412 89.8229319 90.2092906 0.216320339 90.0546982 90.1772668 89.9459492 0.185324127");
  Files plane_portal_iz_0 = example_files("portal-frame");
  for (int line : {10, 11, 12})
    plane_portal_iz_0["KARKp0.DAT"] = with_line(plane_portal_iz_0["KARKp0.DAT"], line, line == 11 ? "20.1 8356. 0" : "59.3 5696. 0");
  const struct {
    const char* what;
    Files files;
  } cases[] = {
      // dircos keeps the bar before's value for an empty one.
      {"a COS.DAT with empty values", case_files("cos-dat-empty-values")},
      // dircos's single-precision angle 0.1847 prints .18; the exact 0.1853.
      {"an angle near 0 copied from COS.RES", case_files("angle-near-0")},
      {"the same angle exact, to nine digits", exact},
      {"commas as separators, four values", cantilevers(4, "1800 ,1800, 1800,1800")},
      {"commas as separators, five values", cantilevers(5, "2450  2450,2450 2450.,2450.")},
      // framecalc's cosine of 90 degrees is 7.5e-8: with the exact cosines a
      // residual of 1.4e-3 of the tip load, of a result right to 1e-7.
      {"a one-bar cantilever with a tip load", cantilever("150 100 200", "0 0 -100 0 0 0")},
      // A second moment of 0 where the restraints hold what it would resist.
      {"a plane portal with its out-of-plane Iz = 0", plane_portal_iz_0},
      {"a pin-jointed triangle, rotations held, Jt = Iy = Iz = 0", case_files("pin-jointed-triangle")},
      // The floor's constraint carries forces between its nodes, at their points.
      {"a floor whose four nodes share ux and uy", case_files("rigid-floor")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Findings f = check(c.files);
    EXPECT_TRUE(f.warnings.empty()) << check_support::all_warnings(f);
    EXPECT_TRUE(f.notes.empty()) << check_support::all_findings(f.notes);
    EXPECT_TRUE(f.solved);
    if (f.geometry_present) {
      EXPECT_TRUE(f.geometry_used);
    }
    ASSERT_TRUE(f.residual.has_value());
    EXPECT_LT(*f.residual, 1e-5);
  }
}

// A stiff link 0.1 cm long: scaled condition 1.5e11, solvable in double
// precision (it is no mechanism, and its reactions are given); framecalc's
// single-precision solver fails there, which is the one warning.
TEST(SoundModels, AStiffShortLinkIsNoMechanism) {
  const Findings f = check(case_files("short-link-0.1cm"));
  EXPECT_TRUE(f.solved);
  EXPECT_TRUE(f.mechanism.empty());
  ASSERT_TRUE(f.condition.has_value());
  EXPECT_GT(*f.condition, 1e10);
  EXPECT_EQ(1, count_kind(f, "precision")) << check_support::all_warnings(f);
  EXPECT_EQ(1u, f.warnings.size()) << check_support::all_warnings(f);
  // The arm's 1000 kgf 300 cm from the foot, to the double solution's own
  // precision at this condition.
  ASSERT_EQ(1u, f.reactions.size());
  EXPECT_NEAR(1000, f.reactions[0].force[2], 1);
  EXPECT_NEAR(-300000, f.reactions[0].moment[1], 300);
}

// Each bad model exits 2 with the warning of its kind, which names the bar
// and the line where the slip is (0: none).
TEST(BadModels, EachKindIsNamedWithItsBarAndLine) {
  Files split_area = example_with_line("simple-beam", 4, "53,8");
  Files portal_columns_iy_0 = example_files("portal-frame");
  for (int line : {10, 12})
    portal_columns_iy_0["KARKp0.DAT"] = with_line(portal_columns_iy_0["KARKp0.DAT"], line, "59.3 0 2003.");
  const struct {
    const char* what;
    Files files;
    const char* kind;
    int bar;
    const char* file;
    int line;
  } cases[] = {
      {"E = 0 from an empty value", example_with_line("portal-frame", 3, "2.1E6,,2.1E6"), "data", 2, "KARKp0.DAT", 3},
      {"an area of 0", example_with_line("portal-frame", 4, "78.1 0 78.1"), "data", 2, "KARKp0.DAT", 4},
      {"a length below 0", example_with_line("portal-frame", 6, "400 -600 400"), "data", 2, "KARKp0.DAT", 6},
      {"an index record of all zeros", example_with_line("portal-frame", 15, "0 0 0 0 0 0 0 0 0 0 0 0"), "data", 3,
       "KARKp0.DAT", 15},
      {"one unknown for two components of a bar", example_with_line("portal-frame", 14, "1 0 2 0 3 0 4 0 5 0 5 0"),
       "data", 2, "KARKp0.DAT", 14},
      {"both ends of a bar the same six unknowns", example_with_line("portal-frame", 14, "1 0 2 0 3 0 1 0 2 0 3 0"),
       "data", 2, "KARKp0.DAT", 14},
      {"an index number beyond NEQ", example_with_line("portal-frame", 14, "1 0 2 0 3 0 4 0 5 0 9 0"), "data", 2,
       "KARKp0.DAT", 14},
      {"an angle typed 9.00 for 90.00, no COS.DAT",
       [] {
         Files f = example_with_line("portal-frame", 9,
                                     "   90.00    9.00     .00   90.00     .00   90.00  180.00   90.00   90.00");
         f.erase("COS.DAT");
         return f;
       }(),
       "geometry", 3, "KARKp0.DAT", 9},
      {"a length copied wrongly", example_with_line("portal-frame", 6, ".400000E+03 .660000E+03 .400000E+03"),
       "geometry", 2, "KARKp0.DAT", 6},
      {"a lone 53,8 for two bars", split_area, "input", 0, "KARKp0.DAT", 4},
      {"2,1E6 typed for E", example_with_line("portal-frame", 3, "2,1E6 2.1E6 2.1E6"), "input", 0, "KARKp0.DAT", 3},
      // 12.5 kgf at the tip of a 400 cm bar with Iy = 1e-4 cm4: 1.27e6 cm.
      {"a tip that moves 1.27e6 cm", cantilever("150 1E-4 200", "0 0 -12.5 0 0 0"), "displacement", 1, nullptr, 0},
      {"a column pinned at its foot", case_files("pinned-one-end"), "mechanism", 1, "KARKp0.DAT", 9},
      // The portal's columns bend in its plane about their local y.
      {"columns whose Iy is 0: the portal sways", portal_columns_iy_0, "mechanism", 1, "KARKp0.DAT", 10},
      {"stiffnesses single precision cannot tell apart", case_files("ill-conditioned"), "precision", 2, nullptr, 0},
      {"a column where COS.DAT has it 100 cm away", shifted_column(), "equilibrium", 0, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Findings f = check(c.files);
    EXPECT_EQ(2, framecheck::exit_status(f));
    EXPECT_TRUE(check_support::names(f.warnings, c.kind, c.bar, c.file, c.line)) << check_support::all_warnings(f);
  }
}

// Values possible but seldom meant are notes: they name the bar and the
// line, and the verdict stands.
TEST(BadModels, ImplausibleValuesAreNotes) {
  const struct {
    const char* what;
    Files files;
    const char* kind;
    int bar;
    int line;
  } cases[] = {
      {"E typed 2.1E9 beside G 8.1E5", example_with_line("cantilever", 3, "2.1E9"), "material", 1, 3},
      {"E typed 21000 beside G 8.1E5", example_with_line("table-frame", 3, "8*21000"), "material", 1, 3},
      {"an area typed 7810 for 78.1", example_with_line("portal-frame", 4, "7810 53.8 78.1"), "section", 1, 4},
      {"Jt typed for Iy", example_with_line("cantilever", 8, "18290. 1829. 613."), "section", 1, 8},
      {"a beam a millionth as stiff as its columns", example_with_line("portal-frame", 3, "2.1E6 0.021 2.1E6"),
       "stiffness", 2, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Findings f = check(c.files);
    EXPECT_TRUE(f.warnings.empty()) << check_support::all_warnings(f);
    EXPECT_TRUE(check_support::names(f.notes, c.kind, c.bar, "KARKp0.DAT", c.line))
        << check_support::all_findings(f.notes);
  }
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

TEST(Failures, MechanismsAreNamedOnceEach) {
  const struct {
    const char* name;
    std::vector<int> unknowns;          // the unknowns nothing resists
    std::vector<std::string> motions;   // one warning per independent motion
    const char* summary;                // where the factorization gives up
  } cases[] = {
      {"no-support",
       {7, 8, 9, 10, 11, 12},
       {"unknown 7 = bar 1, end 2, translation along x: nothing resists it; bar 1 shifts with it "
        "without deforming, along (1, 0, 0); hold it (0 in the index record of bar 1, line 9 of "
        "KARKp0.DAT) or connect a bar that resists it",
        "along (0, 1, 0)", "along (0, 0, 1)", "about an axis along (1, 0, 0)",
        "about an axis along (0, 1, 0)", "about an axis along (0, 0, 1)"},
       "not positive definite: its factorization fails at unknown 7"},
      {"free-torsion",
       {11},
       {"unknown 11 = bar 2, end 2, rotation about x: nothing resists it; bars 1, 2 turn with it "
        "without deforming, about an axis along (1, 0, 0)"},
       "singular to double precision: LAPACK's reciprocal condition estimate"},
      {"pinned-one-end",
       {7, 8, 9},
       {"unknown 7 = bar 1, end 2, rotation about x: nothing resists it; bar 1 turns with it "
        "without deforming, about an axis along (1, 0, 0)",
        "about an axis along (0, 1, 0)", "about an axis along (0, 0, 1)"},
       "not positive definite"},
      // framecalc's solver only warns here (error parameter 10), and
      // framecalc ends with exit status 0; the mechanism is the warning.
      {"free-torsion-480cm",
       {11},
       {"unknown 11 = bar 2, end 2, rotation about x: nothing resists it; bars 1, 2 turn with it "
        "without deforming, about an axis along (1, 0, 0)"},
       "the stiffness matrix is"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Findings f = check(case_files(c.name));
    EXPECT_FALSE(f.solved);
    EXPECT_EQ(c.unknowns, unknowns_of(f));
    EXPECT_NE(std::string::npos, f.mechanism_summary.find(c.summary)) << f.mechanism_summary;
    ASSERT_EQ(static_cast<int>(c.motions.size()), count_kind(f, "mechanism")) << check_support::all_warnings(f);
    ASSERT_EQ(c.motions.size(), f.warnings.size()) << check_support::all_warnings(f);
    for (std::size_t k = 0; k < c.motions.size(); ++k)
      EXPECT_NE(std::string::npos, f.warnings[k].text.find(c.motions[k])) << f.warnings[k].text;
    // No solution: nothing to compare and no reactions.
    EXPECT_FALSE(f.precision.has_value());
    EXPECT_TRUE(f.reactions.empty());
    EXPECT_FALSE(f.equilibrium.has_value());
  }
}

TEST(Failures, AnUnknownWithNoStiffnessAtAll) {
  // The cantilever example with a torsion constant of 0: its tip twist
  // touches no coefficient, and the load on it goes nowhere; one warning.
  Files files = example_with_line("cantilever", 8, "0. 1829. 613.");
  const Findings f = check(files);
  EXPECT_EQ((std::vector<int>{4}), unknowns_of(f));
  ASSERT_EQ(1u, f.warnings.size()) << check_support::all_warnings(f);
  EXPECT_NE("", warning_with(f, "mechanism",
                             "unknown 4 = bar 1, end 2, rotation about x: nothing resists it (it has no "
                             "stiffness at all), and the load -4000 kgf·cm on it cannot be carried"));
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
      {6, ".400000E+03 .660000E+03 .400000E+03",
       "check line 6 of KARKp0.DAT: bar 2's length is 660 cm there, 600 cm from COS.DAT (line 3 of COS.DAT)"},
      {9, "   90.00   90.00     .00   90.00     .00   90.00  170.00   90.00   90.00",
       "bar 3's angle z–X is 170.00° there, 180.00° from COS.DAT"},
      {6, ".400000E+03 .600001E+03 .400000E+03", "bar 2's length is 600.001 cm there, 600 cm from COS.DAT"},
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
       "check line 4 of KARKp0.DAT (areas A): 78,1 53,8 78,1 look like decimal commas; each is read "
       "as two values, and 3 values typed for the areas A are never read"},
      {4, "78.1 53,8 78.1", "check line 4 of KARKp0.DAT (areas A): 53,8 looks like a decimal comma"},
      {16, "1000,5 0 0", "check line 16 of KARKp0.DAT (loads): 1000,5 looks like a decimal comma"},
      {4, "\r\n78,1 53,8 78,1", "check line 5 of KARKp0.DAT (areas A)"},  // after an empty line
      // Alone on its line, a decimal comma shows by the values of its group
      // that are never read: the cantilever's area reads as 35.
      {4, "35,8",
       "check line 4 of KARKp0.DAT (areas A): 35,8 looks like a decimal comma; it is read as two "
       "values, and 1 value typed for the areas A is never read",
       "cantilever"},
      {4, "78,1\r\n53.8 78.1", "check line 4 of KARKp0.DAT (areas A): 78,1 looks like a decimal comma"},
      {4, "78,53\r\n2*78", "check line 4 of KARKp0.DAT (areas A): 78,53 looks like a decimal comma"},
      // Before an exponent a comma is still a decimal comma.
      {3, "2,1E6 2.1E6 2.1E6", "check line 3 of KARKp0.DAT (moduli of elasticity E): 2,1E6 looks like a decimal comma"},
      // The group reads all it needs, and its last value becomes the next
      // group's first, leaving one of those unread: the areas read 78.1, 53
      // and 8, and the shear moduli 78.1, 8.1E5 and 8.1E5.
      {4, "78.1\r\n53,8\r\n78.1",
       "check line 5 of KARKp0.DAT (areas A): 53,8 looks like a decimal comma; it is read as two values, "
       "and the last of the areas A is read as the first of the shear moduli G, whose lines then hold 1 value "
       "that is never read"},
      // Only the line whose words account for the value too many: line 3's
      // three separators would be three.
      {3, "2100000,2000000 2100000,2000000 2100000,2000000\r\n2,1E6 2.1E6",
       "check line 4 of KARKp0.DAT (moduli of elasticity E): 2,1E6 looks like a decimal comma", "table-frame"},
      // Commas as separators, with or without blanks, and reals with a point
      // or an exponent, are ordinary typing.
      {4, "78.1,53.8,78.1", ""},
      {4, "7.81e1,5.38e1,7.81e1", ""},
      {4, "78, 1, 53", ""},
      {4, "78 ,53, 78", ""},
      {16, "1000,0,0", ""},
      // An empty value is a value of its own.
      {4, "78,,78", ""},
      // Alone on its line and every value read: a separator. A slash ends
      // what is typed.
      {4, "78,53\r\n78", ""},
      {4, "78,53\r\n78/ 1", ""},
      // Halves that read as the same value are a separator, even where they
      // fill both bars' values.
      {3, "2100000,2100000", "", "simple-beam"},
      {3, "2100000,2100000 2100000,2100000 2100000,2100000\r\n2,1E6 2.1E6",
       "check line 4 of KARKp0.DAT (moduli of elasticity E): 2,1E6 looks like a decimal comma", "table-frame"},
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

// Where loads and reactions do not balance, the warning says what to mend,
// from the other warnings there: the geometry's, the index records', or
// where none, COS.DAT's points against the model's joints.
TEST(Failures, TheBalanceSaysWhatToMend) {
  const struct {
    const char* what;
    Files files;
    const char* advice;
  } cases[] = {
      {"a length copied wrongly", example_with_line("portal-frame", 6, ".400000E+03 .660000E+03 .400000E+03"),
       "the model's lengths and angles are not those of COS.DAT's points: mend what the geometry warnings name"},
      {"both ends of the beam given the same six unknowns",
       example_with_line("portal-frame", 14, "1 0 2 0 3 0 1 0 2 0 3 0"),
       "the index records the data warnings name put bar forces at other points or components than COS.DAT's"},
      {"a column where COS.DAT has it 100 cm away", shifted_column(),
       "the bars' lengths and angles agree with COS.DAT, but not where its points put them: check that each "
       "bar's index record joins the bars COS.DAT joins, or COS.DAT itself"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Findings f = check(c.files);
    EXPECT_EQ(1, count_kind(f, "equilibrium"));
    EXPECT_NE("", warning_with(f, "equilibrium", c.advice)) << check_support::all_warnings(f);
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
  EXPECT_TRUE(check_support::names(f.warnings, "input", 0, "KARKp0.DAT", 2));
  EXPECT_EQ(1u, f.warnings.size()) << check_support::all_warnings(f);
  EXPECT_TRUE(f.solved);
  EXPECT_EQ(2u + 2u, f.reactions.size());

  // A number beyond NEQ: framecalc refuses the run, and nothing is analysed.
  files = example_with_line("portal-frame", 14, "  1   0   2   0   3   0   4   0   5   0   9   0");
  f = check(files);
  EXPECT_FALSE(f.analysed);
  EXPECT_FALSE(f.framecalc.finished);
  EXPECT_EQ("data (bar 2, KARKp0.DAT line 14): check line 14 of KARKp0.DAT: bar 2's index number 11 is 9, "
            "outside 0..6; framecalc refuses the run, and nothing is analysed\n",
            check_support::all_warnings(f));
}

TEST(Failures, BarsThatMakeNoFrame) {
  const struct {
    int line;
    const char* text;
    const char* warning;
  } cases[] = {
      {6, ".400000E+03 0 .400000E+03", "check line 6 of KARKp0.DAT: bar 2's length L is 0 cm"},
      {6, ".400000E+03 -600 .400000E+03", "bar 2's length L is -600 cm"},
      {3, "2.1E6 -2.1E6 2.1E6", "bar 2's modulus of elasticity E is -2100000 kgf/cm²"},
      {5, "8.1E5 -8.1E5 8.1E5", "bar 2's shear modulus G is -810000 kgf/cm²; a bar that reaches a free "
                                "unknown needs it 0 or more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Files files = example_with_line("portal-frame", c.line, c.text);
    files.erase("COS.DAT");
    const Findings f = check(files);
    EXPECT_FALSE(f.analysed);
    EXPECT_NE("", warning_with(f, "data", c.warning)) << check_support::all_warnings(f);
  }
  // A shear modulus or torsion constant of 0 frees the twist a plane frame
  // holds: the portal's twists are all held, so it passes.
  Files files = example_with_line("portal-frame", 5, "3*0");
  EXPECT_TRUE(check(files).warnings.empty()) << check_support::all_warnings(check(files));
}

// Long lists are cut: the first ten, then one line with how many more.
TEST(Failures, LongListsAreCut) {
  Files files = cantilevers(30, "30*100");
  files["KARKp0.DAT"] = with_line(files["KARKp0.DAT"], 4, "30*0");  // every area 0
  const Findings f = check(files);
  EXPECT_EQ(framecheck::MAX_LISTED + 1, count_kind(f, "data")) << check_support::all_warnings(f);
  EXPECT_NE("", warning_with(f, "data", "bar 10's area A is 0 cm²"));
  EXPECT_EQ("", warning_with(f, "data", "bar 11's"));
  EXPECT_NE("", warning_with(f, "data", "20 more values that make no bar (the first 10 are above)"));
}

}  // namespace

// A run framecalc cannot finish is a finding, and the fault named is the one
// framecalc itself ends with (its fault-order cases, and an angle too large
// to turn into radians, which faults while the model is read), in its own
// words; framecheck analyses the model all the same.
TEST(Failures, FramecalcsOwnFaultIsNamed) {
  auto fault_case = [](const char* name) {
    Files files = check_support::folder_files(std::filesystem::path(CASES_DIR) / ".." / ".." / "cases" /
                                              "framecalc" / name);
    return Files{{"KARKp0.DAT", files["KARKp0.DAT"]}};
  };
  Files huge_angle = example_with_line(
      "portal-frame", 9, "   2E38   90.00     .00   90.00     .00   90.00  180.00   90.00   90.00");
  huge_angle.erase("COS.DAT");
  const struct {
    const char* name;
    Files files;
    const char* why;
  } cases[] = {
      {"tiny_length", fault_case("tiny_length"),
       "framecalc ends with run-time error M6104: MATH (floating-point error: overflow), bar 1: E*A/L overflows"},
      {"idle_bar_overflow", fault_case("idle_bar_overflow"),
       "framecalc ends with run-time error M6104: MATH (floating-point error: overflow), bar 2:"},
      {"unasked_terms_overflow", fault_case("unasked_terms_overflow"),
       "framecalc ends with run-time error M6104: MATH (floating-point error: overflow), bar "},
      {"an angle of 2E38 degrees", huge_angle,
       "framecalc ends with run-time error M6104: MATH (floating-point error: overflow), bar 3: angle 1 is "
       ".20000E+39 degrees, too large to be turned into radians"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Findings f = check(c.files);
    EXPECT_TRUE(f.solved);
    EXPECT_FALSE(f.framecalc.finished);
    EXPECT_EQ(0u, f.framecalc.why.find(c.why)) << f.framecalc.why;
    EXPECT_NE("", warning_with(f, "precision", c.why)) << check_support::all_warnings(f);
  }
}
