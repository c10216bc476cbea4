//===- item_names.cpp - What each read of the model and console reads ----===//
//
// A read that fails names the item it was reading ("the area A of bar 3"),
// in the words of the model file's groups. The names are formed only then.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"

#include <string_view>

namespace framecalc {

namespace {

using textio::ItemNames;
using textio::LineText;
using textio::NO_ITEM;

// The nine angles of a bar: its local axis, then the global axis.
constexpr std::string_view ANGLE_AXES[9] = {"x-X", "x-Y", "x-Z", "y-X", "y-Y",
                                            "y-Z", "z-X", "z-Y", "z-Z"};
constexpr std::string_view SECTION_CONSTANTS[3] = {"the torsion constant Jt",
                                                   "the moment of inertia Iy",
                                                   "the moment of inertia Iz"};
// The six unknowns at each end of a bar, in global axes.
constexpr std::string_view END_UNKNOWNS[6] = {
    "translation along X", "translation along Y", "translation along Z",
    "rotation about X",    "rotation about Y",    "rotation about Z"};

// The loads' words follow the six bar groups'.
constexpr int LOADS = REAL_GROUPS - 1;

// A group of no values (a count of 0 or less) still has its line.
void empty_line(LineText& out, std::string_view group, std::string_view count) {
  out << "the line of the " << group << ", which a model of " << count
      << " 0 or less still has";
}

void name_title(const void*, int, LineText& out) { out << "the title (line 1)"; }

void name_count(const void*, int item, LineText& out) {
  out << (item == 0 ? "the number of unknowns NEQ" : "the number of bars NBARS");
}

void name_bar_value(const void* context, int item, LineText& out) {
  const auto group = *static_cast<const BarGroup*>(context);
  const GroupWords& words = GROUP_WORDS[static_cast<int>(group)];
  if (item == NO_ITEM) return empty_line(out, words.all, "NBARS");
  if (group == BarGroup::ANGLE) {
    out << "angle " << (item % 9 + 1) << " (" << ANGLE_AXES[item % 9] << ") of bar "
        << (item / 9 + 1);
  } else if (group == BarGroup::SECT) {
    out << SECTION_CONSTANTS[item % 3] << " of bar " << (item / 3 + 1);
  } else {
    out << words.one << " of bar " << (item + 1);
  }
}

void name_index_number(const void* context, int item, LineText& out) {
  out << "index number " << (item + 1) << " (end " << (item / 6 + 1) << ", "
      << END_UNKNOWNS[item % 6] << ") of bar " << *static_cast<const int*>(context);
}

void name_load(const void*, int item, LineText& out) {
  const GroupWords& words = GROUP_WORDS[LOADS];
  if (item == NO_ITEM) return empty_line(out, words.all, "NEQ");
  out << words.one << " on unknown " << (item + 1);
}

void name_operator_answer(const void*, int item, LineText& out) {
  out << (item == 0 ? "the first number (I) of the operator's answer"
                    : "the second number (J) of the operator's answer");
}

constexpr BarGroup GROUPS[] = {BarGroup::EMOD,  BarGroup::AREA,  BarGroup::GMOD,
                               BarGroup::BLEN,  BarGroup::ANGLE, BarGroup::SECT};

}  // namespace

const GroupWords GROUP_WORDS[REAL_GROUPS] = {
    {"the modulus of elasticity E", "moduli of elasticity E", "moduli E"},
    {"the area A", "areas A", "areas A"},
    {"the shear modulus G", "shear moduli G", "shear moduli G"},
    {"the length L", "lengths L", "lengths"},
    {"", "angles", "angles"},
    {"", "section constants", "section constants"},
    {"the load", "loads", "loads"},
};
ItemNames title_names() { return {name_title, nullptr}; }
ItemNames count_names() { return {name_count, nullptr}; }
ItemNames bar_group_names(BarGroup group) {
  return {name_bar_value, &GROUPS[static_cast<int>(group)]};
}
ItemNames index_record_names(const int& bar) { return {name_index_number, &bar}; }
ItemNames load_names() { return {name_load, nullptr}; }
ItemNames operator_answer_names() { return {name_operator_answer, nullptr}; }

}  // namespace framecalc
