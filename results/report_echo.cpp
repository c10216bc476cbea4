//===- report_echo.cpp - The report's echo against a model file ----------===//
#include "report_echo.hpp"

#include "fields.hpp"
#include "line_text.hpp"
#include "report_layouts.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace results {

namespace {

using namespace framecalc::layouts;

// What a value prints as in the first data field of `layout` (the echo's
// layouts repeat one field), as the report's writer prints a float or an
// integer there.
using FieldText = std::array<char, 16>;

const textio::Item& data_field(textio::LayoutRef layout) {
  for (int k = 0; k < layout.count; ++k)
    if (textio::is_data(layout.items[k].kind) && layout.items[k].width <= 16) return layout.items[k];
  std::abort();  // a layout of the echo without a field this fits: a bug here
}

FieldText printed(textio::LayoutRef layout, float value) {
  const textio::Item& field = data_field(layout);
  FieldText text;
  text.fill(' ');
  if (field.kind == textio::ItemKind::exp_field)
    textio::write_e(text.data(), field.width, field.digits, value, textio::FLOAT_DIGITS);
  else
    textio::write_f(text.data(), field.width, field.digits, value, textio::FLOAT_DIGITS);
  return text;
}

FieldText printed_integer(textio::LayoutRef layout, int value) {
  const int width = data_field(layout).width;
  FieldText text;
  text.fill(' ');
  if (value == TOO_WIDE)
    std::fill_n(text.begin(), width, '*');
  else
    textio::write_i(text.data(), width, value);
  return text;
}

// "the area of bar 3", "angle 4 of bar 3": `what`, numbered within the bar
// when it has more than one.
std::string named(const char* what, int within, int bar) {
  textio::LineText out;
  out << what;
  if (within > 0) out << ' ' << within;
  out << " of bar " << bar;
  return std::string(out.view());
}

struct Group {
  const char* what;  // "the area", or "angle" numbered within the bar
  int per_bar;
  textio::LayoutRef layout;
  std::span<const float> echoed;
};

Group group_of(const Report& R, BarGroup group) {
  switch (group) {
    case BarGroup::EMOD: return {"the modulus of elasticity", 1, ECHO, R.EMOD};
    case BarGroup::AREA: return {"the area", 1, ECHO, R.AREA};
    case BarGroup::GMOD: return {"the shear modulus", 1, ECHO, R.GMOD};
    case BarGroup::BLEN: return {"the length", 1, ECHO, R.BLEN};
    case BarGroup::ANGLE: return {"angle", 9, ANGLE_ECHO, R.ANGLE};
    case BarGroup::SECT: break;
  }
  return {"section constant", 3, ANGLE_ECHO, R.SECT};
}

}  // namespace

std::string title_difference(const Report& R, std::span<const char, 80> title) {
  return std::equal(title.begin(), title.end(), R.TITLE.begin()) ? std::string() : "its title";
}

std::string count_difference(const Run& RUN, int NEQ, int NBARS) {
  if (NBARS != RUN.BARS.NBARS || printed_integer(COUNTS_LINE, NEQ) != printed_integer(COUNTS_LINE, RUN.REPORT.NEQ))
    return "its counts of unknowns and bars";
  if (NEQ != RUN.REPORT.NDISP) return "its number of unknowns";
  return {};
}

std::string group_difference(const Report& R, BarGroup group, std::span<const float> values) {
  const Group g = group_of(R, group);
  for (std::size_t k = 0; k < values.size() && k < g.echoed.size(); ++k) {
    if (printed(g.layout, values[k]) == printed(g.layout, g.echoed[k])) continue;
    const int bar = static_cast<int>(k) / g.per_bar + 1, within = static_cast<int>(k) % g.per_bar + 1;
    return named(g.what, g.per_bar > 1 ? within : 0, bar);
  }
  return {};
}

std::string index_difference(const Bars& BARS, int bar, std::span<const std::int16_t, 12> numbers) {
  for (int k = 0; k < 12; ++k)
    if (numbers[k] != BARS.INDEX[12 * static_cast<std::size_t>(bar - 1) + k])
      return named("index number", k + 1, bar);
  return {};
}

std::string load_difference(const Report& R, std::span<const float> loads) {
  for (std::size_t n = 0; n < loads.size() && n < static_cast<std::size_t>(R.NDISP); ++n)
    if (printed(ECHO, loads[n]) != printed(ECHO, R.LOAD[n])) {
      textio::LineText what;
      what << "the load on unknown " << static_cast<int>(n) + 1;
      return std::string(what.view());
    }
  return {};
}

}  // namespace results
