//===- read_layout.cpp - Fixed-column reading of character fields --------===//
//
// Each Aw field takes the next w columns of the line, bytes as they stand;
// columns past the line end read as blanks, and the line end stays until the
// last item has its value. Then the rest of the line is passed over.
//
//===----------------------------------------------------------------------===//
#include "input_cursor.hpp"
#include "read_failure.hpp"
#include "textio.hpp"
#include "units_internal.hpp"

#include <cstdlib>

namespace textio {

namespace {

using detail::InputCursor;

// The byte of the next column, or a blank past the line end.
char take_column(InputCursor& c, int unit) {
  int ch = detail::peek(c, unit);
  if (ch == END_OF_LINE || ch == END_OF_FILE) return ' ';
  ++c.pos;
  return static_cast<char>(ch);
}

// Aw into a value of `size` bytes: its last `size` columns when w >= size,
// else the w columns and blanks after them.
void read_a(InputCursor& c, int unit, int w, char* value, int size) {
  int skipped = w > size ? w - size : 0;
  for (int i = 0; i < skipped; ++i) take_column(c, unit);
  int taken = w - skipped;
  for (int i = 0; i < taken; ++i) value[i] = take_column(c, unit);
  for (int i = taken; i < size; ++i) value[i] = ' ';
}

// Starts the next record of the same read, for item `item`; it must exist.
void next_record(InputCursor& c, int unit, ItemNames names, int item) {
  skip_line(unit);
  if (detail::peek(c, unit) == END_OF_FILE) detail::fail_item(Failure::end_of_file, unit, names, item);
}

}  // namespace

void read_layout_list(int unit, LayoutRef layout, std::span<const InItems> items,
                      ItemNames names) {
  if (unit == CONSOLE) detail::console_before_read();
  InputCursor& c = detail::input_cursor(unit);
  std::size_t group = 0;  // items[group], element k of it, is the next to fill
  int k = 0;
  int first = 0;  // item number of element 0 of items[group]
  auto skip_empty = [&] {
    while (group < items.size() && k == items[group].count) {
      first += items[group].count;
      ++group;
      k = 0;
    }
  };
  skip_empty();
  if (detail::peek(c, unit) == END_OF_FILE)
    detail::fail_item(Failure::end_of_file, unit, names, group < items.size() ? 0 : NO_ITEM);
  bool has_field = false;
  int at = 0;
  while (group < items.size()) {
    if (at == layout.count) {  // items remain: the layout starts over on a new record
      if (!has_field) std::abort();  // a layout without A fields cannot take items
      next_record(c, unit, names, first + k);
      at = 0;
      continue;
    }
    const Item& item = layout.items[at++];
    switch (item.kind) {
      case ItemKind::skip:
        for (int i = 0; i < item.width; ++i) take_column(c, unit);
        break;
      case ItemKind::slash:
        next_record(c, unit, names, first + k);
        break;
      case ItemKind::char_field:
        has_field = true;
        for (int r = 0; r < item.repeat && group < items.size(); ++r) {
          const InItems& target = items[group];
          read_a(c, unit, item.width, static_cast<char*>(target.data) + k * target.size,
                 target.size);
          ++k;
          skip_empty();
        }
        break;
      default:
        std::abort();  // only A fields are read by columns: a caller bug
    }
  }
  skip_line(unit);
}

}  // namespace textio
