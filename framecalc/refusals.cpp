//===- refusals.cpp - Models the program reads but will not analyse ------===//
//
// Each refusal is one line on standard error naming what is out of reach;
// the report keeps what was written before it.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"

#include "refusal.hpp"

#include <cstdint>

namespace framecalc {

using Message = textio::Refusal;

void refuse_bar_count(int NBARS) {
  (Message() << "KARKp0.DAT: " << NBARS << " bars, more than the " << package::MAX_BARS
             << " that can be analysed")
      .refuse();
}

void refuse_unknown_count(int NEQ) {
  (Message() << "KARKp0.DAT: " << NEQ << " unknown displacements, more than the " << package::MAX_NEQ
             << " that can be solved")
      .refuse();
}

void refuse_band_size(int JH, std::int64_t MM) {
  (Message() << "KARKp0.DAT: half-band width " << JH << " needs " << static_cast<long long>(MM)
             << " band entries, more than the " << package::MAX_BAND << " that can be stored")
      .refuse();
}

void refuse_index_number(int bar, int dof, int number, int NEQ) {
  (Message() << "KARKp0.DAT: bar " << bar << ", degree of freedom " << dof
             << ": displacement number " << number << " outside 0.." << NEQ)
      .refuse();
}

}  // namespace framecalc
