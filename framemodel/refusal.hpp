//===- refusal.hpp - The one line that says why a model is refused -------===//
//
// Every fault of a model file is refused with one line that names the file,
// the place and what was expected and found:
//
//   framemodel: frame.toml:12:9: expected the name of a node, found "D"
//
// While the model is read and built the refusal travels as an exception, so
// that everything built so far is freed before the run ends (run_framemodel
// then refuses through textio, touching no file).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "model.hpp"

#include <string>
#include <string_view>

namespace framemodel {

struct Refused {
  std::string line;  // "framemodel: ..."
};

// framemodel: TEXT
[[noreturn]] void refuse(std::string_view text);

// framemodel: FILE:LINE:COLUMN: expected EXPECTED, found FOUND (FILE: alone
// when `at` is no place).
[[noreturn]] void refuse_at(const std::string& file, Place at, std::string_view expected,
                            std::string_view found);

// "A" in double quotes, as a name is shown in a refusal.
std::string in_quotes(std::string_view name);

// A number as a refusal shows it: the shortest text that reads back as it,
// or `digits` significant digits.
std::string shown(double value, int digits = 0);

}  // namespace framemodel
