//===- refusal.cpp - The one line that says why a model is refused -------===//
#include "refusal.hpp"

#include <charconv>

namespace framemodel {

namespace {

// A refusal is one line whatever the model holds: its line ends, tabs and
// other control bytes are shown as escapes, and a long quote is cut (at a
// character's start, so the UTF-8 stays whole).
constexpr std::size_t MAX_LINE = 400;

std::string one_line(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (out.size() >= MAX_LINE && (static_cast<unsigned char>(c) & 0xC0) != 0x80) return out + "...";
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    }
  }
  return out;
}

}  // namespace

void refuse(std::string_view text) {
  throw Refused{"framemodel: " + one_line(text)};
}

void refuse_at(const std::string& file, Place at, std::string_view expected, std::string_view found) {
  std::string where = file;
  if (at.line > 0) where += ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
  refuse(where + ": expected " + std::string(expected) + ", found " + std::string(found));
}

std::string in_quotes(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

std::string shown(double value, int digits) {
  char text[32];
  const auto end = digits > 0 ? std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr
                              : std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace framemodel
