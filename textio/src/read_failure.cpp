//===- read_failure.cpp - The line that names where a read failed --------===//
//
// Only a failing read comes here, so the normal path pays for nothing but
// the offset of each value's first byte. The place is worked out from the
// cursor: the line, the column (bytes, from 1) and the bytes of the value,
// and the read's own name for the item it was reading.
//
//===----------------------------------------------------------------------===//
#include "read_failure.hpp"

#include "input_cursor.hpp"
#include "units_internal.hpp"

#include <cstddef>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace textio::detail {
namespace {

// The read note of each unit (set_read_note), and what it is handed.
struct Note {
  ReadNote note = nullptr;
  const void* context = nullptr;
};
Note NOTES[MAX_UNIT + 1];

// The bytes of the value the cursor last began, up to the byte that ends it,
// shortened to QUOTE_SIZE bytes and "..."; control characters shown as "?".
void quote_value(const InputCursor& c, LineText& out) {
  char text[QUOTE_SIZE];
  int n = 0;
  bool more = false;
  auto take = [&](unsigned char b) {
    if (is_value_end(b)) return false;
    if (n == QUOTE_SIZE) {
      more = true;
      return false;
    }
    text[n++] = b < 0x20 || b == 0x7F ? '?' : static_cast<char>(b);
    return true;
  };
  long long from = c.value_at;  // in bytes[]
  if (from < 0) {
    // The refills moved the value's first bytes aside; the rest follows at
    // the start of the buffer when they are all kept.
    const bool kept = c.head_start == c.base + c.value_at;
    int k = 0;
    if (kept)
      while (k < c.head_size && take(c.head[k])) ++k;
    if (kept && k == c.head_size && -from == c.head_size) {
      from = 0;
    } else {
      more = more || !kept || k == c.head_size;  // the value goes on past the bytes kept
      from = c.end;
    }
  }
  for (long long k = from; k < c.end && take(c.bytes[k]); ++k) {
  }
  out << '"' << std::string_view(text, static_cast<std::size_t>(n)) << (more ? "...\"" : "\"");
}

bool same_but_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size() || a == b) return false;
  auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
  for (std::size_t k = 0; k < a.size(); ++k)
    if (lower(a[k]) != lower(b[k])) return false;
  return true;
}

// "; the folder holds KARKP0.DAT" when a file whose name differs from
// `name` only in case is there: the likely meant one.
void name_in_other_case(const char* name, LineText& out) {
  const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  alignas(8) char entries[4096];
  for (;;) {
    const ssize_t got = ::getdents64(dir, entries, sizeof entries);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const struct dirent64*>(entries + at);
      if (same_but_case(e->d_name, name)) {
        out << "; the folder holds " << e->d_name << " (names must match in case)";
        ::close(dir);
        return;
      }
      at += e->d_reclen;
    }
  }
  ::close(dir);
}

}  // namespace

void fail_item(Failure why, int unit, ItemNames names, int item) {
  const InputCursor& c = input_cursor(unit);
  LineText name;
  if (names.name) names.name(names.context, item, name);
  const bool console = unit == CONSOLE;
  const char* file = unit_name(unit);
  LineText place;
  if (why != Failure::end_of_file) {
    if (!console) place << "line " << c.lines_ended + 1 << ", column " << (c.base + c.value_at - c.line_start + 1) << ", ";
    quote_value(c, place);
    if (!name.empty()) place << ": " << name.view();
  } else if (unit_created(unit)) {
    place << file << " did not exist; an empty file was created";
    name_in_other_case(file, place);
  } else if (!console && c.base + c.end == 0) {
    place << file << " is empty";
    name_in_other_case(file, place);
  } else {
    place << (console ? "the console input ends" : "the file ends");
    if (!name.empty())
      place << " before " << name.view();
    else
      place << " at line " << c.lines_ended + 1;
  }
  LineText more;
  if (unit >= 0 && unit <= MAX_UNIT && NOTES[unit].note) NOTES[unit].note(NOTES[unit].context, more);
  fail_unit(why, unit, place.view(), more.view());
}

void forget_read_note(int unit) {
  if (unit >= 0 && unit <= MAX_UNIT) NOTES[unit] = {};
}

}  // namespace textio::detail

namespace textio {

void set_read_note(int unit, ReadNote note, const void* context) {
  if (unit < 0 || unit > MAX_UNIT) std::abort();  // unit numbers are constants of the programs
  detail::NOTES[unit] = {note, context};
}

}  // namespace textio
