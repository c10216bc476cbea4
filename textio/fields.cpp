//===- fields.cpp - Pure writers of one output field ---------------------===//
//
// Each writer counts the characters first; if they exceed w the field is w
// asterisks, otherwise blanks pad it on the left and the pieces follow.
//
//===----------------------------------------------------------------------===//
#include "fields.hpp"

#include "decimal.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace textio {
namespace {

constexpr auto POW10 = [] {
  std::array<std::uint64_t, 20> t{};
  t[0] = 1;
  for (int i = 1; i < 20; ++i) t[i] = t[i - 1] * 10;
  return t;
}();

// The 16 digits rounded half up to their first n: value = 0.DIGITS x 10^exponent
// with `count` digits in `digits`; zero has count 0.
struct Rounded {
  std::uint64_t digits;
  int count;
  int exponent;
};

Rounded round_to(Decimal16 x, int n) {
  if (x.digits == 0 || n < 0) return {0, 0, 0};
  if (n >= 16) return {x.digits, 16, x.exponent};
  const std::uint64_t r = (x.digits + 5 * POW10[15 - n]) / POW10[16 - n];
  if (n == 0) return r == 0 ? Rounded{0, 0, 0} : Rounded{1, 1, x.exponent + 1};
  if (r == POW10[n]) return {POW10[n - 1], n, x.exponent + 1};
  return {r, n, x.exponent};
}

// The `count` decimal digits of v, leading zeros included, as characters.
void put_digits(char* p, std::uint64_t v, int count) {
  for (int i = count - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
}

// Characters of digit positions from .. from + n - 1 (counted from 1) of a
// digit string of `count` digits; positions outside it are zeros.
char* put_positions(char* p, const char* digits, int count, int from, int n) {
  for (int i = from; i < from + n; ++i) *p++ = (i >= 1 && i <= count) ? digits[i - 1] : '0';
  return p;
}

void fill_stars(char* out, int w) { std::memset(out, '*', static_cast<std::size_t>(w)); }

// Blanks up to the `need` characters of a value; out then points at them.
char* pad(char* out, int w, int need) {
  std::memset(out, ' ', static_cast<std::size_t>(w - need));
  return out + (w - need);
}

bool is_negative(double value) { return std::bit_cast<std::uint64_t>(value) >> 63 != 0; }

bool is_finite(double value) {
  return (std::bit_cast<std::uint64_t>(value) & 0x7FF0'0000'0000'0000ull) != 0x7FF0'0000'0000'0000ull;
}

}  // namespace

void write_i(char* out, int w, std::int64_t value) {
  if (w <= 0) return;
  const bool minus = value < 0;
  std::uint64_t mag = minus ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char buf[20];
  char* end = buf + sizeof buf;
  char* p = end;
  do {
    *--p = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag != 0);
  const int len = static_cast<int>(end - p);
  const int need = len + (minus ? 1 : 0);
  if (need > w) return fill_stars(out, w);
  char* q = pad(out, w, need);
  if (minus) *q++ = '-';
  std::memcpy(q, p, static_cast<std::size_t>(len));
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

  char digits[16];
  put_digits(digits, r.digits, r.count);
  char* p = pad(out, w, need);
  if (minus) *p++ = '-';
  if (lone_zero) *p++ = '0';
  p = put_positions(p, digits, r.count, 1, before);
  *p++ = '.';
  put_positions(p, digits, r.count, r.exponent + 1, d);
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

  char* p = pad(out, w, need);
  if (minus) *p++ = '-';
  *p++ = '.';
  put_digits(p, r.digits, r.count);
  p += r.count;
  std::memset(p, '0', static_cast<std::size_t>(d - r.count));
  p += d - r.count;
  const int e = r.exponent;
  const int mag = e < 0 ? -e : e;
  if (mag <= 99) {
    *p++ = 'E';
    *p++ = e < 0 ? '-' : '+';
    put_digits(p, static_cast<std::uint64_t>(mag), 2);
  } else {
    *p++ = e < 0 ? '-' : '+';
    put_digits(p, static_cast<std::uint64_t>(mag), 3);
  }
}

void write_a(char* out, int w, const char* bytes, int size) {
  if (w <= 0) return;
  if (w >= size) {
    char* p = pad(out, w, size);
    std::memcpy(p, bytes, static_cast<std::size_t>(size));
  } else {
    std::memcpy(out, bytes, static_cast<std::size_t>(w));
  }
}

}  // namespace textio
