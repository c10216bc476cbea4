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

// One record being built. nX only moves `pos`; the skipped columns become
// blanks when something is written after them.
struct Record {
  char text[MAX_RECORD];
  int size = 0;
  int pos = 0;

  char* field(int width) {
    if (width < 0 || pos + width > MAX_RECORD) std::abort();  // layouts are constants
    if (pos > size) std::memset(text + size, ' ', static_cast<std::size_t>(pos - size));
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
  }
};

// Steps through the values of all items in order.
struct ValueCursor {
  std::span<const OutValues> list;
  std::size_t item = 0;
  int element = 0;

  bool more() {
    while (item < list.size() && element >= list[item].count) {
      ++item;
      element = 0;
    }
    return item < list.size();
  }
};

// Writes `n` consecutive values of one run against one descriptor; the type
// is looked at once for the whole run.
void write_fields(Record& rec, const Item& it, const OutValues& v, int first, int n) {
  char* out = rec.field(it.width * n);
  const char* at = static_cast<const char*>(v.data) + static_cast<std::size_t>(first) * v.size;
  const int w = it.width;
  switch (it.kind) {
    case ItemKind::int_field:
      if (v.type == ValueType::i16) {
        const auto* x = reinterpret_cast<const std::int16_t*>(at);
        for (int k = 0; k < n; ++k, out += w) write_i(out, w, x[k]);
      } else if (v.type == ValueType::i32) {
        const auto* x = reinterpret_cast<const std::int32_t*>(at);
        for (int k = 0; k < n; ++k, out += w) write_i(out, w, x[k]);
      } else {
        std::abort();  // an I field takes an integer
      }
      return;
    case ItemKind::fixed_field:
    case ItemKind::exp_field: {
      auto* write = it.kind == ItemKind::fixed_field ? write_f : write_e;
      if (v.type == ValueType::f32) {
        const auto* x = reinterpret_cast<const float*>(at);
        for (int k = 0; k < n; ++k, out += w) write(out, w, it.digits, x[k], FLOAT_DIGITS);
      } else if (v.type == ValueType::f64) {
        const auto* x = reinterpret_cast<const double*>(at);
        for (int k = 0; k < n; ++k, out += w) write(out, w, it.digits, x[k], DOUBLE_DIGITS);
      } else {
        std::abort();  // F and E take reals
      }
      return;
    }
    case ItemKind::char_field:
      for (int k = 0; k < n; ++k, out += w, at += v.size) write_a(out, w, at, v.size);
      return;
    default:
      std::abort();
  }
}

bool has_data(const LayoutRef& layout) {
  for (int i = 0; i < layout.count; ++i)
    if (is_data(layout.items[i].kind)) return true;
  return false;
}

}  // namespace

void write_layout_list(int unit, LayoutRef layout, std::span<const OutValues> values) {
  Record rec;
  ValueCursor vc{values};
  const bool takes_values = has_data(layout);
  struct Open {
    int at;
    int left;
  };
  Open groups[16];
  while (true) {
    int depth = 0;
    for (int i = 0; i < layout.count; ++i) {
      const Item& it = layout.items[i];
      switch (it.kind) {
        case ItemKind::skip:
          rec.skip(it.width);
          break;
        case ItemKind::literal:
          std::memcpy(rec.field(it.text_len), layout.text + it.text_at, static_cast<std::size_t>(it.text_len));
          break;
        case ItemKind::slash:
          rec.end(unit);
          break;
        case ItemKind::group_open:
          if (depth == 16) std::abort();
          groups[depth++] = {i, it.repeat};
          break;
        case ItemKind::group_close:
          if (--groups[depth - 1].left > 0)
            i = groups[depth - 1].at;
          else
            --depth;
          break;
        default:
          for (int r = 0; r < it.repeat;) {
            if (!vc.more()) {
              rec.end(unit);
              return;
            }
            // As many values of the current item as the repeat still takes.
            const OutValues& v = vc.list[vc.item];
            const int n = std::min(it.repeat - r, v.count - vc.element);
            write_fields(rec, it, v, vc.element, n);
            vc.element += n;
            r += n;
          }
      }
    }
    rec.end(unit);
    if (!takes_values || !vc.more()) return;
  }
}

}  // namespace textio
