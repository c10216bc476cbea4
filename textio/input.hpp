//===- input.hpp - Byte cursor over an input unit ------------------------===//
//
// The readers see an input unit as a stream of bytes broken into lines. A CR
// right before LF is dropped; the last line needs no line end.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace textio {

inline constexpr int END_OF_LINE = -2;
inline constexpr int END_OF_FILE = -1;

// The next byte (0..255), END_OF_LINE, or END_OF_FILE, without consuming it.
// A read fault ends the run with its message.
int peek_char(int unit);

// The same, consuming it (END_OF_FILE is never consumed).
int next_char(int unit);

// Consumes the rest of the current line including its line end.
void skip_line(int unit);

// The line (from 1) that the next byte of `unit` stands on.
int line_number(int unit);

}  // namespace textio
