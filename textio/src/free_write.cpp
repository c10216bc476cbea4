//===- free_write.cpp - Free-form records of integers and texts ----------===//
//
// A record begins with one blank column; an integer takes 11 columns, plus a
// separating blank unless it opens the record or follows a text; a text goes
// as it stands. An item that would pass column 79 starts a new record.
//
//===----------------------------------------------------------------------===//
#include "fields.hpp"
#include "textio.hpp"
#include "units.hpp"

#include <cstring>

namespace textio {

void write_free_list(int unit, std::span<const FreeItem> items) {
  constexpr int MAX_COLUMNS = 79;
  char rec[MAX_COLUMNS + 1];
  std::memset(rec, ' ', sizeof rec);
  int size = 1;
  bool opening = true;  // no item in the record yet, or the last one was a text
  bool empty = true;
  for (const FreeItem& item : items) {
    int width = item.is_text ? static_cast<int>(item.text.size()) : (opening ? 11 : 12);
    if (!empty && size + width > MAX_COLUMNS) {
      detail::emit_record(unit, rec, size);
      std::memset(rec, ' ', sizeof rec);
      size = 1;
      opening = true;
      empty = true;
      if (!item.is_text) width = 11;
    }
    if (item.is_text) {
      int n = width < MAX_COLUMNS + 1 - size ? width : MAX_COLUMNS + 1 - size;
      std::memcpy(rec + size, item.text.data(), static_cast<std::size_t>(n));
      size += n;
    } else {
      if (width == 12) rec[size++] = ' ';
      write_i(rec + size, 11, item.value);
      size += 11;
    }
    opening = item.is_text;
    empty = false;
  }
  detail::emit_record(unit, rec, size);
}

}  // namespace textio
