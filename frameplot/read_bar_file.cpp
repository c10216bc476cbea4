//===- read_bar_file.cpp - Bars of the frame from st_S.DAT ---------------===//
//
// The file is read back the way it was written: the bar count, all lengths
// in one free-form read (ten to a line), one line of three angles per bar and
// one line of twelve index numbers per bar. Each read starts on a new line,
// so each block is found where it was written.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

#include "refusal.hpp"
#include "textio.hpp"

#include <string_view>

namespace {

// Refused before anything is written: frameplot draws as many bars as the
// analysis can take.
[[noreturn]] void refuse_bar_count(int NBARS) {
  (textio::Refusal() << "frameplot: st_S.DAT gives " << NBARS
                     << " bars; a frame of 1 to " << MAX_BARS << " bars can be drawn")
      .refuse();
}

}  // namespace

void read_bar_file(SideBars& BARS) {
  textio::open_unit(BAR_FILE_UNIT, "st_S.DAT", textio::Access::read);
  int& NBARS = BARS.NBARS;
  textio::read_free(BAR_FILE_UNIT, NBARS);
  if (NBARS < 1 || NBARS > MAX_BARS) refuse_bar_count(NBARS);

  textio::read_free(BAR_FILE_UNIT, textio::elements(BARS.BLEN, 1, NBARS));
  for (int I = 1; I <= NBARS; ++I)
    textio::read_free(BAR_FILE_UNIT, textio::elements(BARS.XANGLE, 3 * I - 2, 3 * I));
  for (int I = 1; I <= NBARS; ++I)
    textio::read_free(BAR_FILE_UNIT, textio::elements(BARS.INDEX, 12 * I - 11, 12 * I));
}
