//===- typing_scan.cpp - The lines of the model's reals, as typed --------===//
//
// framecalc's reader gives the values; how they were typed is in the lines
// themselves: a decimal comma ("53,8") reads as two values, and what shows it
// is how many values its group's lines hold against how many the group
// reads. So after the reading, the lines of each read of reals are looked at
// again, character by character through the text library's bounded input
// (no line is kept), split into values the way the free-form reader splits
// them: blanks and line ends separate, one comma separates, a comma where a
// value should be is an empty value, r*v and r* are r values, a slash ends
// the read. Each line's count also gives the line a value stands on.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include "input.hpp"

#include "textio.hpp"

#include <algorithm>
#include <cstdlib>

namespace framecheck {

namespace {

constexpr int MODEL_UNIT = package::MODEL_FILE.unit;
constexpr std::size_t WORD_KEPT = 40;  // a longer word is no number anyone typed by hand

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// [sign] digits "," digits [exponent], and nothing else: "53,8", "2,1E6";
// not where both halves read as the same value ("2100000,2100000" is two
// equal values with a separator).
bool decimal_comma(const std::string& w) {
  std::size_t i = (!w.empty() && (w[0] == '+' || w[0] == '-')) ? 1 : 0;
  const std::size_t start = i;
  while (i < w.size() && is_digit(w[i])) ++i;
  if (i == start || i == w.size() || w[i] != ',') return false;
  const std::size_t after = ++i;
  while (i < w.size() && is_digit(w[i])) ++i;
  if (i == after) return false;
  if (i < w.size() && (w[i] == 'E' || w[i] == 'e' || w[i] == 'D' || w[i] == 'd')) {
    ++i;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < w.size() && is_digit(w[i])) ++i;
    if (i == digits) return false;
  }
  if (i != w.size()) return false;
  std::string second = w.substr(w.find(',') + 1);
  std::replace(second.begin(), second.end(), 'D', 'E');
  std::replace(second.begin(), second.end(), 'd', 'E');
  return std::strtof(w.c_str(), nullptr) != std::strtof(second.c_str(), nullptr);
}

// How many values a value's text stands for: r for "r*v" and "r*" (r plain
// digits), else 1.
long long values_of(const std::string& v) {
  const std::size_t star = v.find('*');
  if (star == std::string::npos || star == 0 || star > 9) return 1;
  long long r = 0;
  for (std::size_t i = 0; i < star; ++i) {
    if (!is_digit(v[i])) return 1;
    r = 10 * r + (v[i] - '0');
  }
  return r;
}

struct Scanner {
  explicit Scanner(GroupText& text) : t(text) {}
  GroupText& t;
  bool after_comma = true;  // a comma here is an empty value
  bool ended = false;       // a slash ended the read
  bool in_value = false;
  std::string value, word;
  bool long_word = false;
  int words = 0;
  int line = 0;

  void end_value() {
    if (!in_value) return;
    t.typed += values_of(value);
    value.clear();
    in_value = false;
  }
  void end_word() {
    end_value();
    if (word.empty() && !long_word) return;
    ++words;
    if (!long_word && decimal_comma(word)) note_comma();
    word.clear();
    long_word = false;
  }
  void note_comma() {
    auto& lines = t.decimal_commas;
    if (lines.empty() || lines.back().line != line) lines.push_back({line, 0, {}});
    auto& here = lines.back();
    ++here.words;
    if (lines.size() <= static_cast<std::size_t>(SHOWN_LINES) && here.shown.size() < static_cast<std::size_t>(SHOWN_WORDS))
      here.shown.push_back(word);
  }
  void keep(char c) {
    if (word.size() < WORD_KEPT) word += c;
    else long_word = true;
  }

  // One line of the read, up to its line end.
  void scan_line() {
    const long long before = t.typed;
    for (;;) {
      const int ch = textio::next_char(MODEL_UNIT);
      if (ch == textio::END_OF_LINE || ch == textio::END_OF_FILE) break;
      if (ended) continue;
      const char c = static_cast<char>(ch);
      if (c == ' ' || c == '\t' || c == '\r') {
        end_word();
      } else if (c == ',') {
        if (in_value) {
          end_value();
          after_comma = true;
        } else if (after_comma) {
          ++t.typed;  // an empty value
        } else {
          after_comma = true;
        }
        keep(c);
      } else if (c == '/') {
        end_word();
        ended = true;
      } else {
        in_value = true;
        after_comma = false;
        if (value.size() < WORD_KEPT) value += c;
        keep(c);
      }
    }
    end_word();
    if (t.typed > before && before < t.needed) t.counted.push_back({line, t.typed});
  }
};

}  // namespace

void scan_model_text(ModelData& m) {
  textio::open_unit(MODEL_UNIT, MODEL_FILE, textio::Access::read);
  for (GroupText& t : m.text) {
    if (t.first == 0) continue;
    while (textio::line_number(MODEL_UNIT) < t.first &&
           textio::peek_char(MODEL_UNIT) != textio::END_OF_FILE)
      textio::skip_line(MODEL_UNIT);
    Scanner s(t);
    int lines_with_words = 0;
    for (int line = t.first; line <= t.last; ++line) {
      if (textio::peek_char(MODEL_UNIT) == textio::END_OF_FILE) break;
      s.line = line;
      const int before = s.words;
      s.scan_line();
      lines_with_words += s.words > before;
    }
    t.one_word = s.words == 1 && lines_with_words == 1;
  }
}

int value_line(const ModelData& m, Group g, long long k) {
  const GroupText& t = m.text[static_cast<std::size_t>(g)];
  // The first line whose count so far passes k.
  const auto at = std::upper_bound(t.counted.begin(), t.counted.end(), k,
                                   [](long long value, const std::array<long long, 2>& c) { return value < c[1]; });
  return at == t.counted.end() ? t.last : static_cast<int>((*at)[0]);
}

int bar_line(const ModelData& m, Group g, int bar) {
  const int per = g == Group::ANGLE ? 9 : g == Group::SECT ? 3 : 1;
  return value_line(m, g, static_cast<long long>(per) * (bar - 1));
}

}  // namespace framecheck
