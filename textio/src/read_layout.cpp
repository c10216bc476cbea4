//===- read_layout.cpp - Fixed-column reading against a layout -----------===//
//
// The layout is walked as the writer walks it (record.cpp), so a record reads
// back by the layout that wrote it: nX passes n columns, / starts the next
// record, r( ... ) repeats, and the layout starts over on a new record while
// items remain. Each field takes the next w columns; columns past the line
// end read as blanks. Aw takes its bytes as they stand; Iw, Fw.d and Ew.d
// hold a number with blanks around it, and a field of asterisks (what the
// writer gives a value too wide for it) leaves its item as it was. A literal
// is compared with its columns. When the items run out the read ends at the
// next field, and the rest of the line is passed over.
//
//===----------------------------------------------------------------------===//
#include "input_cursor.hpp"
#include "number_scan.hpp"
#include "read_failure.hpp"
#include "textio.hpp"
#include "units_internal.hpp"

#include <cfloat>
#include <cmath>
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

// A CR that does not end the line is a blank, as in free-form reading.
bool is_blank(int ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

// The columns of one numeric field as a source for the number scan: a value
// ends at a blank, at the field's last column and at the line end.
struct FieldColumns {
  InputCursor& c;
  int unit;
  int left;  // columns of the field not yet passed

  int peek() {
    if (left == 0) return END_OF_LINE;
    const int ch = detail::peek(c, unit);
    return ch == END_OF_FILE ? END_OF_LINE : ch;
  }
  void advance() {
    ++c.pos;
    --left;
  }
  static bool ends(int ch) { return ch == END_OF_LINE || is_blank(ch); }
  void skip_blanks() {
    while (is_blank(peek())) advance();
  }
  // Passes the rest of the field; true when it is blank.
  bool rest_blank() {
    bool blank = true;
    for (int ch = peek(); ch != END_OF_LINE; ch = peek()) {
      blank = blank && is_blank(ch);
      advance();
    }
    return blank;
  }
};

// Written, the largest floats round up past the float range (the largest in
// E12.4 is .3403E+39); within the rounding of the field's d digits such a
// value reads back as the largest float.
bool rounded_past_largest(const detail::NumberText& text, int digits, float& out) {
  if (digits < 1) return false;
  detail::NumberText tenth = text;
  tenth.exponent -= 1;
  float v = 0.0f;
  Failure why{};
  if (!detail::read_real32(tenth, v, why)) return false;
  double rounding = 1.0;  // 10^(1-d), a unit of the first digit shifted to the last
  for (int i = 1; i < digits; ++i) rounding /= 10.0;
  if (std::fabs(static_cast<double>(v)) > FLT_MAX / 10.0 * (1.0 + rounding)) return false;
  out = text.negative ? -FLT_MAX : FLT_MAX;
  return true;
}

// Iw, Fw.d or Ew.d into element k of `target`, or false with `why`.
bool read_number(InputCursor& c, int unit, const Item& item, const InItems& target, int k,
                 Failure& why) {
  const bool integer = item.kind == ItemKind::int_field;
  if (integer ? target.type == ValueType::f32 || target.type == ValueType::chars
              : target.type != ValueType::f32)
    std::abort();  // I fields fill integers, F and E floats: a caller bug
  FieldColumns f{c, unit, item.width};
  c.value_at = c.pos;  // a blank field is quoted at its first column
  f.skip_blanks();
  if (f.peek() != END_OF_LINE) c.value_at = c.pos;
  why = integer ? Failure::bad_integer : Failure::bad_real;
  if (f.peek() == '*') {
    while (f.peek() == '*') f.advance();
    return f.rest_blank();
  }
  detail::NumberText text;
  detail::scan_number(f, text, false);
  if (!f.rest_blank()) text.integer_form = text.real_form = false;
  if (detail::store_number(text, target, k, why)) return true;
  return why == Failure::out_of_range && item.kind == ItemKind::exp_field &&
         rounded_past_largest(text, item.digits, static_cast<float*>(target.data)[k]);
}

// Starts the next record of the same read, for item `item`; it must exist.
void next_record(InputCursor& c, int unit, ItemNames names, int item) {
  skip_line(unit);
  if (detail::peek(c, unit) == END_OF_FILE) detail::fail_item(Failure::end_of_file, unit, names, item);
}

}  // namespace

bool read_layout_list(int unit, LayoutRef layout, std::span<const InItems> items,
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
  struct Open {
    int at;    // the group's first item
    int left;  // passes still to make
  };
  Open open[MAX_GROUP_DEPTH];
  int depth = 0;
  bool has_field = false;
  bool matched = true;
  int at = 0;
  for (;;) {
    if (at == layout.count) {
      if (group == items.size()) break;
      if (!has_field) std::abort();  // a layout without fields cannot take items
      next_record(c, unit, names, first + k);  // the layout starts over on a new record
      at = 0;
      depth = 0;
      continue;
    }
    const Item& item = layout.items[at++];
    if (item.kind == ItemKind::skip) {
      for (int i = 0; i < item.width; ++i) take_column(c, unit);
    } else if (item.kind == ItemKind::literal) {
      for (int i = 0; i < item.text_len; ++i)
        matched = take_column(c, unit) == layout.text[item.text_at + i] && matched;
    } else if (item.kind == ItemKind::slash) {
      next_record(c, unit, names, first + k);
    } else if (item.kind == ItemKind::group_open) {
      open[depth++] = {at, item.repeat};
    } else if (item.kind == ItemKind::group_close) {
      if (--open[depth - 1].left > 0)
        at = open[depth - 1].at;
      else
        --depth;
    } else {
      has_field = true;
      int r = 0;
      for (; r < item.repeat && group < items.size(); ++r) {
        const InItems& target = items[group];
        if (item.kind == ItemKind::char_field) {
          read_a(c, unit, item.width, static_cast<char*>(target.data) + k * target.size, target.size);
        } else if (Failure why{}; !read_number(c, unit, item, target, k, why)) {
          detail::fail_item(why, unit, names, first + k);
        }
        ++k;
        skip_empty();
      }
      if (r < item.repeat) break;  // the items ran out at this field
    }
  }
  skip_line(unit);
  return matched;
}

}  // namespace textio
