//===- fields_test.cpp - The characters of every output field ------------===//
#include "decimal.hpp"
#include "fields.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

using textio::DOUBLE_DIGITS;
using textio::FLOAT_DIGITS;

// One value as the record writer hands it over.
struct Value {
  enum Kind { integer, single, double_, text } kind;
  double real = 0;
  std::int64_t whole = 0;
  const char* bytes = nullptr;
};

Value i(std::int64_t v) { return {Value::integer, 0, v, nullptr}; }
Value f32(float v) { return {Value::single, static_cast<double>(v), 0, nullptr}; }
Value f32_bits(std::uint32_t b) { return f32(std::bit_cast<float>(b)); }
Value f64(double v) { return {Value::double_, v, 0, nullptr}; }
Value f64_bits(std::uint64_t b) { return f64(std::bit_cast<double>(b)); }
Value a(const char* s) { return {Value::text, 0, 0, s}; }

// The field for descriptor "Iw", "Fw.d", "Ew.d" or "Aw", written into w
// blanks as in a record, with ';' after it so trailing blanks show; a byte
// written outside the field shows as a '!' on either side.
std::string field(const char* descriptor, const Value& v) {
  char* rest = nullptr;
  const int w = static_cast<int>(std::strtol(descriptor + 1, &rest, 10));
  const int d = *rest == '.' ? static_cast<int>(std::strtol(rest + 1, nullptr, 10)) : 0;
  const int digits = v.kind == Value::single ? FLOAT_DIGITS : DOUBLE_DIGITS;
  std::string buffer(static_cast<std::size_t>(w) + 2, ' ');
  buffer.front() = buffer.back() = '|';
  char* out = buffer.data() + 1;
  switch (descriptor[0]) {
    case 'I': textio::write_i(out, w, v.whole); break;
    case 'F': textio::write_f(out, w, d, v.real, digits); break;
    case 'E': textio::write_e(out, w, d, v.real, digits); break;
    case 'A': textio::write_a(out, w, v.bytes, static_cast<int>(std::strlen(v.bytes))); break;
  }
  const std::string shown = buffer.substr(1, static_cast<std::size_t>(w)) + ';';
  if (buffer.front() != '|' || buffer.back() != '|') return "!" + shown + "!";
  return shown;
}

struct Row {
  const char* descriptor;
  Value value;
  const char* expected;
};

