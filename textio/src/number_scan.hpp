//===- number_scan.hpp - The syntax of one number, wherever it is read ---===//
//
// Free-form values and fixed-column fields are numbers of one syntax: a
// sign, digits with or without a point, an exponent after E or D in either
// case. The scan takes the bytes from a source that says where a value
// ends: free-form at a separator, a field also at its last column.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "number_text.hpp"

#include <cstdlib>

namespace textio::detail {

inline void add_digit(NumberText& text, int ch, bool after_point) {
  if (text.digits == 0 && ch == '0') {  // a leading zero only moves the point
    if (after_point) --text.exponent;
    return;
  }
  if (text.digits < MAX_DIGITS) {
    text.digit[text.digits++] = static_cast<char>(ch);
    if (after_point) --text.exponent;
  } else {
    if (ch != '0') text.sticky = true;
    if (!after_point) ++text.exponent;
  }
}

// Reads one value from `in` into `text` up to the byte that ends it. `in`
// gives peek() (the next byte, or a line or file end), advance() (passes
// that byte) and ends(ch). With `repeat_allowed`, plain digits followed by *
// stop at the * and return true: they are the count r of r*v.
template <class Source>
bool scan_number(Source& in, NumberText& text, bool repeat_allowed) {
  auto is_digit = [](int ch) { return ch >= '0' && ch <= '9'; };
  text.negative = false;
  text.digits = 0;
  text.sticky = false;
  text.exponent = 0;
  int ch = in.peek();
  const bool sign = ch == '+' || ch == '-';
  if (sign) {
    text.negative = ch == '-';
    in.advance();
    ch = in.peek();
  }
  int mantissa_digits = 0;
  for (; is_digit(ch); ch = in.peek(), ++mantissa_digits) {
    add_digit(text, ch, false);
    in.advance();
  }
  if (ch == '*' && repeat_allowed && !sign && mantissa_digits > 0) return true;
  const bool point = ch == '.';
  if (point) {
    in.advance();
    for (ch = in.peek(); is_digit(ch); ch = in.peek(), ++mantissa_digits) {
      add_digit(text, ch, true);
      in.advance();
    }
  }
  bool exponent_ok = true;
  const bool has_exponent = ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd';
  if (has_exponent) {
    in.advance();
    ch = in.peek();
    const bool minus = ch == '-';
    if (minus || ch == '+') {
      in.advance();
      ch = in.peek();
    }
    exponent_ok = is_digit(ch);
    std::int64_t e = 0;
    for (; is_digit(ch); ch = in.peek()) {
      if (e < 1000000000) e = e * 10 + (ch - '0');
      in.advance();
    }
    text.exponent += minus ? -e : e;
  }
  const bool clean = in.ends(ch);
  for (; !in.ends(ch); ch = in.peek()) in.advance();  // the rest spoils the value
  text.integer_form = clean && mantissa_digits > 0 && !point && !has_exponent;
  text.real_form = clean && mantissa_digits > 0 && exponent_ok;
  return false;
}

// Element k of `item` from `text`, or false with the failure it meets.
inline bool store_number(const NumberText& text, const InItems& item, int k, Failure& why) {
  switch (item.type) {
    case ValueType::i32: return read_int32(text, static_cast<std::int32_t*>(item.data)[k], why);
    case ValueType::i16: return read_int16(text, static_cast<std::int16_t*>(item.data)[k], why);
    case ValueType::f32: return read_real32(text, static_cast<float*>(item.data)[k], why);
    default: std::abort();  // numbers fill numeric items only: a caller bug
  }
}

}  // namespace textio::detail
