//===- units.hpp - Output side of the unit table -------------------------===//
//
// Records are kept in a fixed buffer per unit and go out with write(2): on a
// full buffer, at the end of the run, and from the floating-point trap
// handler, which may only use async-signal-safe calls. A regular output file
// gets them through a temporary file that replaces it when the unit is
// closed (output_file.hpp).
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>
#include <string_view>

namespace textio::detail {

// Appends one record; a disk file gets CR LF after it, the console gets the
// carriage control of the record's first character.
void emit_record(int unit, const char* text, int size);

// Ends a pending console line (before a failure or refusal message).
void end_console_line();

// Writes every buffered byte out. Returns the first unit whose write failed,
// or -1. Safe inside a signal handler.
int flush_units();

// Puts every output's new content in place and closes every file. Returns
// the first unit whose content could not be put in place, or -1. Safe
// inside a signal handler.
int close_files();

// Forgets every unit; a file still open is closed, and a temporary that was
// never put in place is removed.
void close_units();

// Removes every temporary not yet put in place, leaving the old files as
// they were. Safe inside a signal handler.
void remove_temporaries();

// `count` outputs outside the unit table, whose temporaries remove_temporaries
// removes too, until they are watched no more (nullptr, 0).
struct OutputFile;
void watch_outputs(OutputFile* files, std::size_t count);

// What makes the run's temporaries' names differ, units' and others' alike.
struct TemporaryNames;
TemporaryNames& temporary_names();

// Writes to standard error directly, in the console's code; false when the
// write fails (async-signal-safe).
bool write_stderr(const char* text, std::size_t size);

// write(2) of all of `data`, again after an interruption; false, with
// errno, when a write fails (async-signal-safe).
bool write_all(int fd, const char* data, std::size_t size);

// Hands the message of a run that ends in a failure or a refusal to the
// failure watch, if one is set (set_failure_watch).
void tell_failure_watch(std::string_view message);

}  // namespace textio::detail
