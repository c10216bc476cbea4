//===- cp866_text.cpp - Code page 866 text shown in UTF-8 ----------------===//
#include "cp866_text.hpp"

#include "cp866.hpp"

namespace textio {

std::string utf8_from_cp866(std::string_view bytes) {
  std::string s;
  s.reserve(bytes.size());
  for (char ch : bytes) {
    const unsigned char b = static_cast<unsigned char>(ch);
    const char32_t cp = b < 0x80 ? b : CP866_HIGH[b - 0x80];
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return s;
}

}  // namespace textio
