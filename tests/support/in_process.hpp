//===- in_process.hpp - Program runs inside the test or fuzz process -----===//
//
// The one harness for runs made in the process itself, used by the tests
// and by every fuzz target:
//
//   ConsoleFiles console;
//   const RunEnd end = run_captured(console, [] { framecalc::run_framecalc(model); }, "6 3\r\n");
//
// A run is begin_run, its body, and its end: normal, a failure or a
// floating-point trap, each through end_run, whose run-end hook jumps back
// here (a trap handler cannot throw) instead of ending the process. Objects
// the body made are not destroyed. ConsoleFiles are the run's standard
// input, output and error: three files in a folder of their own, put on
// descriptors 0, 1 and 2 only while a run lasts (or, in a child, before it
// executes a program: run_capture.hpp).
//
// Tests that call the readers outside any run turn the end of the run into
// an exception instead (set_run_end_hook(throw_run_end)).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "textio.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace test_support {

// How a run ended: its exit status, and its console when it was captured.
struct RunEnd {
  int status = -1;
  std::string out;  // standard output, bytes as written
  std::string err;  // standard error
};

namespace detail {

inline sigjmp_buf run_over;
inline volatile int run_status = 0;

// The run-end hook: back to run_body, also out of the trap handler.
inline void jump_back(int status) {
  run_status = status;
  siglongjmp(run_over, 1);
}

// Calls body(context) as one run; its exit status, 0 when the body returns
// (the run then stands as it is, its units open).
inline int run_body(void (*body)(void*), void* context) {
  textio::set_run_end_hook(jump_back);
  run_status = 0;
  if (sigsetjmp(run_over, 1) == 0) {
    textio::begin_run();
    body(context);
  }
  textio::set_run_end_hook(nullptr);
  return run_status;
}

}  // namespace detail

// Calls `body` between begin_run and the end of the run, in this process,
// its console the process's own. Returns the exit status (0 if `body`
// returns without ending the run).
template <class F>
int run_here(F&& body) {
  using Body = std::remove_reference_t<F>;
  if constexpr (std::is_function_v<Body>) {
    Body* function = body;
    return run_here(function);
  } else {
    return detail::run_body([](void* f) { (*static_cast<Body*>(f))(); }, &body);
  }
}

// The standard input, output and error of runs: files in `folder` (made
// here, removed with the object; by default a new folder in /dev/shm or
// /tmp), so that a run's own folder holds none of them.
class ConsoleFiles {
 public:
  ConsoleFiles() : ConsoleFiles(new_folder()) {}
  explicit ConsoleFiles(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    in_ = open_file("in");
    out_ = open_file("out");
    err_ = open_file("err");
  }
  ~ConsoleFiles() {
    ::close(in_);
    ::close(out_);
    ::close(err_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  ConsoleFiles(const ConsoleFiles&) = delete;
  ConsoleFiles& operator=(const ConsoleFiles&) = delete;

  // What the next run reads on standard input.
  void put_input(std::string_view typed) {
    if (::ftruncate(in_, 0) != 0 ||
        ::pwrite(in_, typed.data(), typed.size(), 0) != static_cast<ssize_t>(typed.size()) ||
        ::lseek(in_, 0, SEEK_SET) != 0)
      std::abort();
  }
  // The files onto descriptors 0, 1 and 2 (nothing else: a child may do it
  // between fork and exec).
  void attach() const {
    ::dup2(in_, 0);
    ::dup2(out_, 1);
    ::dup2(err_, 2);
  }
  // What the runs since the last take wrote; the files are emptied.
  void take(std::string& out, std::string& err) {
    out = taken(out_);
    err = taken(err_);
  }

 private:
  static std::filesystem::path new_folder() {
    for (const char* base : {"/dev/shm", "/tmp"}) {
      std::string name = std::string(base) + "/frame-console-XXXXXX";
      if (::mkdtemp(name.data()) != nullptr) return name;
    }
    std::abort();
  }
  int open_file(const char* name) const {
    const int fd = ::open((folder_ / name).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    return fd;
  }
  static std::string taken(int fd) {
    std::string bytes;
    char chunk[4096];
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
      if (n <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(n));
      at += n;
    }
    // Descriptors 1 and 2 of the next run share this offset.
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) std::abort();
    return bytes;
  }

  std::filesystem::path folder_;
  int in_ = -1, out_ = -1, err_ = -1;
};

// The console files on this process's descriptors 0, 1 and 2 while the
// object lives; its own descriptors come back after.
class AttachedConsole {
 public:
  explicit AttachedConsole(const ConsoleFiles& files) {
    std::fflush(stdout);
    std::fflush(stderr);
    for (int k = 0; k < 3; ++k) saved_[k] = ::fcntl(k, F_DUPFD_CLOEXEC, 10);
    files.attach();
  }
  ~AttachedConsole() {
    for (int k = 0; k < 3; ++k) {
      ::dup2(saved_[k], k);
      ::close(saved_[k]);
    }
  }
  AttachedConsole(const AttachedConsole&) = delete;
  AttachedConsole& operator=(const AttachedConsole&) = delete;

 private:
  int saved_[3];
};

// One run of `body` in this process with its console in `console`:
// standard input `typed`.
template <class F>
RunEnd run_captured(ConsoleFiles& console, F&& body, std::string_view typed = {}) {
  console.put_input(typed);
  RunEnd end;
  {
    const AttachedConsole attached(console);
    end.status = run_here(body);
  }
  console.take(end.out, end.err);
  return end;
}

// This process's console captured from construction to finish(), for a run
// made with run_here in between.
class ConsoleCapture {
 public:
  explicit ConsoleCapture(std::string_view input) {
    files_.put_input(input);
    attached_.emplace(files_);
  }
  void finish(std::string& out, std::string& err) {
    attached_.reset();
    files_.take(out, err);
  }

 private:
  ConsoleFiles files_;
  std::optional<AttachedConsole> attached_;
};

// For reads called outside a run: the end of the run becomes this exception
// (set_run_end_hook(throw_run_end)).
struct RunEnded {
  int status;
};
[[noreturn]] inline void throw_run_end(int status) { throw RunEnded{status}; }

}  // namespace test_support
