//===- text.cpp - User text made safe for every place it lands -----------===//
//
// Titles and names come from the user. Before they reach a file they are
// made valid UTF-8 without control characters (what XML does not allow
// even as a reference); then each place gets its own escapes: element
// text, attribute values, and JSON inside a <script> element, where
// "</script>" would otherwise end the element.
//
//===----------------------------------------------------------------------===//
#include "framereport.hpp"

#include "cp866.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace framereport {

namespace {

// The length of the well-formed UTF-8 sequence at s[i] of a character XML
// allows, or 0.
std::size_t character_at(std::string_view s, std::size_t i) {
  const textio::Utf8Char c = textio::utf8_char(s.substr(i));
  if (c.size <= 0) return 0;
  const char32_t cp = c.cp;
  const bool allowed = cp < 0x80 ? cp >= 0x20 || cp == '\t' || cp == '\n' || cp == '\r'
                                 : !(cp >= 0xD800 && cp <= 0xDFFF) && cp != 0xFFFE && cp != 0xFFFF;
  return allowed ? static_cast<std::size_t>(c.size) : 0;
}

std::string escaped(std::string_view text, bool attribute) {
  std::string out;
  for (char c : clean_text(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      case '\'': out += attribute ? "&#39;" : "'"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string clean_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = character_at(text, i);
    if (n == 0) {
      out += '?';
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string html_text(std::string_view text) { return escaped(text, false); }
std::string html_attribute(std::string_view text) { return escaped(text, true); }

std::string script_json(const Json& document) {
  const std::string json = document.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::string out;
  out.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '>') {
      out += "\\u003e";
    } else if (c == '&') {
      out += "\\u0026";
    } else if (c == '\xE2' && i + 2 < json.size() && json[i + 1] == '\x80' &&
               (json[i + 2] == '\xA8' || json[i + 2] == '\xA9')) {
      out += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

double rounded(double value, int digits) {
  if (!std::isfinite(value) || value == 0.0) return value == 0.0 ? 0.0 : value;
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
  return std::strtod(text, nullptr);
}

}  // namespace framereport
