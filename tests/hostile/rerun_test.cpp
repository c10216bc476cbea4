//===- rerun_test.cpp - Runs in one process leave nothing to the next ----===//
//
// The fuzz targets run the programs thousands of times in one process, so a
// run must find everything as a fresh process would: units, input buffers,
// console state, traps, the model. A run after failed ones (a trap in the
// analysis, a read failure with a console line open, a refusal) must give
// the bytes of a run that came first, and no run may leave a temporary file
// behind.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"
#include "in_process.hpp"
#include "run_capture.hpp"
#include "run_dircos.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace framecalc;
using namespace dircos;

namespace {

using test_support::read_file;
using test_support::write_file;

Model model;  // too large for the stack

struct Result {
  int status;
  std::string out, err, report, side, nodes, cos;
};

void framecalc() {
  zero_model(model);
  run_framecalc(model);
}

// One run in this process, as the fuzz targets make them.
Result run(void (*body)(), const std::string& typed) {
  static test_support::ConsoleFiles console;
  const test_support::RunEnd end = test_support::run_captured(console, body, typed);
  for (const auto& e : std::filesystem::directory_iterator("."))
    EXPECT_NE('.', e.path().filename().string()[0]) << e.path() << " left behind";
  return {end.status, end.out, end.err, read_file("KARK00.RES"), read_file("st_S.DAT"),
          read_file("st_DB.DAT"), read_file("COS.RES")};
}

const std::string PORTAL =
    "PORTAL\r\n18 4\r\n4*2.1E6\r\n4*10\r\n4*8.1E5\r\n300 400 300 200\r\n"
    "90 90 0 90 0 90 180 90 90\r\n0 90 90 90 0 90 90 90 0\r\n90 90 0 90 0 90 180 90 90\r\n"
    "90 0 90 180 90 90 90 90 0\r\n100 200 300 100 200 300 100 200 300 50 5000 60\r\n"
    "0 0 0 0 0 0 1 2 3 4 5 6\r\n1 2 3 4 5 6 7 8 9 10 11 12\r\n0 0 0 0 0 0 7 8 9 10 11 12\r\n"
    "7 8 9 10 11 12 13 14 15 16 17 18\r\n20 0 0 0 0 0 0 0 0 0 0 0 0 0 -50 0 0 0\r\n";

void expect_same(const Result& first, const Result& again) {
  EXPECT_EQ(first.status, again.status);
  EXPECT_EQ(first.out, again.out);
  EXPECT_EQ(first.err, again.err);
  EXPECT_EQ(first.report, again.report);
  EXPECT_EQ(first.side, again.side);
  EXPECT_EQ(first.nodes, again.nodes);
  EXPECT_EQ(first.cos, again.cos);
}

TEST(Rerun, FramecalcAfterFailedRunsGivesTheFirstRunsBytes) {
  test_support::ScratchDir dir;
  write_file("KARKp0.DAT", PORTAL);
  const Result first = run(framecalc, "9 3\r\n");
  ASSERT_EQ(0, first.status) << first.err;

  // A division by zero in the analysis, after the query line was shown.
  std::string zero_length = PORTAL;
  zero_length.replace(zero_length.find("300 400"), 7, "300 0.0");
  write_file("KARKp0.DAT", zero_length);
  const Result trapped = run(framecalc, "1 1\r\n");
  ASSERT_EQ(1, trapped.status);
  ASSERT_NE(std::string::npos, trapped.err.find("M6103")) << trapped.err;

  // Operator input that ends in the middle of the pair; a model cut short
  // inside a value that fills the input buffer; a refusal.
  write_file("KARKp0.DAT", PORTAL);
  EXPECT_EQ(1, run(framecalc, "9").status);
  write_file("KARKp0.DAT", "LONG\r\n" + std::string(200000, '7'));
  EXPECT_EQ(1, run(framecalc, "").status);
  write_file("KARKp0.DAT", "T\r\n361 1\r\n1\r\n1\r\n1\r\n1\r\n9*0\r\n3*1\r\n12*0\r\n");
  EXPECT_EQ(1, run(framecalc, "").status);

  // dircos in between: coincident points trap with invalid.
  write_file("COS.DAT", "1\r\n1 1 0 2 2 1 3 3 1\r\n");
  EXPECT_EQ(1, run(run_dircos, "").status);

  std::filesystem::remove("COS.RES");
  write_file("KARKp0.DAT", PORTAL);
  expect_same(first, run(framecalc, "9 3\r\n"));
}

// Empty values leave their items as the run found them: zero, also after a
// run of a larger model, which the model must have been cleared of as far
// as that model reached.
TEST(Rerun, EmptyValuesAfterALargerModelAreZero) {
  test_support::ScratchDir dir;
  const std::string empty = "EMPTY\r\n6 2\r\n2*\r\n2*\r\n2*\r\n2*\r\n18*\r\n6*\r\n"
                            "1 2 3 4 5 6 0 0 0 0 0 0\r\n1 2 3 4 5 6 0 0 0 0 0 0\r\n6*\r\n";
  write_file("KARKp0.DAT", empty);
  const Result first = run(framecalc, "1 1\r\n");
  ASSERT_NE(std::string::npos, first.report.find("   .0000E+00   .0000E+00\r\n")) << first.report;

  write_file("KARKp0.DAT", PORTAL);
  ASSERT_EQ(0, run(framecalc, "9 3\r\n").status);
  // The run ends in the assembly (0/0): no old outputs, as for the first.
  for (const char* name : {"KARK00.RES", "st_S.DAT", "st_DB.DAT"}) std::filesystem::remove(name);
  write_file("KARKp0.DAT", empty);
  expect_same(first, run(framecalc, "1 1\r\n"));
}

TEST(Rerun, DircosAfterFailedRunsGivesTheFirstRunsBytes) {
  test_support::ScratchDir dir;
  const std::string cos = "2\r\n0 2 0 0 0 1 0 0 0\r\n0 0 0 0 3 1 0 0 1\r\n";
  write_file("COS.DAT", cos);
  const Result first = run(run_dircos, "");
  ASSERT_EQ(0, first.status) << first.err;

  write_file("COS.DAT", "2\r\n0 2 0 0 0 1 0 0 0\r\n1 1 1 2 2 2 3 4 3\r\n");  // P3 on P1
  EXPECT_EQ(1, run(run_dircos, "").status);
  write_file("COS.DAT", "3\r\n0 2 0 0 0 1 0 0 0\r\n0 0 0 0 3 1 0 0");  // cut short
  EXPECT_EQ(1, run(run_dircos, "").status);
  write_file("KARKp0.DAT", PORTAL);
  EXPECT_EQ(1, run(framecalc, "").status);  // ends at the console read

  write_file("COS.DAT", cos);
  const Result again = run(run_dircos, "");
  EXPECT_EQ(first.status, again.status);
  EXPECT_EQ(first.out, again.out);
  EXPECT_EQ(first.err, again.err);
  EXPECT_EQ(first.cos, again.cos);
}

}  // namespace
