//===- item_names.cpp - What each read of COS.DAT reads ------------------===//
//
// A read that fails names its item ("coordinate Y3 (orientation point) of
// bar 2"), formed only then. framecheck reads COS.DAT with the same names.
//
//===----------------------------------------------------------------------===//
#include "run_dircos.hpp"

#include <string_view>

namespace dircos {

namespace {

using textio::LineText;

void name_bar_count(const void*, int, LineText& out) { out << "the number of bars NBARS"; }

// X1, X2, X3, Y1, ... Z3: the axis, then the point.
void name_coordinate(const void* context, int item, LineText& out) {
  constexpr std::string_view AXES = "XYZ";
  constexpr std::string_view POINTS[3] = {"first end", "second end", "orientation point"};
  out << "coordinate " << AXES[static_cast<std::size_t>(item / 3)] << (item % 3 + 1) << " ("
      << POINTS[item % 3] << ") of bar " << *static_cast<const int*>(context);
}

}  // namespace

textio::ItemNames bar_count_names() { return {name_bar_count, nullptr}; }
textio::ItemNames coordinate_names(const int& bar) { return {name_coordinate, &bar}; }

}  // namespace dircos