const Row ROWS[] = {
    // Fixed point: no zero before the point, carries grow the field.
    {"F5.1", f32(1.0f), "  1.0;"},
    {"F5.1", f32(0.0f), "   .0;"},
    {"F5.1", f32(-0.0f), "   .0;"},
    {"F5.1", f64_bits(0x8000000000000000), "   .0;"},
    {"F5.1", f32(0.5f), "   .5;"},
    {"F5.1", f32_bits(0x3d4ccccd), "   .1;"},  // 0.05f = 0.0500000007...
    {"F5.1", f64(0.05), "   .1;"},
    {"F5.1", f32_bits(0x411f5c29), " 10.0;"},  // 9.96f
    {"F5.1", f64(9.96), " 10.0;"},
    {"F5.1", f32_bits(0x42c7eb85), "100.0;"},  // 99.96f = 99.9599990...
    {"F5.1", f32_bits(0x4479fd71), "*****;"},  // 999.96f
    {"F5.1", f32_bits(0xbd23d70a), "   .0;"},  // -0.04f
    {"F5.1", f32(-1.0e-9f), "   .0;"},
    {"F5.1", f32(-0.05f), "  -.1;"},
    {"F5.1", f32(-12.34f), "-12.3;"},
    {"F5.1", f32(-123.4f), "*****;"},
    {"F8.2", f32(90.0f), "   90.00;"},
    {"F8.2", f32(180.0f), "  180.00;"},
    {"F8.2", f32(0.0f), "     .00;"},
    {"F8.2", f64(-123.456), " -123.46;"},
    {"F5.2", f64(0.125), "  .13;"},   // half up, not to even
    {"F5.2", f64(0.145), "  .15;"},   // 0.14499999999999999 -> 16 digits .1450
    {"F5.2", f32(0.995f), " 1.00;"},
    {"F3.0", f64(0.4), " 0.;"},
    {"F3.0", f64(-0.4), " 0.;"},
    {"F3.0", f64(0.5), " 1.;"},
    {"F4.0", f64(-2.5), " -3.;"},
    {"F2.0", f64(0.0), "0.;"},
    {"F1.0", f64(0.0), "*;"},
    {"F5.1", f64(1e300), "*****;"},
    {"F5.1", f64(1e-300), "   .0;"},
    {"F5.1", f64(-4.9406564584124654e-324), "   .0;"},
    {"F5.3", f32(2.5e-3f), " .002;"},  // 0.00249999994...
    {"F5.3", f64(2.5e-3), " .003;"},
    // Seven digits at most for a float, sixteen for a double.
    {"F11.3", f32_bits(0x4640e6b6), "  12345.680;"},  // 12345.678f = 12345.677734375
    {"F12.10", f32_bits(0x3dcccccd), " .1000000000;"},  // 0.1f
    {"F20.18", f64(0.1), " .100000000000000000;"},
    {"F24.22", f64(-0.1), "-.1000000000000000000000;"},
    {"F24.22", f64(1.5e-7), " .0000001500000000000000;"},
    {"F15.2", f32_bits(0x50df8476), " 30000000000.00;"},  // 3e10f = 30000001024
    {"F12.1", f32_bits(0x4ceb79a3), " 123456800.0;"},     // 123456792
    {"F8.1", f32_bits(0x47c34fff), "100000.0;"},          // 99999.9921875
    {"F20.8", f64(1234567890.123456789), " 1234567890.12345700;"},
    {"F25.1", f64(1180591620717411303424.0), " 1180591620717411000000.0;"},  // 2^70
    {"F45.2", f32_bits(0x7f7fffff), "   340282300000000000000000000000000000000.00;"},
    // The 17th digit is an exact 5: half up, where printf would round to even.
    {"F20.1", f64(1234567890123456.5), "  1234567890123457.0;"},

    // Exponent form.
    {"E12.4", f32(1.0f), "   .1000E+01;"},
    {"E12.4", f32(-1.0f), "  -.1000E+01;"},
    {"E12.4", f32(15.0f), "   .1500E+02;"},
    {"E12.4", f64(-0.0015), "  -.1500E-02;"},
    {"E12.4", f32(0.0f), "   .0000E+00;"},
    {"E12.4", f32(-0.0f), "   .0000E+00;"},
    {"E12.4", f32_bits(0x0da24260), "   .1000E-29;"},  // 1.0e-30f
    {"E13.6", f32(2.0f), "  .200000E+01;"},
    {"E12.4", f32(2.1e6f), "   .2100E+07;"},
    {"E12.4", f64(1.234e-5), "   .1234E-04;"},
    {"E12.4", f32_bits(0x411fffd6), "   .1000E+02;"},  // 9.99996f: carry
    {"E12.4", f64(0.99995), "   .1000E+01;"},
    {"E12.4", f64(0.99994999), "   .9999E+00;"},
    {"E12.4", f64(1.234e-100), "   .1234E-99;"},
    {"E12.4", f64(1.234e-101), "   .1234-100;"},
    {"E12.4", f64(-1.0e100), "  -.1000+101;"},
    {"E12.4", f64(9.9995e98), "   .1000+100;"},  // carry into three digits
    {"E12.4", f32_bits(0x7f7fffff), "   .3403E+39;"},
    {"E12.4", f32_bits(0x00000001), "   .1401E-44;"},  // smallest float
    {"E12.4", f32_bits(0x007fffff), "   .1175E-37;"},  // largest subnormal float
    {"E12.4", f64_bits(0x0000000000000001), "   .4941-323;"},
    {"E12.4", f64_bits(0x000fffffffffffff), "   .2225-307;"},
    {"E12.4", f64_bits(0x7fefffffffffffff), "   .1798+309;"},
    {"E10.4", f64(-1.0), "-.1000E+01;"},
    {"E9.4", f64(-1.0), "*********;"},
    {"E16.10", f32_bits(0x3eaaaaab), " .3333333000E+00;"},  // 1/3 in single
    {"E25.20", f64(0.1), ".10000000000000000000E+00;"},
    {"E24.17", f64(0.3), "  .30000000000000000E+00;"},

    // Integers.
    {"I3", i(5), "  5;"},
    {"I3", i(-12), "-12;"},
    {"I3", i(1000), "***;"},
    {"I3", i(-100), "***;"},
    {"I2", i(100), "**;"},
    {"I3", i(0), "  0;"},
    {"I21", i(INT64_MIN), " -9223372036854775808;"},
    {"I19", i(INT64_MAX), "9223372036854775807;"},
    // One and two digits, and just beyond.
    {"I1", i(7), "7;"},
    {"I1", i(10), "*;"},
    {"I1", i(-1), "*;"},
    {"I2", i(99), "99;"},
    {"I2", i(-5), "-5;"},
    {"I2", i(-10), "**;"},
    {"I4", i(-99), " -99;"},
    {"I4", i(100), " 100;"},
    {"I10", i(-99), "       -99;"},
    {"I12", i(-1000000000), " -1000000000;"},
    {"I13", i(123456789012), " 123456789012;"},

    // Characters.
    {"A4", a("ABCD"), "ABCD;"},
    {"A6", a("ABCD"), "  ABCD;"},
    {"A2", a("ABCD"), "AB;"},
};

