//===- blanks.hpp - Short runs of blanks without a call ------------------===//
//
// Fields and skipped columns are a few bytes wide: overlapping stores of
// 8, 4 or 2 blanks cost less than a call to memset.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>
#include <cstring>

namespace textio {

inline void fill_blanks(char* out, std::size_t n) {
  constexpr char EIGHT[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  char* const end = out + n;
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) std::memcpy(out + i, EIGHT, 8);
    std::memcpy(end - 8, EIGHT, 8);
  } else if (n >= 4) {
    std::memcpy(out, EIGHT, 4);
    std::memcpy(end - 4, EIGHT, 4);
  } else if (n >= 2) {
    std::memcpy(out, EIGHT, 2);
    std::memcpy(end - 2, EIGHT, 2);
  } else if (n == 1) {
    out[0] = ' ';
  }
}

}  // namespace textio
