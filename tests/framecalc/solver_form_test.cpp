//===- solver_form_test.cpp - A FRAME_CPU the programs cannot follow -----===//
//
// framecalc and framecheck, which solves with framecalc's solver, refuse a
// FRAME_CPU that names no form in one line, before touching any file. (A form
// this CPU lacks is refused the same way: the emulated CPU's test in
// tests/cases shows it.)
//
//===----------------------------------------------------------------------===//
#include "frame_cpu.hpp"
#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(SolverForm, ANameThatIsNoFormIsRefusedBeforeAnyFile) {
  const struct {
    const char* program;
    const char* name;
    std::string value, line;
  } rows[] = {
      {FRAMECALC_EXE, "framecalc", "sse4", "FRAME_CPU=sse4 names no solver form (baseline, avx2 or avx512)"},
      {FRAMECALC_EXE, "framecalc", "AVX512", "FRAME_CPU=AVX512 names no solver form (baseline, avx2 or avx512)"},
      {FRAMECALC_EXE, "framecalc", std::string(60, 'x'),
       "FRAME_CPU=" + std::string(40, 'x') + " names no solver form (baseline, avx2 or avx512)"},
      {FRAMECHECK_EXE, "framecheck", "avx1024", "FRAME_CPU=avx1024 names no solver form (baseline, avx2 or avx512)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    test_support::ScratchDir dir;
    test_support::write_file("KARKp0.DAT", "UNTOUCHED\r\n");
    const test_support::FrameCpu cpu(row.value);
    const test_support::RunResult r = test_support::run_program(row.program, "1 1\r\n");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(std::string(row.name) + ": " + row.line + "\r\n", r.err);
    EXPECT_EQ("", r.out);
    EXPECT_EQ((std::set<std::string>{"KARKp0.DAT"}), test_support::names_in());
  }
}

}  // namespace
