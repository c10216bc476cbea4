//===- title.cpp - Text in code page 866 ---------------------------------===//
#include "framemodel.hpp"

#include "cp866.hpp"

namespace framemodel {

std::string to_cp866(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const textio::Utf8Char c = textio::utf8_char(utf8.substr(i));
    if (c.size <= 0) {
      // A byte that does not begin a whole character is passed over alone.
      out += '?';
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(c.size);
    const int byte = textio::cp866_of(c.cp);
    out += c.cp < 0x20 || c.cp == 0x7F ? ' ' : byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

std::string title_line(std::string_view utf8, bool& cut) {
  constexpr std::size_t COLUMNS = 80;
  std::string line = to_cp866(utf8);
  cut = line.size() > COLUMNS;
  if (cut) line.resize(COLUMNS);
  return line;
}

}  // namespace framemodel
