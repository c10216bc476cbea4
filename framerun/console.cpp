//===- console.cpp - What a program's console says that is worth showing -===//
//
// framecalc's console is its prompt, the operator's answer echoed, and the
// stop line; anything else (a warning, a run-time error with the lines that
// name its place, the line after the stop line) is news, and is shown. The
// programs of the text library speak code page 866, the newer ones UTF-8:
// a console that is not valid UTF-8 is taken as CP866.
//
//===----------------------------------------------------------------------===//
#include "framerun.hpp"

#include "cp866.hpp"
#include "cp866_text.hpp"

namespace framerun {
namespace {

bool valid_utf8(std::string_view s) {
  for (int size = 0; !s.empty(); s.remove_prefix(static_cast<std::size_t>(size)))
    if ((size = textio::utf8_char(s).size) <= 0) return false;
  return true;
}

}  // namespace

std::vector<std::string> console_lines(std::string_view console) {
  const bool utf8 = valid_utf8(console);
  std::vector<std::string> lines;
  bool after_prompt = false;
  while (!console.empty()) {
    const std::size_t end = console.find('\n');
    std::string_view line = console.substr(0, end);
    console = end == std::string_view::npos ? std::string_view() : console.substr(end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    const bool echo = after_prompt;
    after_prompt = line == "VVEDITE i and j fo [K]-?";
    if (line.empty() || after_prompt || echo || line == "Stop - Program terminated.") continue;
    lines.push_back(utf8 ? std::string(line) : textio::utf8_from_cp866(line));
  }
  return lines;
}

}  // namespace framerun
