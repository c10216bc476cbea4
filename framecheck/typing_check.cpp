//===- typing_check.cpp - Typing habits that shift data silently ---------===//
//
// A decimal comma reads as two values: "78,1 53,8 78,1" gives six areas,
// 78, 1, 53, 8, 78 and 1, and every later value of the group moves. Commas
// are also ordinary separators ("1800 ,1800, 1800,1800"), so a word of the
// form digits,digits is a slip only where the reading proves it: its group's
// lines hold more values than the group reads (the reader drops the rest of
// a line after a group's last value, so a comma that split a value leaves a
// value unread at the group's end), or it is all its group holds and fills
// two items of a group of one value per bar (a two-bar model's "53,8").
// Index numbers are integers: a comma there is a separator.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

namespace framecheck {

void check_typing(const ModelData& model, const std::vector<Place>& places, Findings& f) {
  Listing commas(f.warnings, "input", "more lines with a decimal comma");
  for (int g = 0; g < GROUPS; ++g) {
    const GroupText& t = model.text[static_cast<std::size_t>(g)];
    const std::string group(framecalc::GROUP_WORDS[g].all);
    if (t.decimal_commas.empty()) continue;
    const long long unread = t.typed - t.needed;
    const bool one_per_bar = g <= static_cast<int>(Group::BLEN);
    const bool alone = one_per_bar && t.needed == 2 && t.typed == 2 && t.one_word;
    if (unread <= 0 && !alone) continue;
    // One finding per line, naming its words.
    for (std::size_t k = 0; k < t.decimal_commas.size();) {
      const int line = t.decimal_commas[k].line;
      std::string words;
      int count = 0;
      for (; k < t.decimal_commas.size() && t.decimal_commas[k].line == line; ++k, ++count)
        words += (count ? " " : "") + t.decimal_commas[k].text;
      ++f.decimal_commas;
      std::string text = "check " + line_words(line) + " (" + group + "): " + words +
                         (count == 1 ? " looks like a decimal comma; it is" : " look like decimal commas; each is") +
                         " read as two values";
      if (alone)
        text += ", which fill both bars' values; type a decimal point";
      else
        text += ", and " + count_text(unread, "value", "values") + " typed for the " + group +
                (unread == 1 ? " is" : " are") + " never read; type a decimal point";
      commas.add({"input", text, 0, 0, MODEL_FILE, line});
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
