//===- package_files.cpp - The bytes of KARKp0.DAT, COS.DAT, ANSWER.TXT --===//
//
// Free-form groups as docs/model-file.md gives them, each starting on a new
// record; reals with nine significant digits (enough to give back every
// float), records of at most 79 columns ending in CR LF. A bar's angles,
// section constants and index numbers each start a record of their own, so
// that the file reads bar by bar.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"

#include <charconv>
#include <cstdio>

namespace framemodel {
namespace {

constexpr std::size_t COLUMNS = 79;
constexpr const char* END = "\r\n";

// Values separated by blanks, broken into records of at most COLUMNS.
void put_reals(std::string& out, std::span<const double> values) {
  std::string record;
  for (double v : values) {
    const std::string text = nine_digits(v);
    if (!record.empty() && record.size() + 1 + text.size() > COLUMNS) {
      out += record + END;
      record.clear();
    }
    record += (record.empty() ? "" : " ") + text;
  }
  out += record + END;
}

}  // namespace

std::string nine_digits(double value) {
  if (value == 0) return "0";  // and -0 without its sign
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9).ptr;
  return std::string(text, end);
}

double as_written(double value) {
  const std::string text = nine_digits(value);
  double back = 0;
  std::from_chars(text.data(), text.data() + text.size(), back);
  return back;
}

std::string karkp0_text(std::string_view title, int neq, const std::vector<BarRecord>& bars,
                        const std::vector<double>& loads) {
  std::string out(title);
  out += END;
  out += std::to_string(neq) + " " + std::to_string(bars.size()) + END;
  std::vector<double> group(bars.size());
  for (double BarRecord::*field : {&BarRecord::E, &BarRecord::A, &BarRecord::G, &BarRecord::L}) {
    for (std::size_t i = 0; i < bars.size(); ++i) group[i] = bars[i].*field;
    put_reals(out, group);
  }
  for (const BarRecord& b : bars) put_reals(out, b.angles);
  for (const BarRecord& b : bars) put_reals(out, std::array<double, 3>{b.Jt, b.Iy, b.Iz});
  for (const BarRecord& b : bars) {
    char field[16];
    for (int k = 0; k < 12; ++k) {
      std::snprintf(field, sizeof field, k == 0 ? "%4d" : "%5d", b.index[k]);
      out += field;
    }
    out += END;
  }
  put_reals(out, loads);
  return out;
}

std::string cos_text(const std::vector<BarRecord>& bars) {
  std::string out = std::to_string(bars.size()) + END;
  for (const BarRecord& b : bars) put_reals(out, b.cos_coordinates);
  return out;
}

std::string answer_text(std::array<int, 2> answer) {
  return std::to_string(answer[0]) + " " + std::to_string(answer[1]) + END;
}

}  // namespace framemodel
