//===- data_check.cpp - Values and index records that make no frame ------===//
//
// What cannot be meant: a bar that reaches a free unknown with a modulus,
// area or length of 0 or less, or a shear modulus, torsion constant or
// second moment below 0. A constant of 0 is a truss's or a plane frame's
// way to leave out what its restraints hold (the twist, the bending out of
// the plane, every bending of a pin-jointed bar); where it leaves a motion
// free after all, the mechanism check names the bar. Index numbers outside
// 0..NEQ; index records that make no bar: all twelve numbers 0, one unknown
// given to two different components of the bar, or both ends given the same
// six. The same unknown for the same component at both ends is a constraint
// users make on purpose (a rigid floor) and passes. A bar of all 0 carries
// nothing, unless MODEL.JSON gives it member loads: framemodel clamps such a
// bar between two supports on purpose, and they carry its loads straight
// away (MODEL.JSON's held loads), which a note says.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <algorithm>

namespace framecheck {

namespace {

struct Value {
  Group group;
  int offset;         // within the bar's part of the group
  const char* name;   // "area A"
  const char* unit;
  bool zero_allowed;  // G, Jt, Iy and Iz
};
constexpr Value VALUES[] = {
    {Group::EMOD, 0, "modulus of elasticity E", "kgf/cm²", false},
    {Group::AREA, 0, "area A", "cm²", false},
    {Group::GMOD, 0, "shear modulus G", "kgf/cm²", true},
    {Group::BLEN, 0, "length L", "cm", false},
    {Group::SECT, 0, "torsion constant Jt", "cm⁴", true},
    {Group::SECT, 1, "moment of inertia Iy", "cm⁴", true},
    {Group::SECT, 2, "moment of inertia Iz", "cm⁴", true},
};

float value_of(const ModelData& m, const Value& v, int bar) {
  const std::size_t b = static_cast<std::size_t>(bar - 1);
  switch (v.group) {
    case Group::EMOD: return m.EMOD[b];
    case Group::AREA: return m.AREA[b];
    case Group::GMOD: return m.GMOD[b];
    case Group::BLEN: return m.BLEN[b];
    default: return m.SECT[3 * b + static_cast<std::size_t>(v.offset)];
  }
}

// Index numbers outside 0..NEQ: framecalc refuses the run, and the arrays
// cannot be addressed with them.
bool check_index_numbers(const ModelData& m, Findings& f) {
  Listing out(f.warnings, "data", "more index numbers outside 0..NEQ");
  bool ok = true;
  for (int bar = 1; bar <= bars(m); ++bar)
    for (int k = 1; k <= 12; ++k) {
      const int n = index_number(m, bar, k);
      if (n >= 0 && n <= unknowns(m)) continue;
      ok = false;
      const int line = m.index_lines[static_cast<std::size_t>(bar - 1)];
      out.add({"data",
               "check " + line_words(line) + ": bar " + std::to_string(bar) + "'s index number " +
                   std::to_string(k) + " is " + std::to_string(n) + ", outside 0.." +
                   std::to_string(unknowns(m)) + "; framecalc refuses the run, and nothing is analysed",
               bar, 0, MODEL_FILE, line});
    }
  return ok;
}

// Records that make no bar.
void check_index_records(const ModelData& m, Findings& f) {
  Listing out(f.warnings, "data", "more index records that make no bar");
  Listing held(f.notes, "held", "more bars held at both ends with member loads");
  for (int bar = 1; bar <= bars(m); ++bar) {
    const int line = m.index_lines[static_cast<std::size_t>(bar - 1)];
    const std::string head = "check " + line_words(line) + ": bar " + std::to_string(bar) + "'s index record ";
    if (!reaches_an_unknown(m, bar)) {
      const std::vector<int>& loaded = f.member_loads.loaded_bars;
      if (std::find(loaded.begin(), loaded.end(), bar) != loaded.end())
        held.add({"held", head + "is all 0: the bar is held at both ends in every direction, and its member "
                                 "loads of load case \"" + f.member_loads.load_case + "\" (" + f.member_loads.file +
                                 ") go straight to the supports: framecalc's report shows none of them" +
                                 (f.member_loads.state == "included" ? ", and the reactions here include them" : ""),
                  bar, 0, MODEL_FILE, line});
      else
        out.add({"data", head + "is all 0: the bar is held at both ends in every direction and carries "
                                "nothing (framecalc warns of it on the console); give its free "
                                "components their unknowns, or leave the bar out",
                 bar, 0, MODEL_FILE, line});
      continue;
    }
    bool same_ends = true;
    for (int c = 1; c <= 6; ++c) same_ends = same_ends && index_number(m, bar, c) == index_number(m, bar, c + 6);
    if (same_ends) {
      out.add({"data", head + "gives both ends the same six unknowns: they move together and the bar "
                              "never deforms; its second end needs the unknowns of the node it reaches",
               bar, 0, MODEL_FILE, line});
      continue;
    }
    for (int k = 1; k <= 12; ++k) {
      const int n = index_number(m, bar, k);
      int twin = 0;
      for (int j = k + 1; j <= 12 && twin == 0; ++j)
        if (index_number(m, bar, j) == n && n != 0 && (j - 1) % 6 != (k - 1) % 6) twin = j;
      if (twin == 0) continue;
      const Place a{bar, k <= 6 ? 1 : 2, (k - 1) % 6 + 1}, b{bar, twin <= 6 ? 1 : 2, (twin - 1) % 6 + 1};
      out.add({"data",
               head + "gives unknown " + std::to_string(n) + " to two components, end " + std::to_string(a.end) +
                   " " + component_words(a.component) + " and end " + std::to_string(b.end) + " " +
                   component_words(b.component) + ": one of them needs a number of its own",
               bar, n, MODEL_FILE, line});
      break;
    }
  }
}

}  // namespace

bool check_data(const ModelData& m, Findings& f) {
  if (unknowns(m) == 0) {
    f.warnings.push_back({"data",
                          "check " + line_words(m.counts_line) + ": the model has no unknowns (NEQ = " +
                              std::to_string(m.NEQ) +
                              "): there is nothing to analyse, and framecalc ends without a result",
                          0, 0, MODEL_FILE, m.counts_line});
    return false;
  }
  const bool numbers_ok = check_index_numbers(m, f);
  bool values_ok = true;
  {
    Listing out(f.warnings, "data", "more values that make no bar");
    for (int bar = 1; bar <= bars(m); ++bar) {
      if (!reaches_an_unknown(m, bar)) continue;
      for (const Value& v : VALUES) {
        const float x = value_of(m, v, bar);
        if (x > 0 || (v.zero_allowed && x == 0)) continue;
        values_ok = false;
        const int line = value_line(m, v.group, (v.group == Group::SECT ? 3 : 1) * (bar - 1) + v.offset);
        out.add({"data",
                 "check " + line_words(line) + ": bar " + std::to_string(bar) + "'s " + std::string(v.name) + " is " + number_text(x) + " " + v.unit + "; a bar that reaches a free unknown needs it " +
                     (v.zero_allowed ? "0 or more" : "above 0") + ", and the model is not analysed",
                 bar, 0, MODEL_FILE, line});
      }
    }
  }
  if (numbers_ok) check_index_records(m, f);
  if (!numbers_ok) f.not_analysed = "index numbers outside 0..NEQ";
  else if (!values_ok) f.not_analysed = "bars that make no frame";
  return numbers_ok && values_ok;
}

}  // namespace framecheck
