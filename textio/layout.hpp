//===- layout.hpp - Record layouts parsed at compile time ----------------===//
//
// A layout such as 1X, I2, 2X, 9E12.4 is written in the code as it stands in
// the record descriptions and parsed once, while compiling:
//
//   inline constexpr auto BAR_LINE = layout("1X, I2, 2X, 9E12.4");
//
// Literal texts are quoted with ' (or \") and may hold Cyrillic in UTF-8;
// they are stored as CP866 bytes. A malformed layout fails the build.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "cp866.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace textio {

enum class ItemKind : std::uint8_t {
  skip,         // nX: move n columns right
  literal,      // quoted text
  slash,        // end the record
  int_field,    // Iw
  fixed_field,  // Fw.d
  exp_field,    // Ew.d
  char_field,   // Aw
  group_open,   // r(
  group_close,  // )
};

struct Item {
  ItemKind kind{};
  std::int16_t repeat = 1;    // r of rIw / rFw.d / r( ... )
  std::int16_t width = 0;     // w, or n of nX
  std::int16_t digits = 0;    // d of Fw.d and Ew.d
  std::int16_t text_at = 0;   // literal: first byte in the layout's text
  std::int16_t text_len = 0;  // literal: byte count
  std::int16_t partner = 0;   // group_open: its close; group_close: its open
};

constexpr bool is_data(ItemKind k) {
  return k == ItemKind::int_field || k == ItemKind::fixed_field ||
         k == ItemKind::exp_field || k == ItemKind::char_field;
}

// r( ... ) groups nest at most this deep.
inline constexpr int MAX_GROUP_DEPTH = 16;

// No record is longer; a layout that could write a longer one fails the
// build, so the writer checks no position.
inline constexpr int MAX_RECORD_COLUMNS = 1024;

// What the record writer walks: the items and the literal bytes.
struct LayoutRef {
  const Item* items;
  int count;
  const char* text;
  int columns;  // at most what one pass over the items spans
};

template <std::size_t N>
struct Layout {
  std::array<Item, N> items{};
  int count = 0;
  std::array<char, N> text{};
  int text_size = 0;
  int columns = 0;
  constexpr operator LayoutRef() const { return {items.data(), count, text.data(), columns}; }
};

namespace detail {

// constexpr, not consteval: clang 14 rejects consteval calls made from inside
// the consteval layout(); they still only ever run while compiling.
constexpr bool is_space(char c) { return c == ' ' || c == '\t'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

struct Parser {
  std::string_view s;
  std::size_t i = 0;

  constexpr void skip_blanks() {
    while (i < s.size() && is_space(s[i])) ++i;
  }
  constexpr bool at_end() {
    skip_blanks();
    return i >= s.size();
  }
  constexpr int number() {  // -1 when no digits
    skip_blanks();
    if (i >= s.size() || !is_digit(s[i])) return -1;
    int v = 0;
    while (i < s.size() && is_digit(s[i])) {
      v = v * 10 + (s[i] - '0');
      if (v > 9999) throw "layout number too large";
      ++i;
    }
    return v;
  }
};

}  // namespace detail

template <std::size_t N>
consteval Layout<N> layout(const char (&src)[N]) {
  Layout<N> out;
  detail::Parser p{std::string_view(src, N - 1)};
  std::array<int, MAX_GROUP_DEPTH> open{};  // indices of unclosed group_open items
  int depth = 0;
  auto push = [&](Item item) {
    if (out.count >= static_cast<int>(N)) throw "layout too long";
    out.items[out.count++] = item;
  };
  bool need_separator = false;
  while (!p.at_end()) {
    char c = p.s[p.i];
    if (c == ',') {
      ++p.i;
      need_separator = false;
      continue;
    }
    if (c == '/') {  // a slash separates by itself
      ++p.i;
      push(Item{ItemKind::slash});
      need_separator = false;
      continue;
    }
    if (c == ')') {
      ++p.i;
      if (depth == 0) throw "unbalanced ) in layout";
      int o = open[--depth];
      Item close{ItemKind::group_close};
      close.partner = static_cast<std::int16_t>(o);
      out.items[o].partner = static_cast<std::int16_t>(out.count);
      push(close);
      need_separator = true;
      continue;
    }
    if (need_separator) throw "missing comma in layout";
    if (c == '\'' || c == '"') {
      ++p.i;
      Item lit{ItemKind::literal};
      lit.text_at = static_cast<std::int16_t>(out.text_size);
      while (true) {
        if (p.i >= p.s.size()) throw "unterminated literal in layout";
        if (p.s[p.i] == c) break;
        out.text[out.text_size++] = static_cast<char>(cp866_byte(utf8_next(p.s, p.i)));
      }
      ++p.i;
      lit.text_len = static_cast<std::int16_t>(out.text_size - lit.text_at);
      push(lit);
      need_separator = true;
      continue;
    }
    int count = p.number();
    p.skip_blanks();
    if (p.i >= p.s.size()) throw "layout ends after a number";
    char d = detail::upper(p.s[p.i++]);
    if (count == 0) throw "zero count in layout";
    Item item{};
    item.repeat = static_cast<std::int16_t>(count < 0 ? 1 : count);
    switch (d) {
      case 'X':
        item.kind = ItemKind::skip;
        item.width = item.repeat;
        item.repeat = 1;
        break;
      case '(':
        if (depth == static_cast<int>(open.size())) throw "groups nested too deeply";
        item.kind = ItemKind::group_open;
        open[depth++] = out.count;
        push(item);
        continue;  // the group's first descriptor needs no comma
      case 'I': item.kind = ItemKind::int_field; break;
      case 'F': item.kind = ItemKind::fixed_field; break;
      case 'E': item.kind = ItemKind::exp_field; break;
      case 'A': item.kind = ItemKind::char_field; break;
      default: throw "unknown descriptor in layout";
    }
    if (is_data(item.kind)) {
      int w = p.number();
      if (w <= 0) throw "field width missing in layout";
      item.width = static_cast<std::int16_t>(w);
      if (item.kind == ItemKind::fixed_field || item.kind == ItemKind::exp_field) {
        p.skip_blanks();
        if (p.i >= p.s.size() || p.s[p.i] != '.') throw "F and E need .d in layout";
        ++p.i;
        int dg = p.number();
        if (dg < 0) throw "digit count missing in layout";
        item.digits = static_cast<std::int16_t>(dg);
      }
    }
    push(item);
    need_separator = true;
  }
  if (depth != 0) throw "unclosed ( in layout";

  // The columns of one pass, every group at its full repeat count: no
  // record reaches further, since a record never spans two passes.
  std::array<int, MAX_GROUP_DEPTH> before{};  // columns before each open group
  int columns = 0;
  for (int k = 0; k < out.count; ++k) {
    const Item& item = out.items[k];
    switch (item.kind) {
      case ItemKind::skip: columns += item.width; break;
      case ItemKind::literal: columns += item.text_len; break;
      case ItemKind::group_open:
        before[depth++] = columns;
        columns = 0;
        break;
      case ItemKind::group_close:
        columns = before[--depth] + columns * out.items[item.partner].repeat;
        break;
      case ItemKind::slash: break;
      default: columns += item.repeat * item.width; break;
    }
    if (columns > MAX_RECORD_COLUMNS) throw "layout wider than a record";
  }
  out.columns = columns;
  return out;
}

}  // namespace textio
