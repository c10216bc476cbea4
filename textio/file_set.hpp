//===- file_set.hpp - Files written whole and put in place together ------===//
//
// A run whose result is many files (framemodel's case folders and
// MODEL.JSON) changes them together or not at all:
//
//   const textio::FileBytes files[] = {{"LC1/KARKp0.DAT", karkp0}, {"MODEL.JSON", json}};
//   if (const auto failed = textio::write_file_set(files)) ...
//
// Each file's bytes go to a temporary beside it, as an output unit's do
// (links followed, the old file's owner and bits kept); only when every one
// is complete are they renamed over the old files, one after another, with
// the interrupts held from the first rename to the last. A failure before
// the first rename, or an interrupt, removes every temporary and leaves every
// old file as it was. Everything that can fail on the way is done before the
// first rename; a rename that fails even so (another process's doing) leaves
// the files before it new.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace textio {

struct FileBytes {
  const char* name;  // in the current folder, or a path
  std::string_view bytes;
};

struct FileSetFailure {
  std::size_t file;    // the one that could not be written or put in place
  const char* reason;  // in the system's words ("Is a directory"), or "not a regular file"
  std::size_t placed;  // the files already in place: 0 unless a rename failed
};

// Writes every file; nothing when all are in place.
std::optional<FileSetFailure> write_file_set(std::span<const FileBytes> files);

}  // namespace textio
