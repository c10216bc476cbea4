//===- cp866_text.hpp - Code page 866 text shown in UTF-8 ----------------===//
//
// For programs that show the package's CP866 files and console on a UTF-8
// terminal or in UTF-8 documents.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <string>
#include <string_view>

namespace textio {

// Every byte of `bytes` as the UTF-8 of its CP866 character.
std::string utf8_from_cp866(std::string_view bytes);

}  // namespace textio
