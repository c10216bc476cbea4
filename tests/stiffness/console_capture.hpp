//===- console_capture.hpp - What the stiffness core wrote, for tests ----===//
#pragma once

#include <string>

namespace console_capture {
// Bytes written to the console since the last clear(), records ended by CR LF.
std::string& written();
}  // namespace console_capture
