//===- console_line.hpp - User text made safe for one line of console ----===//
//
// A name or a message that quotes the user's text goes to a terminal as one
// line: nothing in it may end the line, move the cursor or reach the
// terminal as a control sequence.
//
//   std::printf("%s\n", textio::console_line(name, 60).c_str());
//
// Line feed, carriage return and tab become \n, \r and \t; every other
// control byte, the C1 controls of UTF-8 (U+0080 .. U+009F, which some
// terminals obey) and each byte of malformed UTF-8 become '?'. Text longer
// than `max_bytes` is cut at a character's start and ends with "...". The
// escapes of XML and HTML are another matter: the pictures and the page
// each have their own.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace textio {

inline constexpr std::size_t CONSOLE_LINE_BYTES = 400;

std::string console_line(std::string_view text, std::size_t max_bytes = CONSOLE_LINE_BYTES);

}  // namespace textio
