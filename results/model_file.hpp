//===- model_file.hpp - A case folder's KARKp0.DAT against its results ---===//
//
// Before a case folder of MODEL.JSON is drawn or reported, two checks, in
// this order:
//
//   model_file_fault(folder, c.model_digest)  // the folder's KARKp0.DAT is the case's
//   model_file_difference(RUN)                // the results here are that file's
//
// Each gives what is wrong, or nothing. The first reads KARKp0.DAT whole
// (bounded: results/small_file.hpp) for MODEL.JSON's digest of its bytes;
// the second reads it with framecalc's own reader, in the current folder,
// against the report's echo (results/report_echo.hpp), so that the results
// of an earlier run of other loads, sections or numbering are told exactly.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "results.hpp"

#include <span>
#include <string>
#include <string_view>

namespace results {

// Empty when `folder`'s KARKp0.DAT has `digest` (MODEL.JSON's); else "no
// KARKp0.DAT", "KARKp0.DAT: not a regular file" and the like, or "its
// KARKp0.DAT is not the one MODEL.JSON was written with".
std::string model_file_fault(const std::string& folder, std::string_view digest);

// The current folder's KARKp0.DAT, read by framecalc's reader, against the
// echo of `run`'s report, part by part as it is read: the first value that
// differs ("the load on unknown 7"), or nothing. A file framecalc cannot
// read ends the run with its read failure. Then the file's loads, by
// unknown, as framecalc read them.
std::string model_file_difference(const Run& run);
std::span<const float> model_file_loads();

}  // namespace results
