//===- console_line.cpp - User text made safe for one line of console ----===//
#include "console_line.hpp"

#include "cp866.hpp"

namespace textio {

std::string console_line(std::string_view text, std::size_t max_bytes) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = utf8_char(text.substr(i));
    const bool whole = c.size > 0 && !(c.cp >= 0xD800 && c.cp <= 0xDFFF);
    // A malformed byte or surrogate advances by one byte, so each of its bytes is judged anew.
    const std::size_t n = whole ? static_cast<std::size_t>(c.size) : 1;
    std::string_view shown = text.substr(i, n);
    if (!whole || c.cp < 0x20 || (c.cp >= 0x7F && c.cp <= 0x9F))
      shown = c.cp == '\n' && whole ? "\\n" : c.cp == '\r' && whole ? "\\r" : c.cp == '\t' && whole ? "\\t" : "?";
    // Checked before appending, so no character or escape is split. The dots come on top of
    // max_bytes: with 5, "abcd" and a newline give "abcd...".
    if (out.size() + shown.size() > max_bytes) return out + "...";
    out += shown;
    i += n;
  }
  return out;
}

}  // namespace textio
