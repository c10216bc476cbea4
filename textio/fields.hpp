//===- fields.hpp - Pure writers of one output field ---------------------===//
//
// Each writer puts one field into the w bytes at `out`, which hold blanks (a
// record starts as a line of blanks): the value right-justified, or w
// asterisks when it does not fit. Nothing outside the w bytes is touched. No
// state, no files: the field table is tested without any unit.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstdint>

namespace textio {

// Significant digits a value can show: 7 for single, 16 for double precision.
inline constexpr int FLOAT_DIGITS = 7;
inline constexpr int DOUBLE_DIGITS = 16;

// Iw.
void write_i(char* out, int w, std::int64_t value);

// Fw.d of `value` (a float already widened to double, or a double); at most
// `max_digits` significant digits are shown, the positions after them are 0.
void write_f(char* out, int w, int d, double value, int max_digits);

// Ew.d, with the same digit limit.
void write_e(char* out, int w, int d, double value, int max_digits);

// Aw of a value of `size` bytes.
void write_a(char* out, int w, const char* bytes, int size);

}  // namespace textio
