//===- read_lines.cpp - Where the groups of the model began --------------===//
//
// A read that fails names the value it failed at, which is often only the
// consequence: a bar count one short makes the index matrix start on the
// section constants. So the message names where each group began as well,
// and a count that does not match the file shows.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"

#include <string_view>

namespace framecalc {

void name_groups_read(const Model& model, textio::LineText& out) {
  const ReadLines& lines = model.LINES;
  if (lines.counts == 0 || lines.groups[0] == 0) return;  // the counts are not read yet
  out << "groups as read: counts on line " << lines.counts << " (NEQ " << model.NEQ << ", NBARS "
      << model.NBARS << ")";
  const char* separator = "; ";
  auto group = [&](std::string_view name, int line) {
    if (line == 0) return;
    out << separator << name << " from line " << line;
    separator = ", ";
  };
  for (std::size_t g = 0; g < 6; ++g) group(GROUP_WORDS[g].brief, lines.groups[g]);
  if (model.NBARS > 0) group("index matrix", lines.index);
  group(GROUP_WORDS[REAL_GROUPS - 1].brief, lines.loads);
}

}  // namespace framecalc
