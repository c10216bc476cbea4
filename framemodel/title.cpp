//===- title.cpp - Text in code page 866 ---------------------------------===//
#include "framemodel.hpp"

#include "cp866.hpp"

namespace framemodel {
namespace {

// The code point of the UTF-8 character at s[i], advancing i; -1 for a byte
// that does not begin a well-formed character (which is passed over alone).
long next_code_point(std::string_view s, std::size_t& i) {
  const unsigned b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  const int extra = b0 >= 0xF0 && b0 <= 0xF4 ? 3 : b0 >= 0xE0 && b0 <= 0xEF ? 2 : b0 >= 0xC2 && b0 <= 0xDF ? 1 : -1;
  if (extra < 0 || s.size() - i <= static_cast<std::size_t>(extra)) {
    ++i;
    return -1;
  }
  long cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

char cp866_of(long cp) {
  if (cp < 0) return '?';
  if (cp < 0x20 || cp == 0x7F) return ' ';
  if (cp < 0x80) return static_cast<char>(cp);
  for (unsigned k = 0; k < textio::CP866_HIGH.size(); ++k)
    if (static_cast<long>(textio::CP866_HIGH[k]) == cp) return static_cast<char>(0x80 + k);
  return '?';
}

}  // namespace

std::string to_cp866(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) out += cp866_of(next_code_point(utf8, i));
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
