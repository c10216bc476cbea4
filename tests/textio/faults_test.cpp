//===- faults_test.cpp - The end of a run seen from outside --------------===//
//
// Message, exit status, and what the files keep when a fault ends the run.
// Each run writes a record and a console line, then meets its fault. How an
// output file is replaced.
//
//===----------------------------------------------------------------------===//
#include "run_capture.hpp"
#include "textio.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using test_support::read_file;
using test_support::RunResult;
using test_support::ScratchDir;
using test_support::write_file;

namespace {

using namespace textio;

constexpr auto LINE = layout("1X, 'FIRST RECORD', I3");

// Writes the first record and the console line, then does `fault`; the
// second record shows that the run went on.
template <class Fault>
RunResult run_with(Fault fault) {
  return test_support::run_in_child([&] {
    open_unit(3, "OUT.RES", Access::write);
    write_layout(3, LINE, 1);
    write_free(CONSOLE, 9, 3);
    const float r = fault();
    write_layout(3, LINE, r == 0.0f ? 2 : 3);
  });
}

// Kept from the optimizer: the operations must happen at run time.
volatile float zero = 0.0f;
volatile float big = 3.0e38f;
volatile float tiny = 1.0e-30f;

const std::string FIRST = " FIRST RECORD  1\r\n";
const std::string ECHO = "          9           3\r\n";

TEST(RunEnd, ArithmeticFaultsEndTheRunAtOnceKeepingTheRecords) {
  struct Case {
    const char* what;
    float (*fault)();
    const char* message;
  } cases[] = {
      {"invalid", [] { return zero / zero; },
       "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n"},
      {"divide", [] { return 1.0f / zero; },
       "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n"},
      {"overflow", [] { return big * big; },
       "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const RunResult r = run_with(c.fault);
    EXPECT_EQ(1, r.status) << c.what;
    EXPECT_EQ(c.message, r.err) << c.what;
    EXPECT_EQ(FIRST, read_file("OUT.RES")) << c.what;
    EXPECT_EQ(ECHO, r.out) << c.what;  // the pending console line is ended first
  }
}

TEST(RunEnd, UnderflowPassesSilently) {
  ScratchDir dir;
  const RunResult r = run_with([] { return tiny * tiny; });
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(FIRST + " FIRST RECORD  2\r\n", read_file("OUT.RES"));
  EXPECT_EQ(ECHO + "Stop - Program terminated.\r\n", r.out);
}

TEST(RunEnd, ARunThatWritesNothingLeavesAnOldFileUntouched) {
  ScratchDir dir;
  write_file("OUT.RES", "old report\r\n");
  const RunResult r = test_support::run_in_child([] {
    open_unit(3, "OUT.RES", Access::write);
    refuse_run("probe: refused before any record");
  });
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("probe: refused before any record\r\n", r.err);
  EXPECT_EQ("old report\r\n", read_file("OUT.RES"));
}

TEST(RunEnd, ReadFailureNamesTheFile) {
  ScratchDir dir;
  const RunResult r = run_with([] {
    open_unit(5, "IN.DAT", Access::read);
    int n = 0;
    read_free(5, n);
    return 0.0f;
  });
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(
      "\r\nrun-time error F6501: READ(IN.DAT)\r\n- end of file encountered\r\n"
      "- IN.DAT did not exist; an empty file was created\r\n",
      r.err);
  EXPECT_EQ(FIRST, read_file("OUT.RES"));
  EXPECT_TRUE(std::filesystem::exists("IN.DAT"));  // a missing input is created empty
}

// The place a program names for an arithmetic fault follows the message as
// one more line; a new run forgets the namer.
TEST(RunEnd, AnArithmeticFaultNamesItsPlace) {
  ScratchDir dir;
  auto namer = [](MathFault fault, LineText& out) {
    out << "bar 4: " << (fault == MathFault::divide_by_zero ? "its length is 0" : "?");
  };
  RunResult r = run_with([&] {
    set_fault_namer(namer);
    return 1.0f / zero;
  });
  EXPECT_EQ(
      "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n- bar 4: its length is 0\r\n",
      r.err);
  r = run_with([&] {
    set_fault_namer(namer);
    begin_run();
    return 1.0f / zero;
  });
  EXPECT_EQ("\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n", r.err);
}

// A file that cannot be opened or written: the system's reason follows.
TEST(RunEnd, OpenAndWriteFailuresSayWhy) {
  const struct {
    const char* what;
    std::function<void()> run;
    std::string err;
  } cases[] = {
      {"an output in a folder that does not exist",
       [] { open_unit(3, "no/such/OUT.RES", Access::write); },
       "\r\nrun-time error F6401: OPEN(no/such/OUT.RES)\r\n- cannot open file\r\n"
       "- no/such/OUT.RES cannot be created here: No such file or directory\r\n"},
      {"an input that does not exist and cannot be created",
       [] { open_unit(5, "no/such/IN.DAT", Access::read); },
       "\r\nrun-time error F6401: OPEN(no/such/IN.DAT)\r\n- cannot open file\r\n"
       "- no/such/IN.DAT does not exist, and it cannot be created: No such file or directory\r\n"},
      {"an output in a folder that takes no new file",
       [] {
         ::chmod(".", 0555);
         if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(126);
         open_unit(1, "st_S.DAT", Access::write);
       },
       "\r\nrun-time error F6401: OPEN(st_S.DAT)\r\n- cannot open file\r\n"
       "- st_S.DAT cannot be created here: Permission denied\r\n"},
      {"an output into a FIFO that nobody reads",
       [] {
         ::mkfifo("OUT.RES", 0644);
         open_unit(3, "OUT.RES", Access::write);
       },
       "\r\nrun-time error F6401: OPEN(OUT.RES)\r\n- cannot open file\r\n"
       "- no program has this FIFO open for reading\r\n"},
      {"an output that is a directory",
       [] {
         ::mkdir("OUT.RES", 0755);
         open_unit(3, "OUT.RES", Access::write);
         write_layout(3, LINE, 1);
       },
       "\r\nrun-time error F6601: WRITE(OUT.RES)\r\n- cannot write file\r\n- Is a directory\r\n"},
      {"an output on a full device, found when the run ends",
       [] {
         open_unit(3, "/dev/full", Access::write);
         write_layout(3, LINE, 1);
       },
       "\r\nrun-time error F6601: WRITE(/dev/full)\r\n- cannot write file\r\n"
       "- No space left on device\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const RunResult r = test_support::run_in_child(c.run);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(c.err, r.err);
  }
}

// The new content takes the old file's permission bits, and nothing is left
// beside it.
TEST(OutputFile, ReplacedWithItsPermissionBits) {
  ScratchDir dir;
  write_file("OUT.RES", "old report\r\n");
  ::chmod("OUT.RES", 0640);
  const RunResult r = test_support::run_in_child([] {
    open_unit(3, "OUT.RES", Access::write);
    write_layout(3, LINE, 1);
  });
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(FIRST, read_file("OUT.RES"));
  struct stat st {};
  ASSERT_EQ(0, ::stat("OUT.RES", &st));
  EXPECT_EQ(0640u, st.st_mode & 07777u);
  EXPECT_EQ((std::set<std::string>{"OUT.RES"}), test_support::names_in());
}

// A run that never ended (a harness whose body returned) may leave records
// in a temporary file; the next run in the process removes it, and the old
// file stays as it was.
TEST(OutputFile, TheNextRunRemovesATemporaryNeverPutInPlace) {
  ScratchDir dir;
  write_file("OUT.RES", "old report\r\n");
  test_support::run_here([] {
    open_unit(3, "OUT.RES", Access::write);
    for (int k = 0; k < 5000; ++k) write_layout(3, LINE, k);  // more than the 64 KiB buffer
  });
  EXPECT_EQ(2u, test_support::names_in().size()) << "the buffer went out into a temporary";
  EXPECT_EQ("old report\r\n", read_file("OUT.RES"));
  test_support::run_here([] {});
  EXPECT_EQ((std::set<std::string>{"OUT.RES"}), test_support::names_in());
  EXPECT_EQ("old report\r\n", read_file("OUT.RES"));
}

}  // namespace
