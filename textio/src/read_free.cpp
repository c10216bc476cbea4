//===- read_free.cpp - Free-form reading of numbers ----------------------===//
//
// A read starts on a new line and takes values in order over as many lines
// as it needs; blanks, tabs, line ends and one comma separate. A CR is a
// blank wherever it does not end a line (right before LF). A comma where
// a value should be (also the first thing of a read) is an empty value that
// leaves its item as it is; r*v repeats v, r* gives r empty values; a slash
// ends the read. After the last item the rest of its line is passed over.
//
//===----------------------------------------------------------------------===//
#include "input_cursor.hpp"
#include "number_scan.hpp"
#include "read_failure.hpp"
#include "textio.hpp"
#include "units_internal.hpp"

#include <array>
#include <cstdlib>

namespace textio {

namespace {

using detail::InputCursor;
using detail::NumberText;

bool is_blank(int ch) { return ch == ' ' || ch == '\t'; }

// What peek() gives that ends a value: a byte that ends one in the file
// (peek() gives no LF but END_OF_LINE), a line end, the end.
constexpr auto ENDS_VALUE = [] {
  std::array<bool, 258> t{};  // element ch - END_OF_LINE
  for (int b = 0; b < 256; ++b)
    t[static_cast<std::size_t>(b - END_OF_LINE)] = detail::is_value_end(static_cast<unsigned char>(b));
  for (int ch : {END_OF_LINE, END_OF_FILE}) t[static_cast<std::size_t>(ch - END_OF_LINE)] = true;
  return t;
}();
bool ends_value(int ch) { return ENDS_VALUE[static_cast<std::size_t>(ch - END_OF_LINE)]; }

// What the scanner finds where a value should be; the last two end the read.
enum class Token : std::uint8_t { value, empty, slash, repeat, end_of_file, bad_repeat };

struct Scanner {
  InputCursor& c;
  int unit;
  bool after_comma = true;  // a comma here would be an empty value
  NumberText text;

  Scanner(InputCursor& cursor, int u) : c(cursor), unit(u) {}

  int peek() { return detail::peek(c, unit); }

  void advance() { ++c.pos; }
  static bool ends(int ch) { return ends_value(ch); }

  // One value into `text`; true when it is the count r of r*v.
  bool scan_number(bool repeat_allowed) { return detail::scan_number(*this, text, repeat_allowed); }

  // The next value, empty value or slash, or what ends the read: the end of
  // the file (a value is still needed) or a repeat count of 0. On `repeat`,
  // `count` holds r and `text` the value v, or count empty values when
  // `repeated_empty` is set.
  Token next(std::int64_t& count, bool& repeated_empty) {
    for (;;) {
      int ch = peek();
      if (is_blank(ch)) {
        ++c.pos;
      } else if (ch == END_OF_LINE) {
        detail::consume_line_end(c);
      } else if (ch == ',') {
        ++c.pos;
        if (after_comma) return Token::empty;
        after_comma = true;
      } else if (ch == '/') {
        ++c.pos;
        return Token::slash;
      } else if (ch == END_OF_FILE) {
        return Token::end_of_file;
      } else if (ch == '\r') {  // a blank too, tested last: it is rare
        ++c.pos;
      } else {
        after_comma = false;
        c.value_at = c.pos;
        if (!scan_number(true)) return Token::value;
        count = text.digits > 18 ? INT64_MAX : static_cast<std::int64_t>(detail::digits_value(text));
        if (count == 0) return Token::bad_repeat;
        ++c.pos;  // the *
        repeated_empty = ends_value(peek());
        if (!repeated_empty) scan_number(false);
        return Token::repeat;
      }
    }
  }

  // Element k of `item`, or false with `why`.
  bool store(const InItems& item, int k, Failure& why) { return detail::store_number(text, item, k, why); }
};

// The read fails at element k of `item`: its number in the read is worked
// out only now.
[[noreturn, gnu::cold]] void fail_at(Failure why, int unit, ItemNames names,
                                     std::span<const InItems> items, const InItems& item, int k) {
  for (const InItems* before = items.data(); before != &item; ++before) k += before->count;
  detail::fail_item(why, unit, names, k);
}

}  // namespace

void read_free_list(int unit, std::span<const InItems> items, ItemNames names) {
  if (unit == CONSOLE) detail::console_before_read();
  InputCursor& c = detail::input_cursor(unit);
  Scanner s(c, unit);
  std::int64_t copies = 0;  // values of an r*v or r* still to hand out
  bool copies_empty = false;
  bool any_item = false;
  Failure why{};
  for (const InItems& item : items) {
    any_item = any_item || item.count > 0;
    for (int k = 0; k < item.count; ++k) {
      if (copies == 0) {
        switch (s.next(copies, copies_empty)) {
          case Token::slash: skip_line(unit); return;
          case Token::empty: continue;
          case Token::value:
            if (!s.store(item, k, why)) fail_at(why, unit, names, items, item, k);
            continue;
          case Token::repeat: break;
          case Token::end_of_file: fail_at(Failure::end_of_file, unit, names, items, item, k);
          case Token::bad_repeat: fail_at(Failure::bad_repeat, unit, names, items, item, k);
        }
      }
      --copies;
      if (!copies_empty && !s.store(item, k, why)) fail_at(why, unit, names, items, item, k);
    }
  }
  // A read without items still takes its line, which must exist.
  if (!any_item && s.peek() == END_OF_FILE) detail::fail_item(Failure::end_of_file, unit, names, NO_ITEM);
  skip_line(unit);
}

}  // namespace textio
