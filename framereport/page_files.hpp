//===- page_files.hpp - The page's template, style sheet and script ------===//
//
// framereport/page/report.html, report.css and report.js, as they are in the
// tree, built into the program by embed_page.cmake.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <string_view>

namespace framereport::page {

extern const std::string_view TEMPLATE;  // report.html
extern const std::string_view STYLE;     // report.css
extern const std::string_view SCRIPT;    // report.js

}  // namespace framereport::page
