//===- short_reals.hpp - Fw.d and Ew.d of the common shapes, quickly -----===//
//
// Fields of at most SHORT_WIDTH characters with at most 8 digits on either
// side of the point: composed with whole-word stores in a blank scratch and
// copied out. They give the same characters as the general
// writers in fields.cpp, which take every other case.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace textio::detail {

inline constexpr int SHORT_WIDTH = 32;

// The shapes the short writers take; a caller checks once for a run of values.
inline bool is_short_f(int w, int d) { return w >= 1 && w <= SHORT_WIDTH && d >= 0 && d <= 8; }
inline bool is_short_e(int w, int d, int max_digits) {
  return w >= 1 && w <= SHORT_WIDTH && d >= 1 && d <= 8 && max_digits >= 1;
}

// Fw.d and Ew.d of those shapes: the same contract as write_f and write_e.
void write_short_f(char* out, int w, int d, double value, int max_digits);
void write_short_e(char* out, int w, int d, double value, int max_digits);

// The general writers of fields.cpp, for the values the short ones leave:
// not finite, more than 8 digits before the point, three exponent digits.
void write_any_f(char* out, int w, int d, double value, int max_digits);
void write_any_e(char* out, int w, int d, double value, int max_digits);

}  // namespace textio::detail
