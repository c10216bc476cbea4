//===- small_file.cpp - A small file read whole, within a bound ----------===//
//
// Opened without blocking, so that a FIFO with no writer does not hold the
// open; its kind and size are those of the open file (fstat), so nothing
// can be swapped in between; and no more than the bound and one byte are
// read, so a file that grows meanwhile is still found too large.
//
//===----------------------------------------------------------------------===//
#include "small_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace results {

namespace {

std::string size_text(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string cannot(int error) { return std::string("cannot be read (") + std::strerror(error) + ")"; }

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::string> read_small_file(const std::filesystem::path& path, std::size_t max_bytes,
                                           std::string& why) {
  why.clear();
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) {
    why = errno == ENOENT ? std::string(FILE_MISSING) : cannot(errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) {
    why = cannot(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    why = "not a regular file";
    return std::nullopt;
  }
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
    why = "larger than " + size_text(max_bytes);
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = cannot(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got == bytes.size() && got <= max_bytes) bytes.resize(std::min(max_bytes, 2 * got) + 1);
  }
  if (got > max_bytes) {
    why = "larger than " + size_text(max_bytes);
    return std::nullopt;
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace results
