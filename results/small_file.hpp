//===- small_file.hpp - A small file read whole, within a bound ----------===//
//
// The side files that are read whole (MODEL.JSON, a case's KARKp0.DAT for its
// digest, CHECK.JSON, CONSOLE.TXT) come from the package's own programs and
// are small. Whatever stands in their place, the read ends at once: a FIFO
// or a device (a link to /dev/zero) is no regular file and is not read, and
// a file larger than the bound is not read either.
//
//   std::string why;
//   const std::optional<std::string> bytes = results::read_small_file("CHECK.JSON", LARGEST_CHECK_JSON, why);
//   if (!bytes && why != results::FILE_MISSING) ...  // "CHECK.JSON: " + why
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace results {

// The bounds, far above what the programs write for the largest model
// (MODEL.JSON of 999 bars and two cases: about 470 KB; KARKp0.DAT: 120 KB).
inline constexpr std::size_t LARGEST_MODEL_JSON = std::size_t{64} << 20;
inline constexpr std::size_t LARGEST_MODEL_FILE = std::size_t{16} << 20;
inline constexpr std::size_t LARGEST_CHECK_JSON = std::size_t{16} << 20;
inline constexpr std::size_t LARGEST_CONSOLE = std::size_t{1} << 20;

// What `why` says of a file that is not there.
inline constexpr std::string_view FILE_MISSING = "no such file";

// The bytes of the regular file at `path`, of at most `max_bytes`; or none,
// and `why` says why not, to follow the file's name: FILE_MISSING, "not a
// regular file", "larger than 64 MiB", "cannot be read (Permission denied)".
std::optional<std::string> read_small_file(const std::filesystem::path& path, std::size_t max_bytes,
                                           std::string& why);

}  // namespace results
