//===- fields.cpp - Pure writers of one output field ---------------------===//
//
// Each writer counts the characters first; if they exceed w the field is w
// asterisks, otherwise the pieces are written from the right end of the
// field, leaving the blanks on its left as they are.
//
//===----------------------------------------------------------------------===//
#include "fields.hpp"

#include "decimal.hpp"
#include "digits.hpp"

#include <cstdint>
#include <cstring>

namespace textio {
namespace {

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
char* put_digits_back(char* p, std::uint64_t v, int count) {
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

void fill_stars(char* out, int w) { std::memset(out, '*', static_cast<std::size_t>(w)); }

}  // namespace

void write_i(char* out, int w, std::int64_t value) {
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

void write_f(char* out, int w, int d, double value, int max_digits) {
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

  // From the right end: the d digits after the point, the point, the digits
  // before it. Position i counts from the first significant digit; the
  // rounded digits hold positions 1..r.count, and every other one is 0.
  std::uint64_t rest = r.digits;
  auto digit_at = [&](int i) {
    if (i < 1 || i > r.count) return '0';
    const auto c = static_cast<char>('0' + rest % 10);
    rest /= 10;
    return c;
  };
  char* p = out + w;
  int i = r.exponent + d;
  for (; i > r.exponent; --i) *--p = digit_at(i);
  *--p = '.';
  for (; i >= 1; --i) *--p = digit_at(i);
  if (lone_zero) *--p = '0';
  if (minus) *--p = '-';
}

void write_e(char* out, int w, int d, double value, int max_digits) {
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
  for (int k = r.count; k < d; ++k) *--p = '0';
  p = put_digits_back(p, r.digits, r.count);
  *--p = '.';
  if (minus) *--p = '-';
}

void write_a(char* out, int w, const char* bytes, int size) {
  if (w <= 0) return;
  if (w >= size) {
    std::memcpy(out + (w - size), bytes, static_cast<std::size_t>(size));
  } else {
    std::memcpy(out, bytes, static_cast<std::size_t>(w));
  }
}

}  // namespace textio
