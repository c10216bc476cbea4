//===- read_bar_file.cpp - Bars of the frame from st_S.DAT ---------------===//
//
// The file is read back the way it was written: the bar count, all lengths
// in one free-form read (ten to a line), one line of three angles per bar and
// one line of twelve index numbers per bar. Each read starts on a new line,
// so each block is found where it was written.
//
//===----------------------------------------------------------------------===//
#include "results.hpp"

#include "package/files.hpp"
#include "refusal.hpp"
#include "textio.hpp"

#include <string_view>

namespace results {

namespace {

// The items of each read, named in the message of a read that fails.
void name_count(const void*, int, textio::LineText& out) { out << "the number of bars"; }
void name_length(const void*, int item, textio::LineText& out) {
  out << "the length of bar " << (item + 1);
}
void name_direction(const void* bar, int item, textio::LineText& out) {
  constexpr std::string_view AXES[3] = {"x-X", "x-Y", "x-Z"};
  out << "angle " << AXES[item] << " of bar " << *static_cast<const int*>(bar);
}
void name_index(const void* bar, int item, textio::LineText& out) {
  out << "index number " << (item + 1) << " of bar " << *static_cast<const int*>(bar);
}

// Refused before anything is written: as many bars as the analysis can take.
[[noreturn]] void refuse_bar_count(int NBARS, const char* program) {
  (textio::Refusal() << program << ": st_S.DAT gives " << NBARS << " bars; a frame of 1 to "
                     << MAX_BARS << " bars can be drawn")
      .refuse();
}

}  // namespace

void read_bar_file(Bars& BARS, const char* program) {
  textio::open_unit(package::BAR_FILE.unit, package::BAR_FILE.name, textio::Access::read);
  int& NBARS = BARS.NBARS;
  textio::read_free(package::BAR_FILE.unit, {name_count}, NBARS);
  if (NBARS < 1 || NBARS > MAX_BARS) refuse_bar_count(NBARS, program);

  textio::read_free(package::BAR_FILE.unit, {name_length}, textio::elements(BARS.BLEN, 1, NBARS));
  for (int I = 1; I <= NBARS; ++I)
    textio::read_free(package::BAR_FILE.unit, {name_direction, &I},
                      textio::elements(BARS.XANGLE, 3 * I - 2, 3 * I));
  for (int I = 1; I <= NBARS; ++I)
    textio::read_free(package::BAR_FILE.unit, {name_index, &I},
                      textio::elements(BARS.INDEX, 12 * I - 11, 12 * I));
}

}  // namespace results
