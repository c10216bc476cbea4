//===- spawn.cpp - Child processes, started without a shell --------------===//
//
// posix_spawn with the program's path and arguments as they are, so names
// with blanks, quotes or a leading dash reach the program unchanged; the
// child's folder is set by the spawn itself.
//
//===----------------------------------------------------------------------===//
#include "framerun.hpp"

#include "small_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace framerun {

Ended run_child(const Child& child) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(child.exe.c_str()));
  for (const std::string& a : child.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int fds[3] = {child.in, child.out, child.err};
  for (int k = 0; k < 3; ++k) {
    if (fds[k] >= 0) posix_spawn_file_actions_adddup2(&actions, fds[k], k);
  }
  if (!child.dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, child.dir.c_str());

  std::fflush(stdout);
  std::fflush(stderr);
  Ended e;
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, child.exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    e.why = std::strerror(failed);
    return e;
  }
  e.started = true;
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0) {
    if (errno != EINTR) {
      e.why = std::strerror(errno);
      return e;
    }
  }
  if (WIFEXITED(wstatus)) e.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) e.signal = WTERMSIG(wstatus);
  return e;
}

Capture::Capture() : file_(std::tmpfile()) {
  if (file_) ::fcntl(fileno(file_), F_SETFD, FD_CLOEXEC);  // no other child inherits it
}

Capture::~Capture() {
  if (file_) std::fclose(file_);
}

int Capture::fd() const { return file_ ? fileno(file_) : -1; }

std::string Capture::text() const {
  std::string s;
  if (!file_) return s;
  char buf[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fileno(file_), buf, sizeof buf, at);
    if (n <= 0) break;
    s.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  return s;
}

std::string file_text(const std::string& path, std::size_t max_bytes) {
  std::string why;
  return results::read_small_file(path, max_bytes, why).value_or(std::string());
}

}  // namespace framerun
