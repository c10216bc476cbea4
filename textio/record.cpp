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
  // Address and type of the next value; more() must be true.
  const OutValues& next(const char*& at) {
    const OutValues& v = list[item];
    at = static_cast<const char*>(v.data) + static_cast<std::size_t>(element) * v.size;
    ++element;
    return v;
  }
};

void write_field(Record& rec, const Item& it, const OutValues& v, const char* at) {
  char* out = rec.field(it.width);
  switch (it.kind) {
    case ItemKind::int_field: {
      std::int64_t n;
      if (v.type == ValueType::i16) {
        std::int16_t x;
        std::memcpy(&x, at, 2);
        n = x;
      } else if (v.type == ValueType::i32) {
        std::int32_t x;
        std::memcpy(&x, at, 4);
        n = x;
      } else {
        std::abort();  // an I field takes an integer
      }
      write_i(out, it.width, n);
      return;
    }
    case ItemKind::fixed_field:
    case ItemKind::exp_field: {
      double x;
      int digits;
      if (v.type == ValueType::f32) {
        float f;
        std::memcpy(&f, at, 4);
        x = f;
        digits = FLOAT_DIGITS;
      } else if (v.type == ValueType::f64) {
        std::memcpy(&x, at, 8);
        digits = DOUBLE_DIGITS;
      } else {
        std::abort();  // F and E take reals
      }
      if (it.kind == ItemKind::fixed_field)
        write_f(out, it.width, it.digits, x, digits);
      else
        write_e(out, it.width, it.digits, x, digits);
      return;
    }
    case ItemKind::char_field:
      write_a(out, it.width, at, v.size);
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
          for (int r = 0; r < it.repeat; ++r) {
            if (!vc.more()) {
              rec.end(unit);
              return;
            }
            const char* at;
            const OutValues& v = vc.next(at);
            write_field(rec, it, v, at);
          }
      }
    }
    rec.end(unit);
    if (!takes_values || !vc.more()) return;
  }
}

}  // namespace textio
