//===- fields.hpp - Pure writers of one output field ---------------------===//
//
// Each writer puts one field into the w bytes at `out`, which hold blanks (a
// record starts as a line of blanks): the value right-justified, or w
// asterisks when it does not fit. Nothing outside the w bytes is touched. No
// state, no files: the field table is tested without any unit.
//
// Each writer counts the characters first; if they exceed w the field is w
// asterisks, otherwise the pieces are written from the right end of the
// field, leaving the blanks on its left as they are. They are inline: the
// record writer runs them over whole runs of values without a call each.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "decimal.hpp"
#include "digits.hpp"

#include <cstdint>
#include <cstring>

namespace textio {

// Significant digits a value can show: 7 for single, 16 for double precision.
inline constexpr int FLOAT_DIGITS = 7;
inline constexpr int DOUBLE_DIGITS = 16;

namespace fields_detail {

using namespace digits;

// The 16 digits rounded half up to their first n.
inline Rounded round_to(Decimal16 x, int n) {
  if (x.digits == 0 || n < 0) return {0, 0, 0};
  if (n >= 16) return {x.digits, 16, x.exponent};
  const std::uint64_t r = (x.digits + 5 * POW10[15 - n]) / POW10[16 - n];
  if (n == 0) return r == 0 ? Rounded{0, 0, 0} : Rounded{1, 1, x.exponent + 1};
  if (r == POW10[n]) return {POW10[n - 1], n, x.exponent + 1};
  return {r, n, x.exponent};
}

// The `count` decimal digits of v < 10^count, leading zeros included, ending
// just before p; returns the first digit written. Fields rarely hold more
// than 9 digits: those take the 32-bit steps.
inline char* put_digits_back(char* p, std::uint64_t v, int count) {
  char* const first = p - count;
  for (; count > 9; count -= 2) {
    const std::uint64_t q = v / 100;
    p -= 2;
    std::memcpy(p, &PAIRS[2 * (v - 100 * q)], 2);
    v = q;
  }
  auto low = static_cast<std::uint32_t>(v);
  for (; count >= 2; count -= 2) {
    const std::uint32_t q = low / 100;
    p -= 2;
    std::memcpy(p, &PAIRS[2 * (low - 100 * q)], 2);
    low = q;
  }
  if (count != 0) *first = static_cast<char>('0' + low);
  return first;
}

inline void fill_stars(char* out, int w) { std::memset(out, '*', static_cast<std::size_t>(w)); }

// n bytes of '0' at p, in word stores that may overlap.
inline void fill_zeros(char* p, int n) {
  constexpr std::uint64_t ZEROS = 0x3030303030303030ull;
  if (n >= 8) {
    for (char* q = p + n; q - p > 8;) {
      q -= 8;
      std::memcpy(q, &ZEROS, 8);
    }
    std::memcpy(p, &ZEROS, 8);
  } else if (n >= 4) {
    std::memcpy(p, &ZEROS, 4);
    std::memcpy(p + n - 4, &ZEROS, 4);
  } else if (n > 0) {
    p[0] = p[n / 2] = p[n - 1] = '0';
  }
}

}  // namespace fields_detail

// Iw.
inline void write_i(char* out, int w, std::int64_t value) {
  using namespace fields_detail;
  if (w <= 0) return;
  const bool minus = value < 0;
  std::uint64_t mag = minus ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // Digits from the right end, then the sign; no room left is a field of
  // asterisks.
  char* p = out + w;
  do {
    if (p == out) return fill_stars(out, w);
    *--p = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag != 0);
  if (minus) {
    if (p == out) return fill_stars(out, w);
    *--p = '-';
  }
}

// Fw.d of `value` (a float already widened to double, or a double); at most
// `max_digits` significant digits are shown, the positions after them are 0.
[[gnu::always_inline]] inline void write_f(char* out, int w, int d, double value, int max_digits) {
  using namespace fields_detail;
  if (w <= 0) return;
  if (!is_finite(value) || d < 0) return fill_stars(out, w);
  const Decimal16 x = decimal16(value);
  // One rounding, at d digits after the point or at the last digit the
  // precision can show, whichever is coarser; the positions after it are 0.
  const int at = x.exponent + d;
  const Rounded r = round_to(x, at < max_digits ? at : max_digits);
  const bool minus = r.count != 0 && is_negative(value);
  const int before = r.count != 0 && r.exponent > 0 ? r.exponent : 0;
  const bool lone_zero = d == 0 && before == 0;
  const int need = (minus ? 1 : 0) + before + (lone_zero ? 1 : 0) + 1 + d;
  if (need > w) return fill_stars(out, w);

  // Every digit position is 0 but those of the rounded digits, which end
  // `after` positions left of the field's end, and the point, d from it.
  // Position i counts from the first significant digit; the rounded digits
  // hold positions 1..r.count, and the last position is r.exponent + d.
  char* const end = out + w;
  const int digits_width = need - (minus ? 1 : 0);
  fill_zeros(end - digits_width, digits_width);
  const int after = r.exponent + d - r.count;  // zeros right of the digits
  if (after >= d) {
    put_digits_back(end - 1 - after, r.digits, r.count);
  } else if (after + r.count <= d) {
    put_digits_back(end - after, r.digits, r.count);
  } else {
    // The point falls among the digits.
    const int right = d - after;
    const std::uint64_t scale = POW10[right];
    put_digits_back(end - after, r.digits % scale, right);
    put_digits_back(end - d - 1, r.digits / scale, r.count - right);
  }
  end[-d - 1] = '.';
  if (minus) end[-need] = '-';
}

// Ew.d, with the same digit limit.
[[gnu::always_inline]] inline void write_e(char* out, int w, int d, double value, int max_digits) {
  using namespace fields_detail;
  if (w <= 0) return;
  if (!is_finite(value) || d < 0) return fill_stars(out, w);
  const Decimal16 x = decimal16(value);
  const int shown = d < max_digits ? d : max_digits;
  Rounded r = round_to(x, shown);
  if (shown == 0) r = {0, 0, x.exponent};  // no digits: only the exponent
  const bool minus = x.digits != 0 && is_negative(value);
  const int need = (minus ? 1 : 0) + 1 + d + 4;
  if (need > w) return fill_stars(out, w);

  char* p = out + w - 4;
  const int e = r.exponent;
  if (e >= -99 && e <= 99) {
    std::memcpy(p, &EXPONENTS[4 * (e + 99)], 4);
  } else {
    const int mag = e < 0 ? -e : e;
    p[0] = e < 0 ? '-' : '+';
    p[1] = static_cast<char>('0' + mag / 100);
    std::memcpy(p + 2, &PAIRS[2 * (mag % 100)], 2);
  }
  // The rounded digits, then zeros up to d.
  fill_zeros(p - (d - r.count), d - r.count);
  p = put_digits_back(p - (d - r.count), r.digits, r.count);
  *--p = '.';
  if (minus) *--p = '-';
}

// Aw of a value of `size` bytes.
inline void write_a(char* out, int w, const char* bytes, int size) {
  if (w <= 0) return;
  if (w >= size) {
    std::memcpy(out + (w - size), bytes, static_cast<std::size_t>(size));
  } else {
    std::memcpy(out, bytes, static_cast<std::size_t>(w));
  }
}

}  // namespace textio
