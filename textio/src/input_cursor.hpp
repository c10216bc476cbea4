//===- input_cursor.hpp - Buffered bytes of one input unit ---------------===//
//
// The readers scan numbers byte by byte; the common byte (not a line end,
// not a control character, not at the buffer's edge) is taken inline, and
// everything else goes through the out-of-line slow path in input.cpp.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "input.hpp"

namespace textio::detail {

// One read(2) fills at most this much; a line may be longer than the buffer.
// The fuzz build makes it tiny, so that values keep crossing its edge.
#ifndef TEXTIO_INPUT_BUFFER_SIZE
#define TEXTIO_INPUT_BUFFER_SIZE (64 * 1024)
#endif
inline constexpr int INPUT_BUFFER_SIZE = TEXTIO_INPUT_BUFFER_SIZE;

// A longer record (line) is a read fault: endless input, such as a device
// of zeros or a stream without line ends, must end the run.
inline constexpr long long MAX_RECORD = 16LL << 20;

// A byte of the file that ends a free-form value: a separator or a line end.
// The scanner stops there, and so does the quote of a failing value.
constexpr bool is_value_end(unsigned char b) {
  return b == ' ' || b == '\t' || b == ',' || b == '/' || b == '\r' || b == '\n';
}

// Bytes of a value kept for quoting it in a failure message.
inline constexpr int QUOTE_SIZE = 40;

struct InputCursor {
  int pos = 0;          // next byte to hand out
  int end = 0;          // bytes held
  bool at_eof = false;  // read(2) returned 0; nothing more comes
  // Zero-initialised throughout, so that the cursors (640 KiB) take no
  // file-backed pages of their own.
  int lines_ended = 0;  // line ends passed: the byte at pos is on line lines_ended + 1
  long long base = 0;   // offset in the file of bytes[0]
  long long line_start = 0;  // offset in the file of the line at pos
  // Where the value being read began, in bytes[] (negative once refills
  // moved it out; its line is `line`: no value crosses a line end), and its
  // first bytes once a refill has moved them out.
  int value_at = 0;
  // Offset in the file of the bytes in head; set by the refill that first
  // moves the value's start out, before value_at can be negative.
  long long head_start = 0;
  int head_size = 0;
  unsigned char head[QUOTE_SIZE] = {};
  unsigned char bytes[INPUT_BUFFER_SIZE] = {};
};

// The cursor of `unit` (0..MAX_UNIT); any other number is a caller bug.
InputCursor& input_cursor(int unit);

// peek_char for the cases the inline path leaves out.
int peek_slow(InputCursor& c, int unit);

// Consumes the line end that peek reported: LF or CR LF.
void consume_line_end(InputCursor& c);

inline int peek(InputCursor& c, int unit) {
  // The byte after it must be held too, so that a CR can see its LF.
  if (c.pos + 1 < c.end) {
    int b = c.bytes[c.pos];
    if (b > '\r') return b;
  }
  return peek_slow(c, unit);
}

}  // namespace textio::detail
