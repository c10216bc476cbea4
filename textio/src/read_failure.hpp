//===- read_failure.hpp - Failure messages that name their place ---------===//
//
// The two lines of a failure stay as they are; what follows them names the
// place: the line, column and text of a bad value and the item it was read
// for, what was still to be read when the input ended, the system's reason.
// Nothing here runs unless a run fails.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "textio.hpp"

#include <string_view>

namespace textio::detail {

// A value read for item `item` of a read of `unit` failed with `why`, or
// (end_of_file) the input ended before it; the place is that of the value
// the cursor of `unit` last began.
[[noreturn, gnu::cold]] void fail_item(Failure why, int unit, ItemNames names, int item);

// The failure message of `unit` with `detail`, and then `more`, each as one
// more line when it is not empty.
[[noreturn, gnu::cold]] void fail_unit(Failure why, int unit, std::string_view detail,
                                       std::string_view more = {});

// The unit is bound anew, or the run ends: its read note (set_read_note) goes.
void forget_read_note(int unit);

// The same with the system's reason for `error` (an errno; 0: no line).
[[noreturn, gnu::cold]] void fail_system(Failure why, int unit, int error);

// The system's words for the error number `error` ("Permission denied").
// Safe inside a signal handler.
const char* system_reason(int error);

}  // namespace textio::detail
