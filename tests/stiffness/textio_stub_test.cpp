//===- textio_stub_test.cpp - TEMPORARY stand-in for the record writer ---===//
//
// Until the text library's record engine is on main, the stiffness tests link
// this stand-in: it renders skips, literals and record ends of a layout (all
// the stiffness core writes) into console_capture::written(). Remove it when
// the real engine lands.
//
//===----------------------------------------------------------------------===//
#include "console_capture.hpp"

#include "textio.hpp"

#include <gtest/gtest.h>

namespace console_capture {
std::string& written() {
  static std::string bytes;
  return bytes;
}
}  // namespace console_capture

namespace textio {
void write_layout_list(int unit, LayoutRef layout, std::span<const OutValues> values) {
  EXPECT_EQ(CONSOLE, unit);
  EXPECT_TRUE(values.empty());
  std::string& out = console_capture::written();
  for (int k = 0; k < layout.count; ++k) {
    const Item& item = layout.items[k];
    switch (item.kind) {
      case ItemKind::skip: out.append(static_cast<std::size_t>(item.width), ' '); break;
      case ItemKind::literal: out.append(layout.text + item.text_at, static_cast<std::size_t>(item.text_len)); break;
      case ItemKind::slash: out += "\r\n"; break;
      default: ADD_FAILURE() << "the stand-in writes no values"; break;
    }
  }
  out += "\r\n";
}
}  // namespace textio
