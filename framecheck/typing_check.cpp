//===- typing_check.cpp - Typing habits that shift data silently ---------===//
//
// A decimal comma reads as two values: "78,1 53,8 78,1" gives six areas,
// 78, 1, 53, 8, 78 and 1, and every later value of the group moves. Commas
// are also ordinary separators ("1800 ,1800, 1800,1800"), so a word of the
// form digits,digits is a slip only where the reading proves it:
//   - its group's lines hold more values than the group reads (the reader
//     drops the rest of a line after a group's last value, so a comma that
//     split a value leaves a value unread at the group's end);
//   - the group reads exactly what it needs, but the next group, with no such
//     word of its own, has a value too many: the group's last value was read
//     as the next one's first ("78.1" / "53,8" / "78.1" one per line);
//   - it is all its group holds and fills two items of a group of one value
//     per bar (a two-bar model's "53,8").
// Of a group's lines, those are flagged whose words account for the values
// too many (no more words than that): a line of three separators beside a
// line with one decimal comma, one value too many, is the separators' line.
// Index numbers are integers: a comma there is a separator.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

namespace framecheck {

namespace {

std::string group_words(int g) { return std::string(framecalc::GROUP_WORDS[g].all); }

// "53,8 1,2 1,5 … and 4194290 more"
std::string words_text(const GroupText::CommaLine& c) {
  std::string s;
  for (const std::string& w : c.shown) s += (s.empty() ? "" : " ") + w;
  const long long rest = c.words - static_cast<long long>(c.shown.size());
  if (rest > 0) s += (s.empty() ? std::to_string(rest) + " words of the form digits,digits"
                                : " … and " + std::to_string(rest) + " more");
  return s;
}

// How many values the commas of group g put too many, by what the reading
// shows; 0 where it shows nothing.
long long values_too_many(const ModelData& model, int g, bool& pushed) {
  const GroupText& t = model.text[static_cast<std::size_t>(g)];
  pushed = false;
  if (t.typed > t.needed) return t.typed - t.needed;
  // The next group of the bar values, read right after this one.
  if (g + 1 > static_cast<int>(Group::SECT)) return 0;
  const GroupText& next = model.text[static_cast<std::size_t>(g + 1)];
  if (next.first == 0 || !next.decimal_commas.empty() || next.typed <= next.needed) return 0;
  pushed = true;
  return next.typed - next.needed;
}

}  // namespace

void check_typing(const ModelData& model, const std::vector<Place>& places, Findings& f) {
  Listing commas(f.warnings, "input", "more lines with a decimal comma");
  for (int g = 0; g < GROUPS; ++g) {
    const GroupText& t = model.text[static_cast<std::size_t>(g)];
    if (t.decimal_commas.empty()) continue;
    const std::string group = group_words(g);
    bool pushed = false;
    const long long extra = values_too_many(model, g, pushed);
    const bool one_per_bar = g <= static_cast<int>(Group::BLEN);
    const bool alone = one_per_bar && t.needed == 2 && t.typed == 2 && t.one_word;
    if (extra <= 0 && !alone) continue;
    // The lines whose words can account for the values too many; where none
    // can alone, every line.
    bool some_fit = alone;
    for (const GroupText::CommaLine& c : t.decimal_commas) some_fit = some_fit || c.words <= extra;
    for (const GroupText::CommaLine& c : t.decimal_commas) {
      if (some_fit && !alone && c.words > extra) continue;
      ++f.decimal_commas;
      std::string text = "check " + line_words(c.line) + " (" + group + "): " + words_text(c) +
                         (c.words == 1 ? " looks like a decimal comma; it is" : " look like decimal commas; each is") +
                         " read as two values";
      if (alone)
        text += ", which fill both bars' values";
      else if (pushed)
        text += ", and the last of the " + group + " is read as the first of the " + group_words(g + 1) +
                ", whose lines then hold " + count_text(extra, "value", "values") + " that " +
                (extra == 1 ? "is" : "are") + " never read";
      else
        text += ", and " + count_text(extra, "value", "values") + " typed for the " + group +
                (extra == 1 ? " is" : " are") + " never read";
      commas.add({"input", text + "; type a decimal point", 0, 0, MODEL_FILE, c.line});
    }
  }

  std::vector<int> unused;
  for (int n = 1; n <= unknowns(model); ++n)
    if (places[static_cast<std::size_t>(n - 1)].bar == 0) unused.push_back(n);
  f.unused_unknowns = static_cast<int>(unused.size());
  if (!unused.empty())
    f.warnings.push_back(
        {"input",
         std::string(unused.size() == 1 ? "unknown " : "unknowns ") + number_list(unused) + " of 1.." +
             std::to_string(unknowns(model)) + " " + (unused.size() == 1 ? "is" : "are") +
             " used by no bar: nothing resists " + (unused.size() == 1 ? "it" : "them") +
             " and framecalc's matrix is singular (held at 0 here); lower NEQ on " +
             line_words(model.counts_line) + " or give the numbers to the bars they belong to",
         0, unused.size() == 1 ? unused[0] : 0, MODEL_FILE, model.counts_line});
}

}  // namespace framecheck
