//===- output_file.hpp - Files opened by name, outputs replaced whole ----===//
//
// An input is opened for reading only. A regular output file is never cut:
// its first bytes go to a temporary file beside it (".NAME.XXXXXX", with the
// old file's permission bits, and its owner and group where the process may
// give them), which replaces it by rename(2) when the unit is closed, so the
// old file stays as it was until the new one is complete. A write that fails
// removes the temporary. A symbolic link is followed first, so the link stays
// and the file it points to is replaced. Devices, FIFOs and terminals are
// written in place, never truncated.
//
// A temporary is known to the interrupt handler (has_temp) from before it
// can exist until its rename is done, so an interrupted run never leaves one.
//
// Only open_output and open_input may use calls that are not
// async-signal-safe; the floating-point trap handler ends a run through
// everything else.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace textio::detail {

inline constexpr int PATH_SIZE = 4096;

// Room for the names of one output: the file the temporary replaces (links
// followed), then the temporary's name right after it.
inline constexpr int NAMES_SIZE = 2 * PATH_SIZE + 16;

// What makes the temporaries' names differ: the process and a count. The
// owner of the files keeps it (there is no state here), with pid 0 at the
// start of a run, which may be in a child forked after the last one.
struct TemporaryNames {
  unsigned pid;  // 0 until the run's first temporary
  unsigned counter;
};

// All zero is a closed file, so that a static table of units needs no
// initialization at start-up.
struct OutputFile {
  bool open;          // fd is the file as opened
  bool writable;      // opened for writing
  bool regular;       // replaced through a temporary (else written in place)
  bool begun;         // the first bytes went out
  bool has_temp;      // temp_fd is the temporary, which is not yet put in place
  bool fresh;         // no file there yet: the temporary makes it, with the umask's bits
  int fd;
  int temp_fd;
  int error;          // errno of the open for writing that failed, 0 if none
  unsigned mode;      // permission bits for the temporary
  unsigned uid, gid;  // the old file's owner and group, for the temporary
  int temp_at;        // where in `paths` the temporary's name begins
  char* paths;        // NAMES_SIZE bytes lent by the owner
};

// Opens `name` for writing, its names kept in `paths`; a missing file is
// created empty when `create` says so, and is otherwise left to the
// temporary to make (fresh). False when it can be neither created nor
// opened. An existing file that cannot be written is still opened (writable
// false): the run fails at its first record. `error` keeps why the open for
// writing failed.
bool open_output(OutputFile& f, const char* name, char* paths, bool create);

// How many bytes of `paths` the names take, the temporary's included once it
// is made: the owner may use the rest.
int names_size(const OutputFile& f);

// Before the first bytes: creates the temporary (or, in a folder that takes
// none, empties the file, unless `in_place` is false). False, with the
// unit's output given up, on failure.
bool begin_output(OutputFile& f, TemporaryNames& names, bool in_place);

// Where bytes go now (after begin_output).
int output_fd(const OutputFile& f);

// A write failed: the temporary is removed, the old file stays.
void give_up_output(OutputFile& f);

// The last bytes written: the temporary gets the old file's owner and bits,
// and its descriptor and the file's are closed, so that many outputs can wait
// to be put in place. False, with errno, when the close fails (the temporary
// is then removed).
bool seal_output(OutputFile& f);

// Puts the temporary in place of the file, or closes a file written in
// place. False when that fails (a temporary is then removed), with errno
// telling why.
bool commit_output(OutputFile& f);

// Closes the file; a temporary still there (never committed) is removed.
void close_output(OutputFile& f);

// Opens `name` for reading only; a missing file is created empty first, and
// `created` is set. Returns the descriptor, or -1 with errno telling why.
int open_input(const char* name, bool& created);

}  // namespace textio::detail
