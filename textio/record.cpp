//===- record.cpp - Values written against a layout ----------------------===//
//
// Walks the layout items over the value list: literals, nX and / act when
// met; each data descriptor takes the next value. When the values run out the
// record ends at the next data descriptor; when the layout ends with values
// left, the record ends and the layout starts again from its beginning.
//
//===----------------------------------------------------------------------===//
#include "fields.hpp"
#include "textio.hpp"
#include "units.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace textio {
namespace {

constexpr int MAX_RECORD = 1024;

// One record being built: a line of blanks that fields are written into.
// nX only moves `pos`. The text is blanked ahead of the fields, a stretch at
// a time, and again from the start for the next record.
struct Record {
  static constexpr int STRETCH = 128;
  char text[MAX_RECORD];
  int size = 0;
  int pos = 0;
  int blank = 0;  // text[0..blank) holds blanks or what was written there

  char* field(int width) {
    if (pos + width > MAX_RECORD) std::abort();  // layouts are constants
    if (pos + width > blank) {
      const int upto = std::min(MAX_RECORD, std::max(pos + width, blank + STRETCH));
      std::memset(text + blank, ' ', static_cast<std::size_t>(upto - blank));
      blank = upto;
    }
    char* at = text + pos;
    pos += width;
    size = pos;
    return at;
  }
  void skip(int n) { pos += n; }
  void end(int unit) {
    detail::emit_record(unit, text, size);
    size = 0;
    pos = 0;
    blank = 0;
  }
};

// Steps through the values of all items in order: `left` values of the
// current item remain, the next one at `at`.
struct ValueCursor {
  const OutValues* next;  // the first item not yet begun
  const OutValues* end;
  const char* at = nullptr;
  int left = 0;
  ValueType type = ValueType::i32;
  int size = 0;

  // False when no value is left.
  bool more() {
    while (left <= 0) {
      if (next == end) return false;
      const OutValues& v = *next++;
      at = static_cast<const char*>(v.data);
      left = v.count;
      type = v.type;
      size = v.size;
    }
    return true;
  }
};

// Writes the next `n` values, all of the current item, against one
// descriptor; the type is looked at once for the whole run.
void write_fields(Record& rec, const Item& it, ValueCursor& vc, int n) {
  char* out = rec.field(it.width * n);
  const char* at = vc.at;
  vc.at += static_cast<std::size_t>(n) * static_cast<std::size_t>(vc.size);
  vc.left -= n;
  const int w = it.width;
  switch (it.kind) {
    case ItemKind::int_field:
      if (vc.type == ValueType::i16) {
        const auto* x = reinterpret_cast<const std::int16_t*>(at);
        for (int k = 0; k < n; ++k, out += w) write_i(out, w, x[k]);
      } else if (vc.type == ValueType::i32) {
        const auto* x = reinterpret_cast<const std::int32_t*>(at);
        for (int k = 0; k < n; ++k, out += w) write_i(out, w, x[k]);
      } else {
        std::abort();  // an I field takes an integer
      }
      return;
    case ItemKind::fixed_field:
    case ItemKind::exp_field: {
      auto* write = it.kind == ItemKind::fixed_field ? write_f : write_e;
      if (vc.type == ValueType::f32) {
        const auto* x = reinterpret_cast<const float*>(at);
        for (int k = 0; k < n; ++k, out += w) write(out, w, it.digits, x[k], FLOAT_DIGITS);
      } else if (vc.type == ValueType::f64) {
        const auto* x = reinterpret_cast<const double*>(at);
        for (int k = 0; k < n; ++k, out += w) write(out, w, it.digits, x[k], DOUBLE_DIGITS);
      } else {
        std::abort();  // F and E take reals
      }
      return;
    }
    case ItemKind::char_field:
      for (int k = 0; k < n; ++k, out += w, at += vc.size) write_a(out, w, at, vc.size);
      return;
    default:
      std::abort();
  }
}

}  // namespace

void write_layout_list(int unit, LayoutRef layout, std::span<const OutValues> values) {
  Record rec;
  ValueCursor vc{values.data(), values.data() + values.size()};
  struct Open {
    const Item* at;
    int left;
  };
  Open groups[MAX_GROUP_DEPTH];
  const Item* const first = layout.items;
  const Item* const last = first + layout.count;
  while (true) {
    int depth = 0;
    const OutValues* const pass_start = vc.next;
    const int pass_left = vc.left;
    for (const Item* it = first; it != last; ++it) {
      if (is_data(it->kind)) {
        for (int r = it->repeat; r > 0;) {
          if (!vc.more()) {
            rec.end(unit);
            return;
          }
          // As many values of the current item as the repeat still takes.
          const int n = r < vc.left ? r : vc.left;
          write_fields(rec, *it, vc, n);
          r -= n;
        }
        continue;
      }
      switch (it->kind) {
        case ItemKind::skip:
          rec.skip(it->width);
          break;
        case ItemKind::literal:
          std::memcpy(rec.field(it->text_len), layout.text + it->text_at, static_cast<std::size_t>(it->text_len));
          break;
        case ItemKind::slash:
          rec.end(unit);
          break;
        case ItemKind::group_open:
          if (depth == MAX_GROUP_DEPTH) std::abort();
          groups[depth++] = {it, it->repeat};
          break;
        case ItemKind::group_close:
          if (--groups[depth - 1].left > 0)
            it = groups[depth - 1].at;
          else
            --depth;
          break;
        default:
          std::abort();
      }
    }
    rec.end(unit);
    // A pass that takes no value would never end.
    if ((vc.next == pass_start && vc.left == pass_left) || !vc.more()) return;
  }
}

}  // namespace textio
