//===- refusal.cpp - The one line that says why a model is refused -------===//
#include "refusal.hpp"

#include "console_line.hpp"

#include <charconv>

namespace framemodel {

void refuse(std::string_view text) {
  // One line whatever the model holds.
  throw Refused{"framemodel: " + textio::console_line(text)};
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
