//===- units_internal.hpp - What the readers need from the unit table ----===//
#pragma once

namespace textio::detail {

// File descriptor to read `unit` from (0 for the console). A unit that was
// never opened ends the run with a read fault.
int input_fd(int unit);

// Name of the unit's file for messages; "CON" for the console.
const char* unit_name(int unit);

// The unit's input did not exist when it was opened, and was created empty.
bool unit_created(int unit);

// errno of the unit's failure to open or to be written, 0 if none.
int unit_error(int unit);

// Before a keyboard read: ends a pending console line, flushes standard
// output, and notes that the next console record needs no line break.
void console_before_read();

// Forgets every buffered input byte (start of a run), or those of one unit
// (when it is bound anew). Defined by the readers.
void reset_inputs();
void reset_input(int unit);

}  // namespace textio::detail
