//===- framecalc_test.cpp - Input phase, angles and end forces of a bar --===//
#include "framecalc.hpp"
#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

using namespace framecalc;

namespace {

Model model;  // too large for the stack

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

void set_angles(int bar, std::array<float, 9> degrees) {
  for (int k = 0; k < 9; ++k) model.BARS.ANGLE()[9 * (bar - 1) + k] = degrees[k];
}

// One bar of the cantilever data: E 2.1E6, A 10, G 8.1E5, L 100, Jt 1, Iy 2, Iz 3.
void set_bar(int bar, std::array<float, 9> degrees) {
  model.BARS.EMOD()[bar - 1] = 2.1e6f;
  model.BARS.AREA()[bar - 1] = 10.0f;
  model.BARS.GMOD()[bar - 1] = 8.1e5f;
  model.BARS.BLEN()[bar - 1] = 100.0f;
  model.BARS.SECT()[3 * (bar - 1) + 0] = 1.0f;
  model.BARS.SECT()[3 * (bar - 1) + 1] = 2.0f;
  model.BARS.SECT()[3 * (bar - 1) + 2] = 3.0f;
  set_angles(bar, degrees);
  convert_angles(model, bar);
}

TEST(ConvertAngles, StoresSinglePrecisionRadiansAndTheirCosines) {
  zero_model(model);
  model.NBARS = 2;
  lay_out_bars(model.BARS, 2);
  set_angles(1, {0, 90, 90, 90, 0, 90, 90, 90, 0});
  set_angles(2, {180, 45, -90, 0, 0, 0, 0, 0, 0});
  convert_angles(model, 1);
  convert_angles(model, 2);

  // 90 degrees: 1.5707963, whose cosine is 7.549790E-08, not 0.
  EXPECT_EQ(0x3FC90FDAu, bits(model.BARS.ANGLE()[1]));
  EXPECT_EQ(0x33A22169u, bits(model.BARS.BARCOS()[1]));
  EXPECT_EQ(1.0f, model.BARS.BARCOS()[0]);
  EXPECT_EQ(1.0f, model.BARS.BARCOS()[4]);
  EXPECT_EQ(bits(model.BARS.BARCOS()[1]), bits(model.BARS.BARCOS()[7]));
  // 180 degrees: the stored 3.1415925 itself; cosine -1.0.
  EXPECT_EQ(0x40490FDAu, bits(model.BARS.ANGLE()[9]));
  EXPECT_EQ(-1.0f, model.BARS.BARCOS()[9]);
  // 45 and -90 degrees.
  EXPECT_EQ(0x3F490FDAu, bits(model.BARS.ANGLE()[10]));
  EXPECT_EQ(0x3F3504F4u, bits(model.BARS.BARCOS()[10]));
  EXPECT_EQ(0xBFC90FDAu, bits(model.BARS.ANGLE()[11]));
}

// The free end of a cantilever displaced as P L^3/(3 E Iy) and turned as
// P L^2/(2 E Iy): the bar takes P at its free end, -P and the moment -P L at
// its clamped end.
TEST(BarEndForces, CantileverMatchesClosedForm) {
  zero_model(model);
  model.NBARS = 1;
  lay_out_bars(model.BARS, 1);
  model.NEQ = 6;
  set_bar(1, {0, 90, 90, 90, 0, 90, 90, 90, 0});
  for (int k = 0; k < 6; ++k) model.INDEX[k] = static_cast<std::int16_t>(k + 1);
  const float P = -100.0f, L = 100.0f, EI = 2.1e6f * 2.0f;
  model.LOAD[2] = P * L * L * L / (3.0f * EI);
  model.LOAD[4] = P * L * L / (2.0f * EI);

  compute_bar_end_forces(model, 1);
  const auto& U = model.WORK.UBAR;
  const float expected[12] = {0, 0, P, 0, 0, 0, 0, 0, -P, 0, -P * L, 0};
  for (int k = 0; k < 12; ++k) {
    // The right angles' cosines of 7.5E-08 couple the axial force to w:
    // K(1,3) = 0.0159 times w = -7.94 leaves 0.13 along x (u1 = 0 here).
    const float tolerance = (k % 6) < 3 ? 0.2f : 1.0f;  // forces, moments
    EXPECT_NEAR(expected[k], U[k], tolerance) << "K = " << k + 1;
  }
}

// A bar along global Y: its global Y force must come out along local x, which
// the rotation only gives when its rows are the local axes.
TEST(BarEndForces, RotationRowsAreTheLocalAxes) {
  zero_model(model);
  model.NBARS = 1;
  lay_out_bars(model.BARS, 1);
  model.NEQ = 1;
  set_bar(1, {90, 0, 90, 180, 90, 90, 90, 90, 0});  // x = Y, y = -X, z = Z
  model.INDEX[1] = 1;                              // first end along Y
  model.LOAD[0] = 1.0e-3f;

  compute_bar_end_forces(model, 1);
  const auto& U = model.WORK.UBAR;
  const float axial = 2.1e6f * 10.0f / 100.0f * 1.0e-3f;  // E A / L * delta
  EXPECT_NEAR(axial, U[0], 1e-3f);
  EXPECT_NEAR(-axial, U[6], 1e-3f);
  for (int k : {1, 2, 7, 8}) EXPECT_NEAR(0.0f, U[k], 1e-3f) << "K = " << k + 1;
}

// The input phase as the program runs it, and without any echo: the same
// model, and in the second case not a byte of any file.
struct InputPhase {
  test_support::RunResult run;
  std::string model;  // the Model's bytes after the phase
  std::set<std::string> files;
};

InputPhase read_in_child(Echo echo) {
  InputPhase phase;
  phase.run = test_support::run_in_child([echo] {
    if (echo == Echo::report_and_side_files) {
      textio::open_unit(package::BAR_FILE.unit, package::BAR_FILE.name, textio::Access::write);
      textio::open_binary_unit(package::NODES_FILE.unit, package::NODES_FILE.name);
    }
    textio::open_unit(package::MODEL_FILE.unit, package::MODEL_FILE.name, textio::Access::read);
    if (echo == Echo::report_and_side_files)
      textio::open_unit(package::REPORT_FILE.unit, package::REPORT_FILE.name, textio::Access::write);
    zero_model(model);
    read_model(model, echo);
    test_support::write_file("model.bin", std::string(reinterpret_cast<const char*>(&model), sizeof model));
  });
  phase.model = test_support::read_file("model.bin");
  phase.files = test_support::names_in();
  return phase;
}

TEST(ReadModel, WithoutEchoTheSameModelAndNoFile) {
  const std::string cases = CASES_DIR "/framecalc/portal/";
  test_support::ScratchDir dir;
  test_support::write_file("KARKp0.DAT", test_support::read_file(cases + "KARKp0.DAT"));
  const InputPhase quiet = read_in_child(Echo::none);
  EXPECT_EQ(0, quiet.run.status) << quiet.run.err;
  EXPECT_EQ("Stop - Program terminated.\r\n", quiet.run.out);
  EXPECT_EQ("", quiet.run.err);
  EXPECT_EQ((std::set<std::string>{"KARKp0.DAT", "model.bin"}), quiet.files);

  const InputPhase echoed = read_in_child(Echo::report_and_side_files);
  ASSERT_EQ(0, echoed.run.status) << echoed.run.err;
  EXPECT_EQ(sizeof(Model), quiet.model.size());
  EXPECT_EQ(echoed.model, quiet.model);
  // The report up to the loads, and the whole text side file.
  const std::string report = test_support::read_file("KARK00.RES");
  EXPECT_TRUE(test_support::read_file(cases + "expected/KARK00.RES").starts_with(report));
  EXPECT_NE(std::string::npos, report.find("BEKTOP")) << "the echo of the loads is missing";
  EXPECT_EQ(test_support::read_file(cases + "expected/st_S.DAT"), test_support::read_file("st_S.DAT"));
}

TEST(ReadModel, WithoutEchoAReadFailureLeavesNoFile) {
  test_support::ScratchDir dir;
  const std::string whole = test_support::read_file(CASES_DIR "/framecalc/portal/KARKp0.DAT");
  test_support::write_file("KARKp0.DAT", whole.substr(0, whole.find("90")));  // the angles cut off
  const InputPhase quiet = read_in_child(Echo::none);
  EXPECT_EQ(1, quiet.run.status);
  EXPECT_EQ(
      "\r\nrun-time error F6501: READ(KARKp0.DAT)\r\n- end of file encountered\r\n"
      "- the file ends before angle 1 (x-X) of bar 1\r\n"
      "- groups as read: counts on line 2 (NEQ 18, NBARS 4); moduli E from line 3, areas A from "
      "line 4, shear moduli G from line 5, lengths from line 6, angles from line 7\r\n",
      quiet.run.err);
  EXPECT_EQ("", quiet.run.out);
  EXPECT_EQ((std::set<std::string>{"KARKp0.DAT"}), quiet.files);
}

// A count that does not match the file, or a line lost from it, fails at a
// value that is only the consequence; the message then names where each
// group began, and the count or the shifted group shows. The portal frame's
// model: counts on line 2, bar groups on lines 3 to 6, angles from 7,
// section constants from 10, index matrix from 13, loads from 16.
TEST(ReadModel, AFailureNamesWhereTheGroupsBegan) {
  const std::string portal = test_support::read_file(EXAMPLES_DIR "/portal-frame/KARKp0.DAT");
  const std::string groups = "- groups as read: counts on line 2 (NEQ ";
  const std::string bar_groups = "moduli E from line 3, areas A from line 4, shear moduli G from line 5, lengths from line 6, angles from line 7";
  const std::string index_cut = "- the file ends before index number 7 (end 2, translation along X) of bar 3\r\n";
  const std::string end_of_file = "\r\nrun-time error F6501: READ(KARKp0.DAT)\r\n- end of file encountered\r\n";
  const std::string bad_integer = "\r\nrun-time error F6503: READ(KARKp0.DAT)\r\n- invalid integer\r\n";
  // A line lost before the index matrix, or in it: its third record runs
  // out of lines; the section constants began on line `sections`.
  auto short_of_lines = [&](int sections) {
    return end_of_file + index_cut + groups + "6, NBARS 3); " + bar_groups + ", section constants from line " +
           std::to_string(sections) + ", index matrix from line 13\r\n";
  };
  const struct {
    const char* what;
    int line;             // from 1
    const char* text;     // nullptr: the line deleted
    std::string err;
  } cases[] = {
      {"a bar count one short", 2, "6 2",
       bad_integer + "- line 10, column 1, \"59.3\": index number 1 (end 1, translation along X) of bar 1\r\n" +
           groups + "6, NBARS 2); " + bar_groups + ", section constants from line 9, index matrix from line 10\r\n"},
      {"a bar count one too many", 2, "6 4",
       end_of_file + "- the file ends before index number 7 (end 2, translation along X) of bar 1\r\n" + groups +
           "6, NBARS 4); moduli E from line 3, areas A from line 5, shear moduli G from line 7, lengths from "
           "line 8, angles from line 9, section constants from line 15, index matrix from line 16\r\n"},
      {"a count of unknowns one too many", 2, "7 3",
       end_of_file + "- the file ends before the load on unknown 7\r\n" + groups + "7, NBARS 3); " + bar_groups +
           ", section constants from line 10, index matrix from line 13, loads from line 16\r\n"},
      // One short reads: the last unknown's number is then beyond NEQ.
      {"a count of unknowns one short", 2, "5 3",
       "KARKp0.DAT: bar 2, degree of freedom 11: displacement number 6 outside 0..5\r\n"},
      {"the title deleted", 1, nullptr,
       bad_integer + "- line 2, column 1, \"3*2.1E6\": the number of unknowns NEQ\r\n"},
      {"the counts deleted", 2, nullptr,
       bad_integer + "- line 2, column 1, \"3*2.1E6\": the number of unknowns NEQ\r\n"},
      {"the moduli E deleted", 3, nullptr, short_of_lines(12)},
      {"the lengths deleted", 6, nullptr, short_of_lines(12)},
      {"an angle line deleted", 7, nullptr, short_of_lines(12)},
      {"a line of section constants deleted", 10, nullptr, short_of_lines(10)},
      {"an index record deleted", 14, nullptr, short_of_lines(10)},
      {"a line of loads deleted", 16, nullptr,
       end_of_file + "- the file ends before the load on unknown 4\r\n" + groups + "6, NBARS 3); " + bar_groups +
           ", section constants from line 10, index matrix from line 13, loads from line 16\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string changed;
    std::size_t at = 0;
    for (int line = 1; at < portal.size(); ++line) {
      const std::size_t end = portal.find('\n', at) + 1;
      if (line != c.line) changed += portal.substr(at, end - at);
      else if (c.text) changed += std::string(c.text) + "\r\n";
      at = end;
    }
    test_support::ScratchDir dir;
    test_support::write_file("KARKp0.DAT", changed);
    const test_support::RunResult r = test_support::run_in_child([] {
      zero_model(model);
      run_framecalc(model);
    }, "6 3\r\n");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(c.err, r.err);
  }
}

}  // namespace

// The end of a run after the solver: the stop line always; after it, for
// any error parameter but 0, one line saying what it means, and status 2
// for a matrix that could not be factored.
TEST(StopFramecalc, TheErrorParameterIsSaidAfterTheStopLine) {
  const std::string meaningless = "; the displacements and end forces are meaningless\r\n";
  const struct {
    stiffness::SolveStatus solution;
    int NEQ, JH, status;
    std::string err;
  } cases[] = {
      {{stiffness::Solution::solved, 0}, 18, 11, 0, ""},
      {{stiffness::Solution::not_positive_definite, 7}, 9, 8, 2,
       "framecalc: the stiffness matrix is not positive definite (a mechanism or a non-physical "
       "bar): the pivot of unknown 7 is not positive" + meaningless},
      {{stiffness::Solution::order_too_small, 0}, 1, 1, 2,
       "framecalc: NEQ = 1 unknowns with the half-band width JH = 1 cannot be solved (the band "
       "solver needs NEQ > JH)" + meaningless},
      {{stiffness::Solution::precision_lost, 5}, 18, 11, 0,
       "framecalc: precision lost in the solution: the reduced pivot of unknown 5 fell to 1E-8 of "
       "its diagonal entry or below; the displacements and end forces may have lost their "
       "digits\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    test_support::ScratchDir dir;
    zero_model(model);
    model.SOLUTION = c.solution;
    model.NEQ = c.NEQ;
    model.JH = c.JH;
    const test_support::RunResult r = test_support::run_in_child([] { stop_framecalc(model); });
    EXPECT_EQ(c.status, r.status);
    EXPECT_EQ("Stop - Program terminated.\r\n", r.out);
    EXPECT_EQ(c.err, r.err);
  }
}
