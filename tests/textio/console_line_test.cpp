//===- console_line_test.cpp - User text as one line of console text -----===//
#include "console_line.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks console_line, which turns arbitrary text into one bounded line: line ends and tabs become
// visible escapes, other control and malformed bytes become question marks, and text over the
// bound is cut and marked with dots.
TEST(ConsoleLine, NothingInTheTextEndsTheLineOrReachesTheTerminalAsControl) {
  const struct {
    const char* what;
    std::string text;
    std::size_t max;
    std::string shown;
  } rows[] = {
      {"plain text and UTF-8", "Ригель 3 — wind", 400, "Ригель 3 — wind"},
      {"line ends and a tab", "a\r\nb\tc", 400, "a\\r\\nb\\tc"},
      {"an escape sequence", "\x1b[31mred\x1b[0m", 400, "?[31mred?[0m"},
      {"other control bytes and DEL", std::string("a\0b\x07\x7f", 5), 400, "a?b??"},
      {"a C1 control as UTF-8 (CSI)", "a\xc2\x9b" "1m", 400, "a?1m"},
      {"malformed UTF-8: a lone byte, an overlong form, a surrogate, a cut sequence",
       "\x9b\xc0\xaf\xed\xa0\x80\xe2\x82", 400, "????????"},
      {"cut at the bound", "abcdef", 4, "abcd..."},
      {"cut before a letter that would cross the bound", "abcЖ", 4, "abc..."},
      {"an escape that would cross the bound", "abc\n", 4, "abc..."},
      {"exactly the bound", "abcd", 4, "abcd"},
  };
  // The bound counts bytes as shown, without the dots: after "abc", a two-byte Ж or an escaped
  // line end would make 5, over 4, so it is dropped whole.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.shown, textio::console_line(row.text, row.max));
  }
  // With no bound given, 400 applies.
  EXPECT_EQ(std::string(400, 'x') + "...", textio::console_line(std::string(10000, 'x')));
}

}  // namespace
