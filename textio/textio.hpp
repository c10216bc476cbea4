//===- textio.hpp - Text fields, file units and the end of a run ---------===//
//
// Everything either program writes or reads goes through these calls:
//
//   open_unit(3, "KARK00.RES", Access::write);
//   write_layout(3, BAR_LINE, I, std::span<const float>(COSINES));
//   read_free(5, NEQ, NBARS);
//   stop_run();
//
// Failures never return: they show the run-time error message and end the
// run through end_run, the single exit of both programs. A read failure
// names its place on one more line, from the names the read gives its items:
//
//   read_free(5, names_of_counts(), NEQ, NBARS);
//
//   run-time error F6503: READ(KARKp0.DAT)
//   - invalid integer
//   - line 2, column 4, "4.0": the number of bars NBARS
//
//===----------------------------------------------------------------------===//
#pragma once

#include "cp866.hpp"
#include "layout.hpp"
#include "line_text.hpp"
#include "values.hpp"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>

namespace textio {

// The console: standard output for records, standard input for reads.
inline constexpr int CONSOLE = 0;
// Unit numbers 1..MAX_UNIT can be bound to files.
inline constexpr int MAX_UNIT = 9;

// Causes of the input and output failures; each has one code and one text.
enum class Failure : std::uint8_t {
  end_of_file,   // a read needed more values than the file holds
  read_fault,    // the file could not be read (a directory, an I/O error)
  bad_integer,   // an integer item got other characters than sign and digits
  out_of_range,  // a value beyond the range of its item
  bad_real,      // a real item got text that is not a number
  bad_repeat,    // a repeat count r of r*v or r* below 1
  open_fault,    // the file could not be opened or created
  write_fault,   // the file could not be written
};

// Arithmetic faults caught by the floating-point traps.
enum class MathFault : std::uint8_t { invalid, divide_by_zero, overflow };

// --- the run ---------------------------------------------------------------

// Starts a run: opens each of the descriptors 0, 1 and 2 that is closed onto
// /dev/null (so that no file of the run can take its place), forgets every
// unit and enables the floating-point traps for invalid operation, division
// by zero and overflow.
void begin_run();

// How the console's text is coded: code page 866 as in the files, or UTF-8
// for a terminal that shows nothing else (the programs' --utf8). In UTF-8
// every CP866 byte written to standard output and standard error becomes its
// UTF-8 character, and what the operator types is read as UTF-8 and handed
// to the readers as CP866 (a character the code page lacks, and bytes that
// are not UTF-8, as "?"). Files are never converted. begin_run sets code
// page 866; a program that takes --utf8 sets UTF-8 right after it.
enum class ConsoleCode : std::uint8_t { cp866, utf8 };
void set_console_code(ConsoleCode code);

// Normal end: stores every unit's records, then ends a pending console line
// and shows the stop line; `note`, when given, follows on standard error as
// one line. Exit status `status` (0 unless a program says otherwise).
[[noreturn]] void stop_run(int status = 0, std::string_view note = {});

// Ends the run with the two-line run-time error message for `failure` met by
// a statement on `unit`; exit status 1.
[[noreturn]] void fail_run(Failure failure, int unit);

// The same for a file bound to no unit (an input that must not be created
// by opening it), with `detail`, if any, as one more line after the cause.
[[noreturn]] void fail_file(Failure failure, const char* name, const char* detail);

// All of `text` written to descriptor `fd`, again after an interrupted
// write; false, errno telling why, when a write fails.
bool write_fd(int fd, std::string_view text);

// The run-time error message of a write to `name`, a stream bound to no unit
// (framecheck's report on standard output, "CON"), that failed with errno
// `error`; exit status 1.
[[noreturn]] void fail_write(const char* name, int error);

// The run-time error message of an arithmetic fault; exit status 1.
[[noreturn]] void fail_math(MathFault fault);

// The fault that a SIGFPE's si_code tells of.
MathFault math_fault_of(int si_code);

// What fail_math says of `fault`: the code ("M6104"), the cause
// ("floating-point error: overflow") and the place from the fault namer.
// For a program that runs another's steps in-process and tells of their
// fault instead of ending (framecheck); safe inside a signal handler.
struct FaultMessage {
  const char* code = "M6101";
  const char* cause = "floating-point error: invalid";
  LineText place;
};
FaultMessage math_fault_message(MathFault fault);

// Names the place of an arithmetic fault ("bar 4: its length is 0") for a
// line after its message, or leaves `out` empty. Called from the trap
// handler: it may only read what the run prepared beforehand and use
// async-signal-safe calls. begin_run forgets the namer.
using FaultNamer = void (*)(MathFault fault, LineText& out);
void set_fault_namer(FaultNamer namer);

// Refuses input that the programs cannot analyse: the text (ASCII or CP866)
// goes to standard error as one line; exit status 1. Files keep their records.
[[noreturn]] void refuse_run(std::string_view text);

// The single exit: flushes and closes every unit, then ends the process with
// `status`, or hands it to the hook below.
[[noreturn]] void end_run(int status);

// A test or fuzz harness that runs a program in-process installs a hook that
// never returns (it jumps back to the harness). nullptr restores the exit.
using RunEndHook = void (*)(int status);
void set_run_end_hook(RunEndHook hook);

// Sees the message of a run that ends in a failure or a refusal, as it was
// written to standard error (framecheck --json repeats it on standard
// output). Called from the trap handler too: async-signal-safe work only.
// begin_run forgets it.
using FailureWatch = void (*)(std::string_view message);
void set_failure_watch(FailureWatch watch);

// --- units -----------------------------------------------------------------

// How a program uses a file.
enum class Access : std::uint8_t {
  read,   // only read: opened for reading only
  write,  // only written: replaced whole when the unit is closed
};

// Binds `unit` to the text file `name` in the current directory. A missing
// file is created empty. An output that is a regular file keeps its old
// content until the unit is closed, when the records of this run replace
// it; one whose write fails keeps it for good.
void open_unit(int unit, const char* name, Access access);

// The same for an output file of raw bytes, written with write_bytes.
void open_binary_unit(int unit, const char* name);

// Appends raw bytes to a binary unit.
void write_bytes(int unit, const void* data, std::size_t size);

// --- writing ---------------------------------------------------------------

void write_layout_list(int unit, LayoutRef layout, std::span<const OutValues> values);

// write_layout(3, ECHO_LINE, EMOD_RANGE, ...): the values, in order, against
// the layout; one or more records.
template <class... V>
void write_layout(int unit, LayoutRef layout, const V&... values) {
  const OutValues list[] = {out_values(values)..., OutValues{ValueType::i32, 4, 0, nullptr}};
  write_layout_list(unit, layout, std::span<const OutValues>(list, sizeof...(V)));
}

// One item of a free-form write: an integer or a text.
struct FreeItem {
  bool is_text;
  std::int32_t value;
  std::string_view text;
  FreeItem(std::int32_t v) : is_text(false), value(v), text() {}
  template <std::size_t N>
  FreeItem(const Cp866Text<N>& t) : is_text(true), value(0), text(t.view()) {}
};

void write_free_list(int unit, std::span<const FreeItem> items);

// write_free(CONSOLE, I, J): one free-form record of integers and texts.
template <class... V>
void write_free(int unit, const V&... items) {
  const FreeItem list[] = {FreeItem(items)...};
  write_free_list(unit, std::span<const FreeItem>(list, sizeof...(V)));
}

// --- reading ---------------------------------------------------------------

// What a read is reading, named only when it fails: `name` writes the name
// of item `item` (counted from 0 over all the items of the read, an array by
// its elements) into `out`, such as "the area of bar 3"; `item` is NO_ITEM
// for a read without items, which still takes its line. `context` is handed
// to `name` as it is.
inline constexpr int NO_ITEM = -1;
struct ItemNames {
  void (*name)(const void* context, int item, LineText& out) = nullptr;
  const void* context = nullptr;
};

void read_free_list(int unit, std::span<const InItems> items, ItemNames names = {});

// One line more for the message of any read of `unit` that fails, after the
// line that names its place: `note` writes it into `out` (nothing: no line),
// given `context` as it is. Set once the unit is bound; binding it anew, or
// the end of the run, forgets it.
using ReadNote = void (*)(const void* context, LineText& out);
void set_read_note(int unit, ReadNote note, const void* context);

// read_free(5, NEQ, NBARS): one free-form read of the listed items.
template <class... V>
  requires(!std::is_same_v<std::remove_cvref_t<V>, ItemNames> && ...)
void read_free(int unit, V&&... items) {
  const InItems list[] = {in_items(items)..., InItems{ValueType::i32, 4, 0, nullptr}};
  read_free_list(unit, std::span<const InItems>(list, sizeof...(V)));
}

// read_free(5, names, NEQ, NBARS): the same, with names for its failure.
template <class... V>
void read_free(int unit, ItemNames names, V&&... items) {
  const InItems list[] = {in_items(items)..., InItems{ValueType::i32, 4, 0, nullptr}};
  read_free_list(unit, std::span<const InItems>(list, sizeof...(V)), names);
}

// A fixed-column read against `layout`, walked as the writer walks it, so a
// record reads back by the layout that wrote it. Aw takes its bytes; Iw,
// Fw.d and Ew.d hold a number with blanks around it (a blank field is no
// value), and a field of asterisks, what the writer gives a value too wide
// for it, leaves its item as it was. Returns whether every literal of the
// layout stood in its columns; the items are read either way.
bool read_layout_list(int unit, LayoutRef layout, std::span<const InItems> items,
                      ItemNames names = {});

// read_layout(5, TITLE_IN, TITLE): one fixed-column read.
template <class... V>
  requires(!std::is_same_v<std::remove_cvref_t<V>, ItemNames> && ...)
bool read_layout(int unit, LayoutRef layout, V&&... items) {
  const InItems list[] = {in_items(items)..., InItems{ValueType::i32, 4, 0, nullptr}};
  return read_layout_list(unit, layout, std::span<const InItems>(list, sizeof...(V)));
}

template <class... V>
bool read_layout(int unit, LayoutRef layout, ItemNames names, V&&... items) {
  const InItems list[] = {in_items(items)..., InItems{ValueType::i32, 4, 0, nullptr}};
  return read_layout_list(unit, layout, std::span<const InItems>(list, sizeof...(V)), names);
}

}  // namespace textio
