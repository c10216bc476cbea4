//===- output_file.cpp - Files opened by name, outputs replaced whole ----===//
#include "output_file.hpp"

#include "interrupts.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textio::detail {
namespace {

// Appends `text` to the string at `out` of `used` bytes; false if it does
// not fit.
bool append(char* out, std::size_t& used, const char* text, std::size_t size) {
  if (used + size >= static_cast<std::size_t>(PATH_SIZE)) return false;
  std::memcpy(out + used, text, size);
  used += size;
  out[used] = '\0';
  return true;
}

// `name` as the file the temporary replaces; empty when it is too long.
std::size_t set_target(const char* name, char* target) {
  std::size_t used = 0;
  target[0] = '\0';
  append(target, used, name, std::strlen(name));
  return used;
}

// The file a chain of symbolic links ends in; `name` itself when it is none
// (or the chain cannot be followed: the rename then replaces the link).
void follow_links(const char* name, char* target) {
  std::size_t used = set_target(name, target);
  if (used == 0) return;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(target, &st) != 0 || !S_ISLNK(st.st_mode)) return;
    char link[PATH_SIZE];
    const ssize_t n = ::readlink(target, link, sizeof link - 1);
    if (n <= 0) return;
    // A relative link is relative to the folder of the link.
    std::size_t folder = link[0] == '/' ? 0 : used;
    while (folder > 0 && target[folder - 1] != '/') --folder;
    char next[PATH_SIZE];
    std::size_t next_used = 0;
    next[0] = '\0';
    if (!append(next, next_used, target, folder) ||
        !append(next, next_used, link, static_cast<std::size_t>(n)))
      return;
    std::memcpy(target, next, next_used + 1);
    used = next_used;
  }
}

// ".NAME.XXXXXX" in the folder of `target`; the letters change with every
// call, so a name already taken is followed by another.
bool temporary_name(const char* target, char* temp, TemporaryNames& names) {
  const std::size_t size = std::strlen(target);
  std::size_t base = size;
  while (base > 0 && target[base - 1] != '/') --base;
  static constexpr char LETTERS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  if (names.pid == 0) names.pid = static_cast<unsigned>(::getpid());
  unsigned v = names.pid * 2654435761u + ++names.counter * 40503u;
  char tail[8] = {'.'};
  for (int k = 1; k <= 6; ++k, v /= 62) tail[k] = LETTERS[v % 62];
  std::size_t used = 0;
  temp[0] = '\0';
  return append(temp, used, target, base) && append(temp, used, ".", 1) &&
         append(temp, used, target + base, size - base) && append(temp, used, tail, 7);
}

// The old file's owner and group where this process may give them, then
// its bits. After the last write: a write by a process without the right
// to keep them clears the set-user and set-group bits.
void keep_owner_and_mode(const OutputFile& f, int fd) {
  if (f.fresh) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  if (static_cast<unsigned>(st.st_uid) != f.uid || static_cast<unsigned>(st.st_gid) != f.gid) {
    // Root may give both; a user only a group it belongs to; otherwise the
    // temporary stays the process's own.
    if (::fchown(fd, f.uid, f.gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), f.gid) != 0) errno = 0;
    st.st_mode = 0;  // a new owner clears the set-user and set-group bits: set them again
  }
  if ((static_cast<unsigned>(st.st_mode) & 07777u) != f.mode) ::fchmod(fd, f.mode);
}

}  // namespace

