//===- units.cpp - Files bound to unit numbers, and the console ----------===//
#include "units.hpp"

#include "console_code.hpp"
#include "interrupts.hpp"
#include "output_file.hpp"
#include "read_failure.hpp"
#include "textio.hpp"
#include "units_internal.hpp"

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace textio {
namespace {

constexpr std::size_t BUFFER_SIZE = 1 << 16;

enum class Kind : unsigned char { closed, text, binary, console };

struct Unit {
  Kind kind;
  Access access;
  bool writable;      // records may be stored: an output open for writing that has not failed
  bool failed;        // a write failed and was reported: nothing more is stored
  int in_fd;          // an input's file
  const char* name;
  bool created;       // an input that did not exist and was created empty
  int error;          // errno of the failure to open or write, 0 if none
  char* buf;          // BUFFER_SIZE bytes in the unit's storage, after its file's names
  std::size_t used;   // bytes of buf that are whole records
  detail::OutputFile file;  // an output's file
};

// An output's names, then its records: a small output touches one page.
constexpr std::size_t STORAGE_SIZE = (detail::NAMES_SIZE + 64 + BUFFER_SIZE + 4095) / 4096 * 4096;

// What a run touches of the unit table lies together: each unit's storage,
// where what the unit uses comes first, then the units and the run's state.
// Unaligned, the console's records share a page with the statics before the
// table, and the units' fields one with those after it.
struct UnitTable {
  char storage[MAX_UNIT + 1][STORAGE_SIZE];
  Unit units[MAX_UNIT + 1];
  // Bit k: unit k is not closed. Closing and flushing visit only those, so
  // the pages of units a program never uses stay untouched.
  unsigned open_units;
  // Console carriage control: a record's line break is sent before it.
  bool console_needs_break;
  bool console_line_open;
  // A console write failed and flush_units has not yet said so.
  bool console_failure_untold;
  detail::TemporaryNames names;
};

UnitTable table;

// Outputs outside the table (a file set) whose temporaries an interrupt
// removes too.
detail::OutputFile* watched = nullptr;
std::size_t watched_count = 0;
constexpr Unit (&units)[MAX_UNIT + 1] = table.units;
constexpr unsigned& open_units = table.open_units;
constexpr bool& console_needs_break = table.console_needs_break;
constexpr bool& console_line_open = table.console_line_open;
constexpr bool& console_failure_untold = table.console_failure_untold;

Unit& unit_at(int unit) {
  if (unit < 0 || unit > MAX_UNIT) std::abort();  // unit numbers are constants of the programs
  Unit& u = units[unit];
  if (unit == CONSOLE && u.kind == Kind::closed) {
    u.kind = Kind::console;
    u.writable = true;
    u.name = "CON";
    u.buf = table.storage[CONSOLE];
    open_units |= 1u << CONSOLE;
  }
  return u;
}

// A write failed with `error`: the old file stays as it was, and the unit
// stores nothing more.
bool give_up(Unit& u, int error) {
  detail::give_up_output(u.file);
  if (!u.failed) u.error = error;
  u.failed = true;
  u.writable = false;
  return false;
}

bool flush_unit(Unit& u) {
  if (u.used == 0) return true;
  const std::size_t size = u.used;
  u.used = 0;
  if (u.kind == Kind::console) {
    // A console that cannot be written loses only its own text; the run
    // goes on, and its end says so.
    if (!detail::write_console(1, u.buf, size) && !u.failed) {
      u.failed = true;
      u.error = errno;
      console_failure_untold = true;
    }
    return true;
  }
  if (!u.file.begun && !detail::begin_output(u.file, table.names, true)) return give_up(u, errno);
  return detail::write_all(detail::output_fd(u.file), u.buf, size) || give_up(u, errno);
}

// Puts an output's new content in place and closes the unit; false when
// the content could not be put in place.
bool finish(Unit& u) {
  bool ok = true;
  int error = 0;
  if (u.kind == Kind::text || u.kind == Kind::binary) {
    if (u.access == Access::write) {
      ok = detail::commit_output(u.file);
      error = errno;
      detail::close_output(u.file);
    } else {
      ::close(u.in_fd);
    }
  }
  u.kind = Kind::closed;
  u.used = 0;
  if (!ok) give_up(u, error);
  return ok;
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

void bind(int unit, const char* name, Kind kind, Access access) {
  if (unit < 1 || unit > MAX_UNIT) std::abort();
  Unit& u = units[unit];
  // Bound anew: the file before is finished first.
  if (u.kind != Kind::closed && !(flush_unit(u) && finish(u))) fail_run(Failure::write_fault, unit);
  u.used = 0;
  u.failed = false;
  u.writable = false;
  u.created = false;
  u.error = 0;
  u.name = name;
  u.access = access;
  detail::reset_input(unit);
  detail::forget_read_note(unit);
  if (access == Access::read) {
    u.in_fd = detail::open_input(name, u.created);
    if (u.in_fd < 0) {
      u.error = errno;
      if (!u.created) fail_run(Failure::open_fault, unit);
      LineText why;
      why << name << " does not exist, and it cannot be created: " << detail::system_reason(u.error);
      detail::fail_unit(Failure::open_fault, unit, why.view());
    }
  } else {
    // Opened for reading only, a file keeps why it cannot be written.
    char* const storage = table.storage[unit];
    const bool opened = detail::open_output(u.file, name, storage, true);
    u.error = u.file.error;
    struct stat st;
    if (!opened && ::lstat(name, &st) != 0) {
      // The file is not there: the folder takes no new file, or is not there.
      LineText why;
      why << name << " cannot be created here: " << detail::system_reason(u.error);
      detail::fail_unit(Failure::open_fault, unit, why.view());
    }
    if (!opened) fail_run(Failure::open_fault, unit);
    u.buf = storage + (detail::names_size(u.file) + 63) / 64 * 64;
    u.writable = u.file.writable;
  }
  u.kind = kind;
  open_units |= 1u << unit;
}

}  // namespace

void open_unit(int unit, const char* name, Access access) { bind(unit, name, Kind::text, access); }
void open_binary_unit(int unit, const char* name) { bind(unit, name, Kind::binary, Access::write); }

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
  return u.access == Access::read ? u.in_fd : -1;  // an output is not read: a read fault
}

const char* unit_name(int unit) {
  if (unit < 0 || unit > MAX_UNIT) return "?";
  Unit& u = unit_at(unit);
  return u.name ? u.name : "?";
}

bool unit_created(int unit) { return unit >= 1 && unit <= MAX_UNIT && units[unit].created; }

int unit_error(int unit) { return unit >= 0 && unit <= MAX_UNIT ? units[unit].error : 0; }

int flush_units() {
  int failed = -1;
  // Files first: the console may block on a full pipe.
  for (int k = MAX_UNIT; k >= 0; --k) {
    if (!(open_units & (1u << k))) continue;
    Unit& u = units[k];
    if (u.kind == Kind::closed) continue;
    if (!flush_unit(u) && failed < 0) failed = k;
  }
  // A console write that failed is told once, after the files.
  if (failed < 0 && console_failure_untold) {
    console_failure_untold = false;
    failed = CONSOLE;
  }
  return failed;
}

int close_files() {
  int failed = -1;
  // The outputs of the run change together: an interrupt waits from the
  // first rename to the last, and then finds no temporary to remove.
  std::optional<InterruptsHeld> held;
  for (int k = MAX_UNIT; k >= 1; --k) {
    if (!(open_units & (1u << k))) continue;
    Unit& u = units[k];
    if (u.kind == Kind::closed) continue;
    if (!held) held.emplace();
    if (!finish(u) && failed < 0) failed = k;
  }
  return failed;
}

void close_units() {
  for (int k = 0; k <= MAX_UNIT; ++k) {
    if (!(open_units & (1u << k))) continue;
    Unit& u = units[k];
    if (k != CONSOLE) {
      if (u.kind != Kind::closed && u.access == Access::read) ::close(u.in_fd);
      detail::close_output(u.file);  // a temporary never put in place goes
    }
    u.kind = Kind::closed;
    u.used = 0;
    u.failed = false;
    u.error = 0;
    detail::forget_read_note(k);
  }
  open_units = 0;
  console_needs_break = false;
  console_line_open = false;
  console_failure_untold = false;
  table.names.pid = 0;  // a new run may be a child forked after this one
}

void remove_temporaries() {
  for (int k = 1; k <= MAX_UNIT; ++k)
    if (open_units & (1u << k)) detail::give_up_output(units[k].file);
  for (std::size_t k = 0; k < watched_count; ++k) detail::give_up_output(watched[k]);
}

void watch_outputs(OutputFile* files, std::size_t count) {
  const InterruptsHeld held;
  watched = files;
  watched_count = count;
}

TemporaryNames& temporary_names() { return table.names; }

bool write_stderr(const char* text, std::size_t size) { return write_console(2, text, size); }

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace detail

bool write_fd(int fd, std::string_view text) { return detail::write_all(fd, text.data(), text.size()); }

}  // namespace textio
