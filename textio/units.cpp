//===- units.cpp - Files bound to unit numbers, and the console ----------===//
#include "units.hpp"

#include "textio.hpp"
#include "units_internal.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace textio {
namespace {

constexpr std::size_t BUFFER_SIZE = 1 << 16;

enum class Kind : unsigned char { closed, text, binary, console };

struct Unit {
  Kind kind;
  int fd;
  bool writable;
  bool emptied;       // the old content is discarded at the first write
  const char* name;
  std::size_t used;   // bytes of buf that are whole records
  char buf[BUFFER_SIZE];
};

Unit units[MAX_UNIT + 1];
// Bit k: unit k is not closed. Closing and flushing visit only those, so
// the pages of units a program never uses stay untouched.
unsigned open_units = 0;

// Console carriage control: a record's line break is sent before it.
bool console_needs_break = false;
bool console_line_open = false;

Unit& unit_at(int unit) {
  if (unit < 0 || unit > MAX_UNIT) std::abort();  // unit numbers are constants of the programs
  Unit& u = units[unit];
  if (unit == CONSOLE && u.kind == Kind::closed) {
    u.kind = Kind::console;
    u.fd = 1;
    u.writable = true;
    u.emptied = true;
    u.name = "CON";
    open_units |= 1u << CONSOLE;
  }
  return u;
}

// write(2) all of it; false on failure.
bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool flush_unit(Unit& u) {
  if (u.used == 0) return true;
  if (!u.emptied) {
    u.emptied = true;
    if (::ftruncate(u.fd, 0) != 0 || ::lseek(u.fd, 0, SEEK_SET) != 0) {
      u.used = 0;
      return false;
    }
  }
  bool ok = write_all(u.fd, u.buf, u.used);
  u.used = 0;
  return ok || u.kind == Kind::console;  // a closed terminal loses only its own text
}

void append(int unit, Unit& u, const char* data, std::size_t size) {
  if (!u.writable) fail_run(Failure::write_fault, unit);
  while (size > 0) {
    if (u.used == BUFFER_SIZE && !flush_unit(u)) fail_run(Failure::write_fault, unit);
    std::size_t n = BUFFER_SIZE - u.used;
    if (n > size) n = size;
    std::memcpy(u.buf + u.used, data, n);
    u.used += n;
    data += n;
    size -= n;
  }
}

void bind(int unit, const char* name, Kind kind) {
  if (unit < 1 || unit > MAX_UNIT) std::abort();
  Unit& u = units[unit];
  if (u.kind != Kind::closed) {
    if (!flush_unit(u)) fail_run(Failure::write_fault, unit);
    ::close(u.fd);
    u.kind = Kind::closed;  // a failed open below must not close the fd again
  }
  u.used = 0;
  u.emptied = false;
  u.name = name;
  detail::reset_input(unit);
  int fd = ::open(name, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  u.writable = fd >= 0;
  if (fd < 0) fd = ::open(name, O_RDONLY | O_CLOEXEC);  // an input may be read-only
  if (fd < 0) fail_run(Failure::open_fault, unit);
  u.fd = fd;
  u.kind = kind;
  open_units |= 1u << unit;
}

}  // namespace

void open_unit(int unit, const char* name) { bind(unit, name, Kind::text); }
void open_binary_unit(int unit, const char* name) { bind(unit, name, Kind::binary); }

void write_bytes(int unit, const void* data, std::size_t size) {
  Unit& u = unit_at(unit);
  if (u.kind != Kind::binary) std::abort();
  append(unit, u, static_cast<const char*>(data), size);
}

namespace detail {

namespace {

// A console record, or one that meets a full buffer.
[[gnu::noinline]] void emit_other(int unit, Unit& u, const char* text, int size) {
  if (u.kind == Kind::console) {
    // The first character steers the line and is not shown.
    char control = size > 0 ? text[0] : ' ';
    if (console_needs_break) append(unit, u, control == '+' ? "\r" : "\r\n", control == '+' ? 1 : 2);
    if (control == '0') append(unit, u, "\r\n", 2);
    if (size > 1) append(unit, u, text + 1, static_cast<std::size_t>(size - 1));
    console_needs_break = true;
    console_line_open = true;
    return;
  }
  if (u.kind != Kind::text) std::abort();
  append(unit, u, text, static_cast<std::size_t>(size));
  append(unit, u, "\r\n", 2);
}

}  // namespace

void emit_record(int unit, const char* text, int size) {
  Unit& u = unit_at(unit);
  const std::size_t n = static_cast<std::size_t>(size);
  if (u.kind == Kind::text && u.writable && BUFFER_SIZE - u.used >= n + 2) {
    // The usual case: the record and its CR LF fit in the buffer as they are.
    char* at = u.buf + u.used;
    std::memcpy(at, text, n);
    std::memcpy(at + n, "\r\n", 2);
    u.used += n + 2;
    return;
  }
  emit_other(unit, u, text, size);
}

void end_console_line() {
  if (!console_line_open) return;
  Unit& u = unit_at(CONSOLE);
  append(CONSOLE, u, "\r\n", 2);
  console_line_open = false;
  console_needs_break = false;
}

void console_before_read() {
  end_console_line();
  Unit& u = unit_at(CONSOLE);
  flush_unit(u);
  console_needs_break = false;
}

int input_fd(int unit) {
  if (unit == CONSOLE) return 0;
  Unit& u = unit_at(unit);
  if (u.kind != Kind::text) fail_run(Failure::read_fault, unit);
  return u.fd;
}

const char* unit_name(int unit) {
  if (unit < 0 || unit > MAX_UNIT) return "?";
  Unit& u = unit_at(unit);
  return u.name ? u.name : "?";
}

int flush_units() {
  int failed = -1;
  // Files first: the console may block on a full pipe.
  for (int k = MAX_UNIT; k >= 0; --k) {
    if (!(open_units & (1u << k))) continue;
    Unit& u = units[k];
    if (u.kind == Kind::closed) continue;
    if (!flush_unit(u) && failed < 0) failed = k;
  }
  return failed;
}

void close_units() {
  for (int k = 0; k <= MAX_UNIT; ++k) {
    if (!(open_units & (1u << k))) continue;
    Unit& u = units[k];
    if (k != CONSOLE && u.kind != Kind::closed) ::close(u.fd);
    u.kind = Kind::closed;
    u.used = 0;
  }
  open_units = 0;
  console_needs_break = false;
  console_line_open = false;
}

void write_stderr(const char* text, std::size_t size) { write_all(2, text, size); }

}  // namespace detail
}  // namespace textio