bool open_output(OutputFile& f, const char* name, char* paths, bool create) {
  close_output(f);
  f.paths = paths;
  // Without O_NONBLOCK a FIFO that nobody reads would hang the open; with
  // it, that FIFO is a failure to open. The name is opened as it stands
  // first: only a symbolic link (ELOOP) needs the links followed, so a plain
  // file is never looked up twice.
  const int WRITE = O_WRONLY | (create ? O_CREAT : 0) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  constexpr int READ = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int not_link = O_NOFOLLOW;
  int fd = ::open(name, WRITE | not_link, 0666);
  if (fd < 0 && errno == ELOOP) {
    not_link = 0;
    fd = ::open(name, WRITE, 0666);
  }
  if (fd < 0 && errno == ENOENT && !create) {
    // Nothing there yet (or a link to nothing): the rename makes the file.
    f.fresh = f.regular = f.writable = true;
    f.error = 0;
    f.mode = 0666;
    follow_links(name, f.paths);
    f.temp_at = static_cast<int>(std::strlen(f.paths)) + 1;
    return true;
  }
  f.writable = fd >= 0;
  f.error = fd >= 0 ? 0 : errno;
  if (fd < 0) {
    if (f.error == ENXIO) return false;
    fd = ::open(name, READ | not_link);
    if (fd < 0 && errno == ELOOP && not_link != 0) {
      not_link = 0;
      fd = ::open(name, READ);
    }
    if (fd < 0) return false;
  }
  struct stat st {};
  f.regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  f.mode = static_cast<unsigned>(st.st_mode) & 07777u;
  f.uid = static_cast<unsigned>(st.st_uid);
  f.gid = static_cast<unsigned>(st.st_gid);
  if (f.regular) {
    if (not_link != 0)
      set_target(name, f.paths);
    else
      follow_links(name, f.paths);
    f.temp_at = static_cast<int>(std::strlen(f.paths)) + 1;
  } else {
    // Writes to a FIFO or a device wait as usual once it is open.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  f.fd = fd;
  f.open = true;
  return true;
}

// The target, then the temporary: ".", the target's base name, "." and six
// letters more than the target.
int names_size(const OutputFile& f) { return f.regular ? 2 * f.temp_at + 8 : 0; }

bool begin_output(OutputFile& f, TemporaryNames& names, bool in_place) {
  f.begun = true;
  if (!f.regular) return true;
  errno = EEXIST;
  for (int attempt = 0; attempt < 100 && errno == EEXIST; ++attempt) {
    if (!temporary_name(f.paths, f.paths + f.temp_at, names)) {
      errno = ENAMETOOLONG;
      break;
    }
    // Known to the interrupt handler before it can exist; the interrupts
    // wait until the handler may remove it.
    const InterruptsHeld held;
    f.has_temp = true;
    f.temp_fd = -1;
    // Created with the old file's permission bits, which the umask or a
    // default ACL of the folder may narrow; its owner and all its bits are
    // given back before the rename.
    const int fd = ::open(f.paths + f.temp_at, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                          f.mode & 0777u);
    if (fd >= 0) {
      f.temp_fd = fd;
      return true;
    }
    f.has_temp = false;  // another file's name, or none could be made
  }
  if (!in_place || (errno != EACCES && errno != EPERM)) return false;
  // A folder closed to new files, holding a file open to writing: the file
  // can only be emptied and written in place.
  return ::ftruncate(f.fd, 0) == 0;
}

int output_fd(const OutputFile& f) { return f.has_temp ? f.temp_fd : f.fd; }

void give_up_output(OutputFile& f) {
  if (!f.has_temp) return;
  if (f.temp_fd >= 0) ::close(f.temp_fd);
  ::unlink(f.paths + f.temp_at);
  f.has_temp = false;
}

namespace {

// The temporary's owner and bits given back and its descriptor closed (once).
bool close_temporary(OutputFile& f) {
  if (f.temp_fd < 0) return true;
  keep_owner_and_mode(f, f.temp_fd);
  const int fd = f.temp_fd;
  f.temp_fd = -1;
  return ::close(fd) == 0;
}

}  // namespace

bool seal_output(OutputFile& f) {
  const bool kept = !f.has_temp || close_temporary(f);
  const int error = errno;
  if (f.open) ::close(f.fd);
  f.open = false;
  if (!kept) give_up_output(f);
  errno = error;
  return kept;
}

bool commit_output(OutputFile& f) {
  if (!f.has_temp) {
    // Written in place: the close may be the first to see a failed write.
    if (!f.open || !f.begun) return true;
    f.open = false;
    return ::close(f.fd) == 0;
  }
  // Known to the interrupt handler until the rename is done.
  const bool kept = close_temporary(f) && ::rename(f.paths + f.temp_at, f.paths) == 0;
  const int error = errno;
  if (!kept) ::unlink(f.paths + f.temp_at);
  f.has_temp = false;
  errno = error;
  return kept;
}

void close_output(OutputFile& f) {
  give_up_output(f);
  if (f.open) ::close(f.fd);
  f.open = false;
  f.writable = false;
  f.regular = false;
  f.begun = false;
  f.fresh = false;
}

int open_input(const char* name, bool& created) {
  int fd = ::open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
  // A missing input is created empty, so that its first read meets the end.
  created = fd < 0 && errno == ENOENT;
  if (created) fd = ::open(name, O_RDONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  return fd;
}

}  // namespace textio::detail
