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

// Filled by read_all in this process and shared between tests, so a test has to call read_all
// before it looks at anything here.
Plot PLOT;  // far too large for the stack

void copy_results(const char* example) { test_support::copy_results(EXAMPLES / example); }

// The report's lines, without their CR LF.
std::vector<std::string> lines_of(const std::string& text) {
  // An empty line is kept and the final CR LF starts no further line: "a", "", "b", each ended by
  // CR LF, come back as those three strings.
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The inverse of lines_of: the last line gets its CR LF too, so a report taken apart, changed in
// one line and joined again differs from the original in that line alone.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Reads the side files and the report of the current folder into PLOT.
void read_all() {
  // Rebuilt in place, so nothing of an earlier reading is left. Assigning a fresh Plot would put a
  // temporary of that size on the stack.
  std::destroy_at(&PLOT);
  std::construct_at(&PLOT);
  results::read_run(PLOT, "frameplot");
}

// googletest makes a new fixture object for each test, so dir_ is built anew before each body and
// destroyed after TearDown.
class Report : public ::testing::Test {
 protected:
  // Floating-point traps belong to the process, not the test. One switched on by code called
  // through run_here would otherwise still be on in the tests that follow.
  void TearDown() override { fedisableexcept(FE_ALL_EXCEPT); }
  test_support::ScratchDir dir_;
};

TEST_F(Report, PortalGivesRotationsAxesAndEndForces) {
  copy_results("portal-frame");
  // Read in this process, not in a child, because a child would fill its own copy of PLOT and the
  // checks below would see nothing.
  ASSERT_EQ(test_support::run_here(read_all), 0);
  const frameplot::Report& R = PLOT.REPORT;
  EXPECT_TRUE(R.PRESENT);
  EXPECT_EQ(std::string(R.TITLE.data(), 12), "PORTAL FRAME");
  EXPECT_EQ(R.ERRPAR, 0);
  ASSERT_EQ(R.NDISP, 6);
  // The f suffix matters: these decimals are not exact in binary, so a float read from the report
  // equals the float literal but not the double one.
  EXPECT_EQ(R.DISP[0], 0.3220f);
  EXPECT_EQ(R.DISP[4], -0.6941e-3f);
  // Bar 1, a column: x along Z, y along Y, z along -X.
  const float column[9] = {90, 90, 0, 90, 0, 90, 180, 90, 90};
  // Three angles in degrees for each local axis, to X, Y and Z in turn: 0 is along the axis, 180
  // against it, 90 square to it. So 90, 90, 0 is a local x along Z.
  for (int K = 0; K < 9; ++K) EXPECT_EQ(R.ANGLE[K], column[K]) << K;
  // Twelve end forces a bar, stored bar after bar: force K of bar B is at 12 (B - 1) + K - 1,
  // which gives 4 here and 24 + 10 for K = 11 of bar 3.
  EXPECT_EQ(R.FORCE[4], -0.11501e6f);   // bar 1, K = 5
  EXPECT_EQ(R.FORCE[24 + 10], -0.85186e5f);  // bar 3, K = 11
  // The top of column 1 turns about Y by displacement 3; its X and Z
  // rotations are held.
  EXPECT_EQ(results::end_rotation(PLOT.BARS, R, 2, 1), (Point{0, 0.4922e-3f, 0}));
  EXPECT_EQ(results::end_rotation(PLOT.BARS, R, 1, 1), (Point{0, 0, 0}));
}

TEST_F(Report, AFolderWithoutAReportHasNone) {
  copy_results("portal-frame");
  fs::remove("KARK00.RES");
  // A folder with no report still reads with status 0; PRESENT alone tells the difference.
  ASSERT_EQ(test_support::run_here(read_all), 0);
  EXPECT_FALSE(PLOT.REPORT.PRESENT);
  EXPECT_FALSE(fs::exists("KARK00.RES"));  // not created by looking for it
}

// Whole runs on the portal's results, the report or st_DB.DAT spoiled one
// way each: a report cut or damaged ends with the read failure message, one
// of another model or out of order is refused with one line; the old
// pictures are kept either way.
TEST_F(Report, CutDamagedOrForeignReportsAreRefused) {
  copy_results("portal-frame");
  const std::string report = read_file("KARK00.RES"), db = read_file("st_DB.DAT");
  const std::vector<std::string> lines = lines_of(report);
  // The cases below address the report by line number, so the test stops here if the example's
  // length changes.
  ASSERT_EQ(lines.size(), 38u);
  const std::string table = read_file(EXAMPLES / "table-frame/expected/KARK00.RES");

  // Line numbers count from 1, as in the messages. A text that is not found fails the test and
  // leaves the report as it was, since replace would throw at npos. Each replacement used below is
  // as long as what it replaces, so the other columns of the line stay put.
  auto with = [&](int line, const std::string& from, const std::string& to) {
    std::vector<std::string> l = lines;
    const std::size_t at = l[line - 1].find(from);
    EXPECT_NE(at, std::string::npos) << line << ": " << from;
    if (at != std::string::npos) l[line - 1].replace(at, from.size(), to);
    return joined(l);
  };
  // Cuts between lines: the last line kept still has its CR LF, so the reader meets the end of the
  // file where it wants a new line.
  auto first = [&](int n) {
    return joined(std::vector<std::string>(lines.begin(), lines.begin() + n));
  };
  auto failed = [](const std::string& code, const std::string& cause, const std::string& place) {
    return "\r\nrun-time error " + code + ": READ(KARK00.RES)\r\n- " + cause + "\r\n- " + place + "\r\n";
  };
  auto ends = [&](const std::string& place) { return failed("F6501", "end of file encountered", place); };
  const std::string not_its = "frameplot: KARK00.RES is not the report of st_S.DAT and st_DB.DAT: ";
  struct Case {
    std::string name, report, err;
    std::string db = "";  // empty: as written
  } cases[] = {
      {"empty", "", ends("KARK00.RES is empty")},
      {"cut in the echo", first(12), ends("the file ends before angle 1 of bar 3")},
      {"cut before the results", first(21), ends("the file ends before the heading of the results")},
      {"cut before the end forces", first(29), ends("the file ends before the heading of the end forces of bar 1")},
      {"cut in the end forces", first(37), ends("the file ends before the number of end force 7 of bar 3")},
      {"cut inside a line", report.substr(0, report.size() - 50),
       failed("F6503", "invalid integer", R"(line 38, column 73, "": the number of end force 11 of bar 3)")},
      {"a force not a number", with(35, ".33884E-04", ".3388xE-04"),
       failed("F6505", "invalid real", R"(line 35, column 30, "-.3388xE-04": end force 8 of bar 2)")},
      {"an error parameter of letters", with(28, "= 0", "=AB"),
       failed("F6503", "invalid integer", R"(line 28, column 22, "AB": the error parameter)")},
      {"the table's report", table, not_its + "it has another bar count\r\n"},
      {"an angle off by .01", with(12, "  .0000 90.0000 90.0000 90", "  .0100 90.0000 90.0000 90"),
       not_its + "its bar directions differ\r\n"},
      {"an index number changed", with(17, "   1  0  2", "   1  0  7"), not_its + "its index matrix differs\r\n"},
      {"a translation changed", with(29, ".3220E+00", ".3320E+00"), not_its + "the translations of node 2 differ\r\n"},
      {"st_DB.DAT of other loads", report, not_its + "the translations of node 4 differ\r\n",
       db.substr(0, 2 + 12) + std::string("\x00\x00\x80\x3f", 4) + db.substr(2 + 16)},
      {"a bar more", report + joined({lines[29], lines[30], lines[31]}), not_its + "it has more bars\r\n"},
      {"a heading lost", with(15, "MATP", "MAXP"),
       "frameplot: KARK00.RES line 15: not the heading of the index matrix\r\n"},
      {"a bar's heading with another bar's number", with(33, "B 2 K", "B 3 K"),
       "frameplot: KARK00.RES line 33: not the heading of the next bar's end forces\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("KARK00.RES", c.report);
    // Written again for each case, or the database changed by one case would spoil the next.
    write_file("st_DB.DAT", c.db.empty() ? db : c.db);
    // Contents no run would draw, so that any writing to the pictures before the refusal shows up
    // below.
    write_file("FRAME.SVG", "old frame\r\n");
    write_file("MOMENTS.SVG", "old moments\r\n");
    const test_support::RunResult r = run_in_child([] { run_frameplot({}); });
    EXPECT_EQ(r.status, 1);
    // The whole error output is compared, so a second message after the first would fail too.
    EXPECT_EQ(r.err, c.err);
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
  // " C" would begin a cubic segment of an SVG path. The search covers the whole picture, so no
  // bar may be drawn as a curve.
  EXPECT_EQ(svg.find(" C"), std::string::npos);
  EXPECT_FALSE(fs::exists("MOMENTS.SVG"));
  EXPECT_FALSE(fs::exists("KARK00.RES"));

  // An earlier run's moments stay, and are said to be.
  write_file("MOMENTS.SVG", "old moments\r\n");
  // The same folder with only MOMENTS.SVG added: the run still succeeds, and one more console line
  // warns that the picture does not belong to it.
  const test_support::RunResult again = run_in_child([] { run_frameplot({}); });
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out,
            "frameplot: no KARK00.RES: bars drawn as chords, MOMENTS.SVG not drawn\r\n"
            "frameplot: the MOMENTS.SVG here is from an earlier run\r\n"
            "Stop - Program terminated.\r\n");
  EXPECT_EQ(read_file("MOMENTS.SVG"), "old moments\r\n");
}

// The error parameter, when it is not 0, on both pictures in words; the
// pictures are drawn all the same.
TEST_F(Report, AnErrorParameterIsShownOnBothPictures) {
  copy_results("portal-frame");
  const std::vector<std::string> lines = lines_of(read_file("KARK00.RES"));
  const struct {
    const char* field;  // the two columns of ERRPAR
    const char* shown;
  } cases[] = {
      {"-1", "error parameter -1: the stiffness matrix is not positive definite, the results mean nothing"},
      {" 3", "error parameter 3: the solver lost precision"},
      {"**", "error parameter ** (beyond its field): the solver lost precision"},
      {" 0", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // A fresh copy for each case, so the changes do not pile up.
    std::vector<std::string> changed = lines;
    changed[27].replace(changed[27].size() - 2, 2, c.field);
    write_file("KARK00.RES", joined(changed));
    const test_support::RunResult r = run_in_child([] { run_frameplot({}); });
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* picture : {"FRAME.SVG", "MOMENTS.SVG"}) {
      const std::string svg = read_file(picture);
      // Only a negative parameter is in bold, which is why the first character of the field picks
      // the attribute. Matching through to the closing tag makes the wording exact; for 0 the
      // words must not appear at all.
      if (c.shown)
        EXPECT_NE(svg.find(std::string("fill=\"#b00000\"") + (c.field[0] == '-' ? " font-weight=\"bold\">" : ">") +
                           c.shown + "</text>"),
                  std::string::npos)
            << picture;
      else
        EXPECT_EQ(svg.find("error parameter"), std::string::npos) << picture;
    }
  }
}

// The command line: the view and the labels, each once, and nothing else.
TEST_F(Report, TheViewAndLabelOptionsAndNothingElse) {
  // The refused rows cover an option with no value, an unknown value, capitals, a short form, an
  // option given twice and a name run together with its value. Their choice is a filler that is
  // not compared.
  struct Case {
    std::vector<const char*> args;
    int status;
    ViewChoice choice;
    LabelChoice labels = LabelChoice::automatic;
  } cases[] = {
      {{}, 0, ViewChoice::automatic},
      {{"--view", "iso"}, 0, ViewChoice::iso},
      {{"--view=xz"}, 0, ViewChoice::xz},
      {{"--view", "yz"}, 0, ViewChoice::yz},
      {{"--view", "xy"}, 0, ViewChoice::xy},
      {{"--labels", "none"}, 0, ViewChoice::automatic, LabelChoice::none},
      {{"--labels=bars", "--view", "xz"}, 0, ViewChoice::xz, LabelChoice::bars},
      {{"--labels", "nodes"}, 0, ViewChoice::automatic, LabelChoice::nodes},
      {{"--view=iso", "--labels=all"}, 0, ViewChoice::iso, LabelChoice::all},
      {{"--view"}, 1, {}},
      {{"--view", "top"}, 1, {}},
      {{"--view=XY"}, 1, {}},
      {{"-v", "xy"}, 1, {}},
      {{"--view", "xy", "--view", "xz"}, 1, {}},
      {{"--labels"}, 1, {}},
      {{"--labels", "some"}, 1, {}},
      {{"--labels=all", "--labels=none"}, 1, {}},
      {{"--labelsall"}, 1, {}},
  };
  for (const Case& c : cases) {
    // The row without arguments has no element 0 to name.
    SCOPED_TRACE(c.args.size() > 0 ? c.args[0] : "no arguments");
    ViewChoice choice = ViewChoice::automatic;
    LabelChoice labels = LabelChoice::automatic;
    // Takes both variables by reference, so an accepted row has to be read in this process for the
    // results to come back. A refused row runs in a child, where its exit status and error text
    // are what counts.
    auto read = [&] { read_options(std::span<const char* const>(c.args), choice, labels); };
    if (c.status == 0) {
      EXPECT_EQ(test_support::run_here(read), 0);
      EXPECT_EQ(choice, c.choice);
      EXPECT_EQ(labels, c.labels);
    } else {
      const test_support::RunResult r = run_in_child(read);
      EXPECT_EQ(r.status, c.status);
      // Searched for, not compared whole, so other text may stand beside the usage line.
      EXPECT_NE(r.err.find("usage: frameplot [--view iso|xy|xz|yz] [--labels none|bars|nodes|all]"),
                std::string::npos)
          << r.err;
    }
  }
}

}  // namespace
