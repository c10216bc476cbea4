//===- typing_check.cpp - Typing habits that shift data silently ---------===//
//
// A decimal comma reads as two values: "78,1 53,8 78,1" gives six areas,
// 78, 1, 53, 8, 78 and 1, and every later value of the group moves. It shows
// as two digit groups joined by a comma, with no blank, point or exponent,
// on a line whose values are otherwise separated by blanks; commas used as
// separators ("0,0,1", "2.4e5,2.4e5") are left alone. A line of one such
// value ("35,8") says nothing by itself: it is a decimal comma when its
// group's lines hold more values than the group reads, since the reader
// drops the rest of a line after a group's last value. The index matrix is
// looked at too: numbers outside 0..NEQ, and unknowns no bar uses.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <cctype>

namespace framecheck {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// [sign] digits "," digits, and nothing else.
bool decimal_comma(const std::string& token) {
  std::size_t i = (token[0] == '+' || token[0] == '-') ? 1 : 0;
  const std::size_t start = i;
  while (i < token.size() && is_digit(token[i])) ++i;
  if (i == start || i == token.size() || token[i] != ',') return false;
  const std::size_t after = ++i;
  while (i < token.size() && is_digit(token[i])) ++i;
  return i > after && i == token.size();
}

std::vector<std::string> blank_separated(const std::string& line) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

// 1, or r for a repeat "r*c" or "r*" (r plain digits).
long long repeat_count(const std::string& token) {
  const std::size_t star = token.find('*');
  if (star == std::string::npos || star == 0 || star > 9) return 1;
  long long r = 0;
  for (std::size_t i = 0; i < star; ++i) {
    if (!is_digit(token[i])) return 1;
    r = 10 * r + (token[i] - '0');
  }
  return r;
}

// The values typed on a group's lines, split at blanks and commas as the
// reader splits them, up to a slash.
long long typed_values(const ModelData& model, const GroupLines& group) {
  long long n = 0;
  for (int line = group.first; line <= group.last; ++line) {
    if (line > static_cast<int>(model.lines.size())) break;
    const std::string& text = model.lines[line - 1];
    std::size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '/') return n;
      if (is_blank(text[i]) || text[i] == ',') {
        ++i;
        continue;
      }
      const std::size_t start = i;
      while (i < text.size() && !is_blank(text[i]) && text[i] != ',' && text[i] != '/') ++i;
      n += repeat_count(text.substr(start, i - start));
    }
  }
  return n;
}

}  // namespace

bool check_index_numbers(const ModelData& model, Findings& f) {
  int bad = 0;
  for (int bar = 1; bar <= bars(model); ++bar)
    for (int k = 1; k <= 12; ++k) {
      const int n = index_number(model, bar, k);
      if (n >= 0 && n <= unknowns(model)) continue;
      if (++bad > 10) continue;
      f.warnings.push_back({"input", "bar " + std::to_string(bar) + ", degree of freedom " +
                                         std::to_string(k) + " carries the number " +
                                         std::to_string(n) + ", outside 0.." +
                                         std::to_string(unknowns(model)) +
                                         ": framecalc refuses the run, and it is not analysed"});
    }
  if (bad > 10)
    f.warnings.push_back({"input", std::to_string(bad - 10) + " more numbers outside 0.." +
                                       std::to_string(unknowns(model))});
  return bad == 0;
}

void check_typing(const ModelData& model, const std::vector<Place>& places, Findings& f) {
  for (const GroupLines& group : model.real_lines) {
    const long long unread = typed_values(model, group) - group.values;
    for (int line = group.first; line <= group.last; ++line) {
      if (line > static_cast<int>(model.lines.size())) break;
      const std::vector<std::string> tokens = blank_separated(model.lines[line - 1]);
      if (tokens.size() == 1 && unread > 0 && decimal_comma(tokens[0])) {
        ++f.decimal_commas;
        f.warnings.push_back({"input", "line " + std::to_string(line) + " of KARKp0.DAT (" +
                                           group.group + "): " + tokens[0] +
                                           " looks like a decimal comma: it is split into two "
                                           "values, and " + std::to_string(unread) +
                                           (unread == 1 ? " value" : " values") + " typed for the " +
                                           group.group + (unread == 1 ? " is" : " are") +
                                           " never read"});
        continue;
      }
      if (tokens.size() < 2) continue;
      std::string joined;
      int count = 0;
      for (const std::string& t : tokens)
        if (decimal_comma(t)) joined += (count++ ? " " : "") + t;
      if (count == 0) continue;
      ++f.decimal_commas;
      f.warnings.push_back({"input", "line " + std::to_string(line) + " of KARKp0.DAT (" +
                                         group.group + "): " + joined +
                                         (count == 1 ? " looks like a decimal comma; it is"
                                                     : " look like decimal commas; each is") +
                                         " read as two values"});
    }
  }

  std::vector<int> unused;
  for (int n = 1; n <= unknowns(model); ++n)
    if (places[static_cast<std::size_t>(n - 1)].bar == 0) unused.push_back(n);
  f.unused_unknowns = static_cast<int>(unused.size());
  if (!unused.empty())
    f.warnings.push_back(
        {"input", std::string(unused.size() == 1 ? "unknown " : "unknowns ") + number_list(unused) +
                      " of 1.." + std::to_string(unknowns(model)) + " " +
                      (unused.size() == 1 ? "is" : "are") +
                      " used by no bar: nothing resists " + (unused.size() == 1 ? "it" : "them") +
                      " and the matrix is singular (held at 0 here)"});
}

}  // namespace framecheck
