//===- code_page.hpp - The C library's own CP866 converter, for tests ----===//
//
// An independent reference for the programs' --utf8: glibc's iconv, which
// the tests (linked dynamically) may use and the static programs may not.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <iconv.h>
#include <string>

namespace test_support {

// `cp866` converted to UTF-8 by iconv; empty if iconv has no CP866.
inline std::string iconv_utf8_of_cp866(const std::string& cp866) {
  const iconv_t cd = iconv_open("UTF-8", "CP866");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string in = cp866, out(cp866.size() * 3, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t left = in.size(), room = out.size();
  const bool whole = iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  out.resize(whole ? out.size() - room : 0);
  return out;
}

}  // namespace test_support
