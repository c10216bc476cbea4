//===- console_code.hpp - The console in code page 866 or in UTF-8 -------===//
//
// Console text is code page 866 like the files, unless the program was
// started with --utf8: then every byte that goes to standard output or
// standard error is written as the UTF-8 of its CP866 character, and what
// the operator types is read as UTF-8 and handed to the readers as CP866.
// Both directions use the one table of cp866.hpp; files are never converted.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace textio::detail {

// Back to code page 866, with no typed bytes held (the start of a run).
void reset_console_code();

// Writes console text to descriptor `fd` (1 or 2) in the console's code;
// false, with errno, when a write fails. Safe inside a signal handler.
bool write_console(int fd, const char* data, std::size_t size);

// Reads what the operator typed from descriptor `fd` into `dst` (`room`
// bytes, at least 4), as read(2) does: the count of CP866 bytes, 0 at the
// end of the input, -1 with errno on failure. In UTF-8, a character that
// the code page lacks, or bytes that are not UTF-8, give one "?" each; a
// character cut by the end of one read(2) is completed by the next.
ssize_t read_console(int fd, unsigned char* dst, std::size_t room);

}  // namespace textio::detail
