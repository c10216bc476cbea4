//===- utf8_console_test.cpp - --utf8 changes the console and nothing else ===//
//
// Every end-to-end case of framecalc and dircos, run again with --utf8:
// standard output and standard error must be the UTF-8 of what the case
// expects (converted here by the C library's own CP866 converter), and every
// file of the run must be byte for byte what the case expects. Typed UTF-8
// reaches the reader as CP866.
//
//===----------------------------------------------------------------------===//
#include "code_page.hpp"
#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using test_support::read_file;

std::string shown(const std::string& bytes) {
  std::string s;
  for (char c : bytes) s += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return s;
}

TEST(Utf8Console, EveryCaseShowsItsConsoleInUtf8AndWritesTheSameFiles) {
  int cases = 0;
  for (const auto& [program, exe] : {std::pair{"framecalc", FRAMECALC_EXE}, std::pair{"dircos", DIRCOS_EXE}}) {
    for (const fs::directory_entry& c : fs::directory_iterator(fs::path(CASES_DIR) / program)) {
      if (!c.is_directory()) continue;
      SCOPED_TRACE(c.path().filename().string());
      ++cases;
      test_support::ScratchDir dir;
      for (const fs::directory_entry& f : fs::directory_iterator(c.path())) {
        const std::string name = f.path().filename();
        if (name != "expected" && name != "expected-status" && name != "stdin.txt" && name != "README")
          fs::copy(f.path(), dir.path() / name, fs::copy_options::recursive);
      }
      const fs::path typed = c.path() / "stdin.txt";
      const test_support::RunResult r =
          test_support::run_program(exe, fs::exists(typed) ? read_file(typed) : "", {"--utf8"});
      const fs::path expected = c.path() / "expected";
      const fs::path status = c.path() / "expected-status";
      EXPECT_EQ(fs::exists(status) ? std::stoi(read_file(status)) : 0, r.status);
      for (const fs::directory_entry& f : fs::directory_iterator(expected)) {
        const std::string name = f.path().filename();
        const std::string want = read_file(f.path());
        if (name == "stdout")
          EXPECT_EQ(shown(test_support::iconv_utf8_of_cp866(want)), shown(r.out));
        else if (name == "stderr")
          EXPECT_EQ(shown(test_support::iconv_utf8_of_cp866(want)), shown(r.err));
        else
          EXPECT_TRUE(want == read_file(name)) << name << " differs";
      }
    }
  }
  EXPECT_GT(cases, 30);
}

// What the operator types in UTF-8, and what the run then shows.
TEST(Utf8Console, TypedUtf8IsReadAsCp866) {
  const std::string portal = read_file(fs::path(CASES_DIR) / "framecalc" / "portal" / "KARKp0.DAT");
  struct Case {
    std::string typed;
    int status;
    std::string err;
  } cases[] = {
      {"6 3\n", 0, ""},
      {"\xD0\x96 3\n", 1,
       "\r\nrun-time error F6503: READ(CON)\r\n- invalid integer\r\n"
       "- \"\xD0\x96\": the first number (I) of the operator's answer\r\n"},
      {"6 \xE2\x82\xAC\n", 1,  // € has no CP866 byte
       "\r\nrun-time error F6503: READ(CON)\r\n- invalid integer\r\n"
       "- \"?\": the second number (J) of the operator's answer\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    test_support::ScratchDir dir;
    test_support::write_file("KARKp0.DAT", portal);
    const test_support::RunResult r = test_support::run_program(FRAMECALC_EXE, c.typed, {"--utf8"});
    EXPECT_EQ(c.status, r.status);
    EXPECT_EQ(shown(c.err), shown(r.err));
  }
}

}  // namespace
