//===- file_set.cpp - Files written whole and put in place together ------===//
#include "file_set.hpp"

#include "interrupts.hpp"
#include "output_file.hpp"
#include "read_failure.hpp"
#include "units.hpp"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace textio {
namespace {

const char* reason_of(int error) { return error != 0 ? detail::system_reason(error) : "not a regular file"; }

// Opens, writes and seals the temporary of `file` into `f`, its names kept
// in `names`; the reason of a failure, or nullptr.
const char* write_temporary(const FileBytes& file, detail::OutputFile& f, std::unique_ptr<char[]>& names,
                            char* scratch) {
  if (!detail::open_output(f, file.name, scratch, false)) return reason_of(f.error);
  // A folder, a FIFO or a device is never replaced: the set would not
  // change together.
  if (!f.regular || !f.writable) return reason_of(f.error);
  // Only the names are kept, so that a thousand files wait in little room.
  names = std::make_unique<char[]>(static_cast<std::size_t>(detail::names_size(f)));
  std::memcpy(names.get(), scratch, static_cast<std::size_t>(f.temp_at));
  f.paths = names.get();
  if (!detail::begin_output(f, detail::temporary_names(), false) ||
      !detail::write_all(detail::output_fd(f), file.bytes.data(), file.bytes.size()) || !detail::seal_output(f))
    return reason_of(errno);
  return nullptr;
}

}  // namespace

std::optional<FileSetFailure> write_file_set(std::span<const FileBytes> files) {
  std::vector<detail::OutputFile> outputs(files.size());
  std::vector<std::unique_ptr<char[]>> names(files.size());
  const auto scratch = std::make_unique<char[]>(detail::NAMES_SIZE);
  detail::watch_outputs(outputs.data(), outputs.size());
  std::optional<FileSetFailure> failed;
  for (std::size_t k = 0; k < files.size() && !failed; ++k)
    if (const char* reason = write_temporary(files[k], outputs[k], names[k], scratch.get()))
      failed = FileSetFailure{k, reason, 0};
  if (!failed) {
    const detail::InterruptsHeld held;
    for (std::size_t k = 0; k < files.size() && !failed; ++k)
      if (!detail::commit_output(outputs[k])) failed = FileSetFailure{k, reason_of(errno), k};
  }
  // Whatever is not in place goes.
  for (detail::OutputFile& f : outputs) detail::close_output(f);
  detail::watch_outputs(nullptr, 0);
  return failed;
}

}  // namespace textio
