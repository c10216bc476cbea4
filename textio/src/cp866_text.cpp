//===- cp866_text.cpp - Code page 866 text shown in UTF-8 ----------------===//
#include "cp866_text.hpp"

#include "cp866.hpp"

namespace textio {

std::string utf8_from_cp866(std::string_view bytes) {
  std::string s;
  s.reserve(bytes.size());
  for (char ch : bytes) {
    char utf8[3];
    s.append(utf8, static_cast<std::size_t>(utf8_of_cp866(static_cast<unsigned char>(ch), utf8)));
  }
  return s;
}

}  // namespace textio
