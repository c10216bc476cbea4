//===- input.cpp - Byte cursor over an input unit ------------------------===//
//
// Each unit has one fixed buffer filled by read(2); lines of up to
// MAX_RECORD bytes (each refill checks) pass through it without growing
// memory. Only a CR that is directly followed by LF belongs to the line end;
// any other byte is handed out as it is.
//
//===----------------------------------------------------------------------===//
#include "console_code.hpp"
#include "input_cursor.hpp"
#include "read_failure.hpp"
#include "textio.hpp"
#include "units_internal.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace textio {
namespace detail {

namespace {

InputCursor CURSORS[MAX_UNIT + 1];
// Bit k: cursor k has read something since its last reset. The others are
// as at the start, so a reset leaves their pages untouched.
unsigned read_since_reset = 0;

// Bytes of the line at pos that the buffer holds, from the line's start, up
// to its line end or the last byte held (a CR there may begin the line end).
long long line_length_held(const InputCursor& c) {
  const auto* at = c.bytes + c.pos;
  const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(c.end - c.pos));
  int last = lf ? static_cast<int>(static_cast<const unsigned char*>(lf) - c.bytes) : c.end;
  if (last > c.pos && c.bytes[last - 1] == '\r') --last;
  return c.base + last - c.line_start;
}

// Keeps the unconsumed bytes (at most a lone CR) and appends what read(2)
// gives; sets at_eof when it gives nothing. The first bytes of a value that
// began in the bytes given up are kept aside, for a failure to quote.
void refill(InputCursor& c, int unit) {
  read_since_reset |= 1u << unit;
  const long long value_start = c.base + c.value_at;
  if (c.value_at >= 0) {
    c.head_start = value_start;
    c.head_size = 0;
  }
  if (c.head_start == value_start) {
    const long long from = c.head_start + c.head_size;
    const long long to = std::min(c.base + c.pos, c.head_start + QUOTE_SIZE);
    if (from >= c.base && from < to) {
      std::memcpy(c.head + c.head_size, c.bytes + (from - c.base), static_cast<std::size_t>(to - from));
      c.head_size += static_cast<int>(to - from);
    }
  }
  int kept = c.end - c.pos;
  if (kept > 0) std::memmove(c.bytes, c.bytes + c.pos, static_cast<std::size_t>(kept));
  c.base += c.pos;
  // A value that began long ago is never quoted: only how far back matters.
  c.value_at = c.value_at - c.pos < -MAX_RECORD ? static_cast<int>(-MAX_RECORD) - 1 : c.value_at - c.pos;
  c.pos = 0;
  c.end = kept;
  const int fd = input_fd(unit);
  unsigned char* const to = c.bytes + kept;
  const auto room = static_cast<std::size_t>(INPUT_BUFFER_SIZE - kept);
  ssize_t got;
  if (unit == CONSOLE) {
    got = read_console(fd, to, room);
  } else {
    do {
      got = ::read(fd, to, room);
    } while (got < 0 && errno == EINTR);
  }
  if (got < 0) fail_unit(Failure::read_fault, unit, system_reason(errno));
  if (got == 0) c.at_eof = true;
  c.end = kept + static_cast<int>(got);
  if (line_length_held(c) > MAX_RECORD) {
    LineText why;
    why << "line " << c.lines_ended + 1 << " is longer than 16 MiB";
    fail_unit(Failure::read_fault, unit, why.view());
  }
}

}  // namespace

InputCursor& input_cursor(int unit) {
  if (unit < 0 || unit > MAX_UNIT) std::abort();  // a caller bug, never data
  return CURSORS[unit];
}

int peek_slow(InputCursor& c, int unit) {
  for (;;) {
    if (c.pos < c.end) {
      int b = c.bytes[c.pos];
      if (b == '\n') return END_OF_LINE;
      if (b != '\r') return b;
      if (c.pos + 1 < c.end) return c.bytes[c.pos + 1] == '\n' ? END_OF_LINE : '\r';
      if (c.at_eof) return '\r';
    } else if (c.at_eof) {
      return END_OF_FILE;
    }
    detail::refill(c, unit);
  }
}

void consume_line_end(InputCursor& c) {
  c.pos += (c.bytes[c.pos] == '\r') ? 2 : 1;
  ++c.lines_ended;
  c.line_start = c.base + c.pos;
}

void reset_input(int unit) {
  InputCursor& c = input_cursor(unit);
  if (!(read_since_reset & (1u << unit))) return;
  read_since_reset &= ~(1u << unit);
  c.pos = 0;
  c.end = 0;
  c.at_eof = false;
  c.lines_ended = 0;
  c.base = 0;
  c.line_start = 0;
  c.value_at = 0;
  c.head_start = 0;
  c.head_size = 0;
}

void reset_inputs() {
  for (int unit = 0; unit <= MAX_UNIT; ++unit) reset_input(unit);
}

}  // namespace detail

int peek_char(int unit) {
  detail::InputCursor& c = detail::input_cursor(unit);
  return detail::peek(c, unit);
}

int next_char(int unit) {
  detail::InputCursor& c = detail::input_cursor(unit);
  int ch = detail::peek(c, unit);
  if (ch == END_OF_LINE) {
    detail::consume_line_end(c);
  } else if (ch != END_OF_FILE) {
    ++c.pos;
  }
  return ch;
}

void skip_line(int unit) {
  detail::InputCursor& c = detail::input_cursor(unit);
  for (;;) {
    const void* lf = std::memchr(c.bytes + c.pos, '\n', static_cast<std::size_t>(c.end - c.pos));
    if (lf != nullptr) {
      c.pos = static_cast<int>(static_cast<const unsigned char*>(lf) - c.bytes) + 1;
      ++c.lines_ended;
      c.line_start = c.base + c.pos;
      return;
    }
    c.pos = c.end;
    if (c.at_eof) return;
    detail::refill(c, unit);
  }
}

int line_number(int unit) { return detail::input_cursor(unit).lines_ended + 1; }

}  // namespace textio
