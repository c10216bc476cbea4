//===- report_test.cpp - Reading KARK00.RES and whole frameplot runs -----===//
#include "frameplot.hpp"

#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace frameplot;

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::run_in_child;
using test_support::write_file;

const fs::path EXAMPLES(FRAME_EXAMPLES);

Plot PLOT;  // far too large for the stack

void copy_results(const char* example) {
  for (const char* f : {"st_S.DAT", "st_DB.DAT", "KARK00.RES"})
    fs::copy_file(EXAMPLES / example / "expected" / f, f, fs::copy_options::overwrite_existing);
}

// The report's lines, without their CR LF.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Reads the side files and the report of the current folder into PLOT.
void read_all() {
  std::destroy_at(&PLOT);
  std::construct_at(&PLOT);
  read_results(PLOT);
}

class Report : public ::testing::Test {
 protected:
  void TearDown() override { fedisableexcept(FE_ALL_EXCEPT); }
  test_support::ScratchDir dir_;
};

TEST_F(Report, PortalGivesRotationsAxesAndEndForces) {
  copy_results("portal-frame");
  ASSERT_EQ(test_support::run_here(read_all), 0);
  const frameplot::Report& R = PLOT.REPORT;
  EXPECT_TRUE(R.PRESENT);
  EXPECT_EQ(std::string(R.TITLE.data(), 12), "PORTAL FRAME");
  EXPECT_EQ(R.ERRPAR, 0);
  ASSERT_EQ(R.NDISP, 6);
  EXPECT_EQ(R.DISP[0], 0.3220f);
  EXPECT_EQ(R.DISP[4], -0.6941e-3f);
  // Bar 1, a column: x along Z, y along Y, z along -X.
  const float column[9] = {90, 90, 0, 90, 0, 90, 180, 90, 90};
  for (int K = 0; K < 9; ++K) EXPECT_EQ(R.ANGLE[K], column[K]) << K;
  EXPECT_EQ(R.FORCE[4], -0.11501e6f);   // bar 1, K = 5
  EXPECT_EQ(R.FORCE[24 + 10], -0.85186e5f);  // bar 3, K = 11
  // The top of column 1 turns about Y by displacement 3; its X and Z
  // rotations are held.
  EXPECT_EQ(end_rotation(PLOT.BARS, R, 2, 1), (Point{0, 0.4922e-3f, 0}));
  EXPECT_EQ(end_rotation(PLOT.BARS, R, 1, 1), (Point{0, 0, 0}));
}

TEST_F(Report, AFolderWithoutAReportHasNone) {
  copy_results("portal-frame");
  fs::remove("KARK00.RES");
  ASSERT_EQ(test_support::run_here(read_all), 0);
  EXPECT_FALSE(PLOT.REPORT.PRESENT);
  EXPECT_FALSE(fs::exists("KARK00.RES"));  // not created by looking for it
}