TEST(Fields, Table) {
  // The programs print with these traps on: the writers must never fire one.
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  for (const Row& row : ROWS)
    EXPECT_EQ(row.expected, field(row.descriptor, row.value)) << row.descriptor;
  fedisableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

// --- the 16 digits against the C library's exact expansion -----------------

// glibc prints the exact decimal value when given enough digits; cut after
// 17 significant digits and round half up to 16.
textio::Decimal16 oracle(double v) {
  if (v == 0) return {0, 0};
  static char buf[1200];
  std::snprintf(buf, sizeof buf, "%.800e", v < 0 ? -v : v);
  std::uint64_t t = 0;
  int n = 0;
  for (const char* p = buf; n < 17; ++p)
    if (*p >= '0' && *p <= '9') {
      t = t * 10 + static_cast<std::uint64_t>(*p - '0');
      ++n;
    }
  int exponent = std::atoi(std::strchr(buf, 'e') + 1) + 1;
  std::uint64_t d = (t + 5) / 10;
  if (d == 10'000'000'000'000'000ull) {
    d /= 10;
    ++exponent;
  }
  return {d, exponent};
}

void expect_oracle(double v) {
  const textio::Decimal16 want = oracle(v);
  const textio::Decimal16 got = textio::decimal16(v);
  EXPECT_EQ(want.digits, got.digits) << std::hexfloat << v;
  EXPECT_EQ(want.exponent, got.exponent) << std::hexfloat << v;
}

TEST(Decimal16, MatchesExactExpansionOfRandomDoubles) {
  std::mt19937_64 rng(20261222);
  for (int n = 0; n < 20000; ++n) {
    const std::uint64_t bits = rng();
    if ((bits & 0x7FF0'0000'0000'0000ull) == 0x7FF0'0000'0000'0000ull) continue;
    expect_oracle(std::bit_cast<double>(bits));
  }
  // Subnormals and the values near 1 that the programs mostly print.
  for (int n = 0; n < 5000; ++n) {
    expect_oracle(std::bit_cast<double>(rng() & 0x000F'FFFF'FFFF'FFFFull));
    expect_oracle(std::bit_cast<double>((rng() & 0x000F'FFFF'FFFF'FFFFull) | (static_cast<std::uint64_t>(0x3F0 + n % 32) << 52)));
  }
}

TEST(Decimal16, MatchesExactExpansionOfRandomFloats) {
  std::mt19937 rng(866);
  for (int n = 0; n < 40000; ++n) {
    const std::uint32_t bits = rng();
    if ((bits & 0x7F80'0000u) == 0x7F80'0000u) continue;
    expect_oracle(static_cast<double>(std::bit_cast<float>(bits)));
  }
}

// --- whole fields against one built from those digits as text --------------

// The field as the rules give it, worked on the oracle's digits as a string:
// round half up at the position, then place every character.
std::string reference_field(char kind, int w, int d, double v, int max_digits) {
  const std::string stars = std::string(static_cast<std::size_t>(w), '*') + ';';
  const textio::Decimal16 x = oracle(v);
  std::string digits = x.digits == 0 ? "" : std::to_string(x.digits);  // 16 of them, or none
  int exponent = x.exponent;
  const int n = kind == 'F' ? std::min(exponent + d, max_digits) : std::min(d, max_digits);
  if (kind == 'E' && n == 0) {
    digits.clear();  // no digit to show: only the exponent, as it stands
  } else if (n < 0) {
    digits.clear();
  } else if (!digits.empty() && n < 16) {
    const bool up = digits[static_cast<std::size_t>(n)] >= '5';
    digits.resize(static_cast<std::size_t>(n));
    if (up) {
      int k = n - 1;
      for (; k >= 0 && digits[static_cast<std::size_t>(k)] == '9'; --k) digits[static_cast<std::size_t>(k)] = '0';
      if (k >= 0) {
        ++digits[static_cast<std::size_t>(k)];
      } else {  // 0.999 -> 0.100 one place up; nothing kept -> 0.1 one place up
        digits.assign(static_cast<std::size_t>(std::max(n, 1)), '0');
        digits[0] = '1';
        ++exponent;
      }
    }
  }
  const bool zero = digits.empty();
  if (zero && (kind == 'F' || x.digits == 0)) exponent = 0;
  // Digit i (from 1) of the rounded value, 0 beyond the digits kept.
  auto digit = [&](int i) {
    return i >= 1 && i <= static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i - 1)] : '0';
  };
  std::string text;
  if (std::signbit(v) && (kind == 'E' ? x.digits != 0 : !zero)) text += '-';
  if (kind == 'F') {
    for (int i = 1; i <= exponent; ++i) text += digit(i);
    if (d == 0 && exponent <= 0) text += '0';
    text += '.';
    for (int i = exponent + 1; i <= exponent + d; ++i) text += digit(i);
  } else {
    text += '.';
    for (int i = 1; i <= d; ++i) text += digit(i);
    const int mag = exponent < 0 ? -exponent : exponent;
    char tail[8];
    std::snprintf(tail, sizeof tail, mag <= 99 ? "E%c%02d" : "%c%03d", exponent < 0 ? '-' : '+', mag);
    text += tail;
  }
  if (static_cast<int>(text.size()) > w) return stars;
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text + ';';
}

TEST(Fields, MatchTheRulesOnRandomValues) {
  const char* const DESCRIPTORS[] = {"F5.1", "F8.2", "F8.4", "F11.3", "F12.10", "F15.2", "F3.0",
                                     "F20.8", "F30.20", "E12.4", "E12.5", "E13.6", "E9.4", "E16.10",
                                     "E25.20", "E8.0"};
  std::mt19937_64 rng(1612);
  for (int n = 0; n < 6000; ++n) {
    // Magnitudes a report holds, and now and then any at all.
    const double scale = std::ldexp(1.0, static_cast<int>(rng() % 90) - 45);
    const double near = (static_cast<double>(rng() >> 11) * 0x1p-53 - 0.5) * scale;
    const double any = std::bit_cast<double>(rng());
    const double v = n % 8 == 7 ? any : near;
    const float f = static_cast<float>(n % 8 == 6 ? any : near);
    for (const char* descriptor : DESCRIPTORS) {
      char* rest = nullptr;
      const int w = static_cast<int>(std::strtol(descriptor + 1, &rest, 10));
      const int d = static_cast<int>(std::strtol(rest + 1, nullptr, 10));
      if (std::isfinite(v)) {
        ASSERT_EQ(reference_field(descriptor[0], w, d, v, DOUBLE_DIGITS), field(descriptor, f64(v)))
            << descriptor << " " << std::hexfloat << v;
      }
      if (std::isfinite(f)) {
        ASSERT_EQ(reference_field(descriptor[0], w, d, f, FLOAT_DIGITS), field(descriptor, f32(f)))
            << descriptor << " " << std::hexfloat << f;
      }
    }
  }
}

TEST(Decimal16, MatchesAtPowersOfTwoAndTen) {
  // Where the decimal exponent estimate from the binary one is most fragile.
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    expect_oracle(p);
    expect_oracle(std::nextafter(p, 0.0));
  }
  for (int e = -323; e <= 308; ++e) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", e);
    const double ten = std::strtod(text, nullptr);
    expect_oracle(ten);
    expect_oracle(std::nextafter(ten, 0.0));
    expect_oracle(std::nextafter(ten, 2.0 * ten));
  }
}

}  // namespace
