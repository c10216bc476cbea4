//===- harness.hpp - One program run per fuzz input, in-process ----------===//
//
// Each input becomes files in a scratch folder on tmpfs and one run of a
// program in the fuzzer's process, made by the tests' own in-process harness
// (tests/support/in_process.hpp). The run's console is checked afterwards:
// the run must have ended in one of the ways a run may end, and have left
// its files as the opening rules say. Anything else is a finding: the
// harness aborts and the fuzzer keeps the input.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "in_process.hpp"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace fuzz {

// Once per process: scratch folder as the current directory; sanitizer
// reports keep going to the real standard error.
void set_up();

using test_support::RunEnd;

// Runs `body` (which never returns) as one program run, with `typed` on
// standard input. A file the run leaves behind beside its outputs (a
// temporary) is a finding.
RunEnd run(void (*body)(), std::string_view typed = {});

void put_file(const char* name, std::string_view bytes);
std::string get_file(const char* name);
bool file_exists(const char* name);
void remove_file(const char* name);

// The next file of an input that holds several, each as a 24-bit
// little-endian size and its bytes (cut where the input ends).
std::string_view take_file(std::string_view& rest);

// Reports a finding with `what` on the real standard error and aborts.
[[noreturn]] void finding(const char* what, const RunEnd& end);

// The ways a run may end. A normal run shows the stop line and nothing on
// standard error, or (with `note`) one line starting with `note` after it:
// status 0, or 2 for an analysis that failed. A failure shows one run-time
// error message (its READ, WRITE or OPEN naming one of `names`) or one
// refusal line starting with `refusal`, with exit status 1.
void check_end(const RunEnd& end, std::initializer_list<std::string_view> names,
               std::string_view refusal, std::string_view note = {});

// An output file from an earlier run, to see whether a run treats it as the
// opening rules say: untouched, or emptied and holding whole records only.
void plant_old_output(const char* name);

// True if the run wrote the file (`planted`: it held the old output before);
// a finding if the run left it damaged: emptied with nothing in it, or not
// ending with a whole record (`text`), or not starting with the lead word.
bool check_output(const char* name, bool text, bool planted, const RunEnd& end);

}  // namespace fuzz