// Whole runs on the portal's results, the report or st_DB.DAT spoiled one
// way each: refused with one line, the old pictures kept.
TEST_F(Report, CutDamagedOrForeignReportsAreRefused) {
  copy_results("portal-frame");
  const std::string report = read_file("KARK00.RES"), db = read_file("st_DB.DAT");
  const std::vector<std::string> lines = lines_of(report);
  ASSERT_EQ(lines.size(), 38u);
  const std::string table = read_file(EXAMPLES / "table-frame/expected/KARK00.RES");

  auto with = [&](int line, const std::string& from, const std::string& to) {
    std::vector<std::string> l = lines;
    const std::size_t at = l[line - 1].find(from);
    EXPECT_NE(at, std::string::npos) << line << ": " << from;
    if (at != std::string::npos) l[line - 1].replace(at, from.size(), to);
    return joined(l);
  };
  auto first = [&](int n) {
    return joined(std::vector<std::string>(lines.begin(), lines.begin() + n));
  };
  struct Case {
    std::string name, report, message;
    std::string db = "";  // empty: as written
  } cases[] = {
      {"empty", "", "KARK00.RES ends at line 0, before the title"},
      {"cut in the echo", first(12), "KARK00.RES ends at line 12, before the angles"},
      {"cut before the results", first(21), "ends at line 21, before the results"},
      {"cut before the end forces", first(29), "ends at line 29, before the end forces of bar 1"},
      {"cut in the end forces", first(37), "ends at line 37, before the end forces of the last bar"},
      {"cut inside a line", report.substr(0, report.size() - 50), "line 38: not a line of six end forces"},
      {"the table's report", table, "is not the report of st_S.DAT and st_DB.DAT: it has another bar count"},
      {"an angle off by .01", with(12, "  .0000 90.0000 90.0000 90", "  .0100 90.0000 90.0000 90"),
       "its bar directions differ"},
      {"an index number changed", with(17, "   1  0  2", "   1  0  7"), "its index matrix differs"},
      {"a translation changed", with(29, ".3220E+00", ".3320E+00"), "the translations of node 2 differ"},
      {"st_DB.DAT of other loads", report, "the translations of node 4 differ",
       db.substr(0, 2 + 12) + std::string("\x00\x00\x80\x3f", 4) + db.substr(2 + 16)},
      {"a force not a number", with(35, ".33884E-04", ".3388xE-04"), "line 35: not a line of six end forces"},
      {"a bar more", report + joined({lines[29], lines[30], lines[31]}), "it has more bars"},
      {"an error parameter of letters", with(28, "= 0", "=AB"), "line 28: an error parameter that is not a number"},
      {"a long title", with(1, "PORTAL", std::string(200, 'P')), "line 1: longer than any line of a report"},
      {"a heading lost", with(15, "MATP", "MAXP"), "line 15: not the heading of the index matrix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("KARK00.RES", c.report);
    write_file("st_DB.DAT", c.db.empty() ? db : c.db);
    write_file("FRAME.SVG", "old frame\r\n");
    write_file("MOMENTS.SVG", "old moments\r\n");
    const test_support::RunResult r = run_in_child([] { run_frameplot({}); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("frameplot: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
    EXPECT_EQ(read_file("FRAME.SVG"), "old frame\r\n");
    EXPECT_EQ(read_file("MOMENTS.SVG"), "old moments\r\n");
  }
}

TEST_F(Report, WithoutAReportTheBarsAreChordsAndTheConsoleSaysSo) {
  copy_results("portal-frame");
  fs::remove("KARK00.RES");
  const test_support::RunResult r = run_in_child([] { run_frameplot({}); });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "frameplot: no KARK00.RES: bars drawn as chords, MOMENTS.SVG not drawn\r\n"
            "Stop - Program terminated.\r\n");
  const std::string svg = read_file("FRAME.SVG");
  EXPECT_NE(svg.find("class=\"deformed\" data-bar=\"3\" d=\"M"), std::string::npos);
  EXPECT_EQ(svg.find(" C"), std::string::npos);
  EXPECT_FALSE(fs::exists("MOMENTS.SVG"));
  EXPECT_FALSE(fs::exists("KARK00.RES"));

  // An earlier run's moments stay, and are said to be.
  write_file("MOMENTS.SVG", "old moments\r\n");
  const test_support::RunResult again = run_in_child([] { run_frameplot({}); });
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out,
            "frameplot: no KARK00.RES: bars drawn as chords, MOMENTS.SVG not drawn\r\n"
            "frameplot: the MOMENTS.SVG here is from an earlier run\r\n"
            "Stop - Program terminated.\r\n");
  EXPECT_EQ(read_file("MOMENTS.SVG"), "old moments\r\n");
}

TEST_F(Report, AMatrixNotPositiveDefiniteIsShownOnBothPictures) {
  copy_results("portal-frame");
  std::vector<std::string> lines = lines_of(read_file("KARK00.RES"));
  lines[27].replace(lines[27].size() - 2, 2, "-1");
  write_file("KARK00.RES", joined(lines));
  const test_support::RunResult r = run_in_child([] { run_frameplot({}); });
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* picture : {"FRAME.SVG", "MOMENTS.SVG"})
    EXPECT_NE(read_file(picture).find("error parameter -1: the stiffness matrix is not positive definite"),
              std::string::npos)
        << picture;
}

TEST_F(Report, TheViewOptionAndNothingElse) {
  struct Case {
    std::vector<const char*> args;
    int status;
    ViewChoice choice;
  } cases[] = {
      {{}, 0, ViewChoice::automatic},
      {{"--view", "iso"}, 0, ViewChoice::iso},
      {{"--view=xz"}, 0, ViewChoice::xz},
      {{"--view", "yz"}, 0, ViewChoice::yz},
      {{"--view", "xy"}, 0, ViewChoice::xy},
      {{"--view"}, 1, {}},
      {{"--view", "top"}, 1, {}},
      {{"--view=XY"}, 1, {}},
      {{"-v", "xy"}, 1, {}},
      {{"--view", "xy", "--view", "xz"}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size());
    ViewChoice choice = ViewChoice::automatic;
    auto read = [&] { read_view_option(std::span<const char* const>(c.args), choice); };
    if (c.status == 0) {
      EXPECT_EQ(test_support::run_here(read), 0);
      EXPECT_EQ(choice, c.choice);
    } else {
      const test_support::RunResult r = run_in_child(read);
      EXPECT_EQ(r.status, c.status);
      EXPECT_NE(r.err.find("usage: frameplot [--view iso|xy|xz|yz]"), std::string::npos) << r.err;
    }
  }
}

}  // namespace
