//===- units.hpp - Output side of the unit table -------------------------===//
//
// Records are kept in a fixed buffer per unit and go out with write(2): on a
// full buffer, at the end of the run, and from the floating-point trap
// handler, which may only use async-signal-safe calls.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>

namespace textio::detail {

// Appends one record; a disk file gets CR LF after it, the console gets the
// carriage control of the record's first character.
void emit_record(int unit, const char* text, int size);

// Ends a pending console line (before a failure or refusal message).
void end_console_line();

// Writes every buffered byte out. Returns the first unit whose write failed,
// or -1. Safe inside a signal handler.
int flush_units();

// Closes every unit and forgets it.
void close_units();

// Writes to standard error directly (async-signal-safe).
void write_stderr(const char* text, std::size_t size);

}  // namespace textio::detail
