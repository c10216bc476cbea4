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

// Runs of values against one descriptor: the fields lie side by side.
template <class T>
void write_ints(char* out, int w, const char* at, int n) {
  const auto* x = reinterpret_cast<const T*>(at);
  for (int k = 0; k < n; ++k, out += w) write_i(out, w, x[k]);
}

template <class T>
void write_fixed(char* out, int w, int d, const char* at, int n) {
  constexpr int digits = sizeof(T) == sizeof(float) ? FLOAT_DIGITS : DOUBLE_DIGITS;
  const auto* x = reinterpret_cast<const T*>(at);
  for (int k = 0; k < n; ++k, out += w) write_f(out, w, d, x[k], digits);
}

template <class T>
void write_exp(char* out, int w, int d, const char* at, int n) {
  constexpr int digits = sizeof(T) == sizeof(float) ? FLOAT_DIGITS : DOUBLE_DIGITS;
  const auto* x = reinterpret_cast<const T*>(at);
  for (int k = 0; k < n; ++k, out += w) write_e(out, w, d, x[k], digits);
}

// A descriptor and a value type in one number, for one switch.
constexpr int pairing(ItemKind kind, ValueType type) { return 8 * static_cast<int>(kind) + static_cast<int>(type); }

// One write: the record being built and the values still to come.
struct Writer {
  Writer(int u, LayoutRef layout, std::span<const OutValues> values)
      : unit(u), columns(layout.columns), next(values.data()), end(values.data() + values.size()) {}

  int unit;
  int columns;  // no record of the layout is longer
  // The values: `left` of the current item remain, the next one at `at`;
  // `next` is the first item not yet begun.
  const OutValues* next;
  const OutValues* end;
  const char* at = nullptr;
  int left = 0;
  ValueType type = ValueType::i32;
  int value_size = 0;
  // The record: a line of blanks as long as the layout can make it, which
  // fields are written into; nX only moves `pos`.
  int size = 0;
  int pos = 0;
  char text[MAX_RECORD_COLUMNS];

  void begin_record() {
    std::memset(text, ' ', static_cast<std::size_t>(columns));
    size = 0;
    pos = 0;
  }

  char* field(int width) {
    char* out = text + pos;
    pos += width;
    size = pos;
    return out;
  }

  void end_record() { detail::emit_record(unit, text, size); }

  // False when no value is left.
  bool more() {
    while (left <= 0) {
      if (next == end) return false;
      const OutValues& v = *next++;
      at = static_cast<const char*>(v.data);
      left = v.count;
      type = v.type;
      value_size = v.size;
    }
    return true;
  }

  // All repeats of data descriptor `it`, each taking the next value; false
  // when the values ran out first.
  bool data(const Item& it) {
    const int w = it.width;
    for (int r = it.repeat; r > 0;) {
      if (!more()) return false;
      // As many values of the current item as the repeat still takes, the
      // type looked at once for all of them.
      const int n = r < left ? r : left;
      r -= n;
      left -= n;
      const char* const from = at;
      at += static_cast<std::size_t>(n) * static_cast<std::size_t>(value_size);
      char* const out = field(w * n);
      switch (pairing(it.kind, type)) {
        case pairing(ItemKind::int_field, ValueType::i16): write_ints<std::int16_t>(out, w, from, n); break;
        case pairing(ItemKind::int_field, ValueType::i32): write_ints<std::int32_t>(out, w, from, n); break;
        case pairing(ItemKind::fixed_field, ValueType::f32): write_fixed<float>(out, w, it.digits, from, n); break;
        case pairing(ItemKind::fixed_field, ValueType::f64): write_fixed<double>(out, w, it.digits, from, n); break;
        case pairing(ItemKind::exp_field, ValueType::f32): write_exp<float>(out, w, it.digits, from, n); break;
        case pairing(ItemKind::exp_field, ValueType::f64): write_exp<double>(out, w, it.digits, from, n); break;
        default:
          // An A field takes any value as its bytes; I, F and E need their kind.
          if (it.kind != ItemKind::char_field) std::abort();
          for (int k = 0; k < n; ++k) write_a(out + k * w, w, from + k * value_size, value_size);
      }
    }
    return true;
  }
};

}  // namespace

void write_layout_list(int unit, LayoutRef layout, std::span<const OutValues> values) {
  Writer wr(unit, layout, values);
  struct Open {
    const Item* at;
    int left;
  };
  Open groups[MAX_GROUP_DEPTH];
  const Item* const first = layout.items;
  const Item* const last = first + layout.count;
  while (true) {
    wr.begin_record();
    int depth = 0;
    const OutValues* const pass_start = wr.next;
    const int pass_left = wr.left;
    for (const Item* it = first; it != last; ++it) {
      switch (it->kind) {
        case ItemKind::int_field:
        case ItemKind::fixed_field:
        case ItemKind::exp_field:
        case ItemKind::char_field:
          if (!wr.data(*it)) {
            wr.end_record();
            return;
          }
          break;
        case ItemKind::skip:
          wr.pos += it->width;
          break;
        case ItemKind::literal:
          std::memcpy(wr.field(it->text_len), layout.text + it->text_at, static_cast<std::size_t>(it->text_len));
          break;
        case ItemKind::slash:
          wr.end_record();
          wr.begin_record();
          break;
        case ItemKind::group_open:
          groups[depth++] = {it, it->repeat};
          break;
        case ItemKind::group_close:
          if (--groups[depth - 1].left > 0)
            it = groups[depth - 1].at;
          else
            --depth;
          break;
      }
    }
    wr.end_record();
    // A pass that takes no value would never end.
    if ((wr.next == pass_start && wr.left == pass_left) || !wr.more()) return;
  }
}

}  // namespace textio
