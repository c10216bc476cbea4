//===- fields.cpp - Pure writers of one output field ---------------------===//
//
// Each writer counts the characters first; if they exceed w the field is w
// asterisks, otherwise the pieces are written from the right end of the
// field and blanks fill what is left on the left. Integers below 100 in
// size and the common real shapes (short_reals.cpp) take shortcuts.
//
//===----------------------------------------------------------------------===//
#include "fields.hpp"

#include "blanks.hpp"
#include "decimal.hpp"
#include "digits.hpp"
#include "short_reals.hpp"

#include <array>
#include <bit>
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

// " -99" .. "  99": the integers below 100 in size, right-aligned in 4
// characters, the first always a blank.
constexpr auto SMALL_INTEGERS = [] {
  std::array<char, 4 * 199> t{};
  for (int v = -99; v <= 99; ++v) {
    char* q = &t[static_cast<std::size_t>(4 * (v + 99))];
    const int mag = v < 0 ? -v : v;
    q[0] = q[1] = q[2] = ' ';
    q[3] = static_cast<char>('0' + mag % 10);
    if (mag >= 10) q[2] = static_cast<char>('0' + mag / 10);
    if (v < 0) q[mag >= 10 ? 1 : 2] = '-';
  }
  return t;
}();

// Decimal digits of v; 0 has one, as 1 has.
int digit_count(std::uint64_t v) {
  v |= 1;  // the same count, and one bit at least
  const int t = std::bit_width(v) * 1233 >> 12;  // log10(2) is about 1233 / 4096
  return t + (v >= POW10[t] ? 1 : 0);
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

// Characters of digit positions from .. from + n - 1 (counted from 1) of a
// digit string of `count` digits; positions outside it are zeros.
char* put_positions(char* p, const char* digits, int count, int from, int n) {
  for (int i = from; i < from + n; ++i) *p++ = (i >= 1 && i <= count) ? digits[i - 1] : '0';
  return p;
}

void fill_stars(char* out, int w) { std::memset(out, '*', static_cast<std::size_t>(w)); }

// Blanks from out up to p.
void put_blanks(char* out, char* p) { fill_blanks(out, static_cast<std::size_t>(p - out)); }

[[gnu::noinline]] void write_wide_i(char* out, int w, bool minus, std::uint64_t mag) {
  const int len = digit_count(mag);
  const int lead = w - len - (minus ? 1 : 0);  // blanks on the left
  if (lead < 0) return fill_stars(out, w);
  put_digits_back(out + w, mag, len);
  if (minus) out[lead] = '-';
  put_blanks(out, out + lead);
}

}  // namespace

// Fw.d and Ew.d of every shape; write_f and write_e send the common ones to
// short_reals.cpp instead.
void detail::write_any_f(char* out, int w, int d, double value, int max_digits) {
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

  char* p;
  if (before + d <= 19) {
    // The field's digits as one integer: the rounded digits, then zeros.
    const std::uint64_t all = r.count != 0 ? r.digits * POW10[r.exponent + d - r.count] : 0;
    const std::uint64_t whole = before != 0 ? all / POW10[d] : 0;
    p = put_digits_back(out + w, all - whole * POW10[d], d);
    *--p = '.';
    p = put_digits_back(p, whole, before);
  } else {
    char digits[16];
    put_digits_back(digits + r.count, r.digits, r.count);
    p = out + (w - need) + (minus ? 1 : 0) + (lone_zero ? 1 : 0);
    char* q = put_positions(p, digits, r.count, 1, before);
    *q++ = '.';
    put_positions(q, digits, r.count, r.exponent + 1, d);
  }
  if (lone_zero) *--p = '0';
  if (minus) *--p = '-';
  put_blanks(out, p);
}

void detail::write_any_e(char* out, int w, int d, double value, int max_digits) {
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
  if (d <= 19) {
    const std::uint64_t all = r.digits * POW10[d - r.count];
    p = put_digits_back(p, all, d);
  } else {
    p -= d - r.count;
    std::memset(p, '0', static_cast<std::size_t>(d - r.count));
    p = put_digits_back(p, r.digits, r.count);
  }
  *--p = '.';
  if (minus) *--p = '-';
  put_blanks(out, p);
}

void write_i(char* out, int w, std::int64_t value) {
  if (w <= 0) return;
  if (value > -100 && value < 100) {
    // Most integers the programs print: a table entry, blanks before it.
    const char* t = &SMALL_INTEGERS[static_cast<std::size_t>(4 * (value + 99))];
    if (w >= 4) {
      fill_blanks(out, static_cast<std::size_t>(w - 4));
      std::memcpy(out + w - 4, t, 4);
      return;
    }
    if (w == 3) {
      out[0] = t[1];
      std::memcpy(out + 1, t + 2, 2);
      return;
    }
    if (w == 2 && t[1] == ' ') {
      std::memcpy(out, t + 2, 2);
      return;
    }
  }
  const bool minus = value < 0;
  write_wide_i(out, w, minus, minus ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
}

void write_f(char* out, int w, int d, double value, int max_digits) {
  if (detail::is_short_f(w, d)) return detail::write_short_f(out, w, d, value, max_digits);
  detail::write_any_f(out, w, d, value, max_digits);
}

void write_e(char* out, int w, int d, double value, int max_digits) {
  if (detail::is_short_e(w, d, max_digits)) return detail::write_short_e(out, w, d, value, max_digits);
  detail::write_any_e(out, w, d, value, max_digits);
}

void write_a(char* out, int w, const char* bytes, int size) {
  if (w <= 0) return;
  if (w >= size) {
    std::memcpy(out + (w - size), bytes, static_cast<std::size_t>(size));
    put_blanks(out, out + (w - size));
  } else {
    std::memcpy(out, bytes, static_cast<std::size_t>(w));
  }
}

}  // namespace textio
