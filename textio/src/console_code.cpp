//===- console_code.cpp - The console in code page 866 or in UTF-8 -------===//
#include "console_code.hpp"

#include "cp866.hpp"
#include "textio.hpp"
#include "units.hpp"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace textio {
namespace {

ConsoleCode console_code = ConsoleCode::cp866;

// The first bytes of a typed character whose rest the next read(2) brings.
unsigned char held[3];
std::size_t held_size = 0;

ssize_t read_retrying(int fd, unsigned char* dst, std::size_t room) {
  ssize_t got;
  do {
    got = ::read(fd, dst, room);
  } while (got < 0 && errno == EINTR);
  return got;
}

// UTF-8 in dst[0..size) turned into CP866 in place (a character never
// takes more bytes in CP866); the bytes of a character cut at the end are
// held back unless the input has ended. Returns the CP866 count.
std::size_t to_cp866(unsigned char* dst, std::size_t size, bool ended) {
  std::size_t out = 0;
  std::size_t at = 0;
  while (at < size) {
    const std::string_view rest(reinterpret_cast<const char*>(dst + at), size - at);
    const Utf8Char c = utf8_char(rest);
    if (c.size == 0 && !ended) {
      held_size = size - at;
      std::memcpy(held, dst + at, held_size);
      break;
    }
    if (c.size <= 0) {
      dst[out++] = '?';
      at += c.size == 0 ? size - at : 1;  // a cut character at the end: one "?"
      continue;
    }
    const int b = cp866_of(c.cp);
    dst[out++] = b < 0 ? '?' : static_cast<unsigned char>(b);
    at += static_cast<std::size_t>(c.size);
  }
  return out;
}

}  // namespace

void set_console_code(ConsoleCode code) { console_code = code; }

namespace detail {

void reset_console_code() {
  console_code = ConsoleCode::cp866;
  held_size = 0;
}

bool write_console(int fd, const char* data, std::size_t size) {
  if (console_code == ConsoleCode::cp866) return write_all(fd, data, size);
  char out[1024];
  std::size_t used = 0;
  for (std::size_t k = 0; k < size; ++k) {
    if (used > sizeof out - 3) {
      if (!write_all(fd, out, used)) return false;
      used = 0;
    }
    char utf8[3];
    const int n = utf8_of_cp866(static_cast<unsigned char>(data[k]), utf8);
    std::memcpy(out + used, utf8, static_cast<std::size_t>(n));
    used += static_cast<std::size_t>(n);
  }
  return write_all(fd, out, used);
}

ssize_t read_console(int fd, unsigned char* dst, std::size_t room) {
  if (console_code == ConsoleCode::cp866) return read_retrying(fd, dst, room);
  for (;;) {
    const std::size_t had = held_size;
    std::memcpy(dst, held, had);
    held_size = 0;
    const ssize_t got = read_retrying(fd, dst + had, room - had);
    if (got < 0) return got;
    const std::size_t out = to_cp866(dst, had + static_cast<std::size_t>(got), got == 0);
    if (out > 0 || got == 0) return static_cast<ssize_t>(out);
    // Only the start of a character so far: its rest is still to come.
  }
}

}  // namespace detail
}  // namespace textio
