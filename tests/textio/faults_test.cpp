// The end of a run seen from outside: message, exit status, and what the
// files keep when a fault ends the run.
#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using test_support::read_file;
using test_support::ScratchDir;
using test_support::write_file;

namespace {

struct Outcome {
  int status;
  std::string out, err, file;
};

Outcome run_probe(const char* mode) {
  pid_t pid = fork();
  if (pid == 0) {
    freopen("stdout.txt", "w", stdout);
    freopen("stderr.txt", "w", stderr);
    freopen("/dev/null", "r", stdin);
    execl(FAULT_PROBE, FAULT_PROBE, mode, static_cast<char*>(nullptr));
    _exit(127);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, read_file("stdout.txt"), read_file("stderr.txt"),
          read_file("OUT.RES")};
}

const std::string FIRST = " FIRST RECORD  1\r\n";
const std::string ECHO = "          9           3\r\n";

TEST(RunEnd, ArithmeticFaultsEndTheRunAtOnceKeepingTheRecords) {
  struct Case {
    const char* mode;
    const char* message;
  } cases[] = {
      {"invalid", "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n"},
      {"divide", "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n"},
      {"overflow", "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    Outcome o = run_probe(c.mode);
    EXPECT_EQ(1, o.status) << c.mode;
    EXPECT_EQ(c.message, o.err) << c.mode;
    EXPECT_EQ(FIRST, o.file) << c.mode;
    EXPECT_EQ(ECHO, o.out) << c.mode;  // the pending console line is ended first
  }
}

TEST(RunEnd, UnderflowPassesSilently) {
  ScratchDir dir;
  Outcome o = run_probe("underflow");
  EXPECT_EQ(0, o.status);
  EXPECT_EQ("", o.err);
  EXPECT_EQ(FIRST + " FIRST RECORD  2\r\n", o.file);
  EXPECT_EQ(ECHO + "Stop - Program terminated.\r\n", o.out);
}

TEST(RunEnd, ARunThatWritesNothingLeavesAnOldFileUntouched) {
  ScratchDir dir;
  write_file("OUT.RES", "old report\r\n");
  Outcome o = run_probe("refuse");
  EXPECT_EQ(1, o.status);
  EXPECT_EQ("probe: refused before any record\r\n", o.err);
  EXPECT_EQ("old report\r\n", o.file);
}

TEST(RunEnd, ReadFailureNamesTheFile) {
  ScratchDir dir;
  Outcome o = run_probe("eof");
  EXPECT_EQ(1, o.status);
  EXPECT_EQ("\r\nrun-time error F6501: READ(IN.DAT)\r\n- end of file encountered\r\n", o.err);
  EXPECT_EQ(FIRST, o.file);
  EXPECT_TRUE(std::filesystem::exists("IN.DAT"));  // a missing input is created empty
}

}  // namespace
