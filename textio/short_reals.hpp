//===- short_reals.hpp - Fw.d and Ew.d of the common shapes, quickly -----===//
//
// Fields of at most SHORT_WIDTH characters with at most 8 digits on either
// side of the point, from finite values: composed with whole-word stores in a
// blank scratch and copied out. They give the same characters as the general
// writers in fields.cpp, which take every other case.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace textio::detail {

inline constexpr int SHORT_WIDTH = 32;

// Fw.d for 1 <= w <= SHORT_WIDTH, 0 <= d <= 8 and a finite value.
void write_short_f(char* out, int w, int d, double value, int max_digits);

// Ew.d for 1 <= w <= SHORT_WIDTH, 1 <= d <= 8, 1 <= max_digits and a finite
// value.
void write_short_e(char* out, int w, int d, double value, int max_digits);

// The general writers of fields.cpp, for values that turn out to need more
// than 8 digits before the point or three exponent digits.
void write_any_f(char* out, int w, int d, double value, int max_digits);
void write_any_e(char* out, int w, int d, double value, int max_digits);

}  // namespace textio::detail
