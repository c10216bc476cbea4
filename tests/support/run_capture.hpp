//===- run_capture.hpp - Running a program run from a test ---------------===//
//
// One runner for every test that needs a run to end as a run ends (exit
// status, console, files): the run happens in a child process, either a
// program executed as the user would start it or a function of the tests
// called between begin_run and stop_run. The child's standard input comes
// from a string, its standard output and error are captured, and a run that
// does not end within 30 seconds is killed. A program's child can be set up
// before the program starts (a descriptor closed, a limit lowered).
//
// Tests that call the readers directly, outside any run, turn the end of the
// run into an exception instead (throw_run_end); the test of runs repeated in
// one process captures the console of its own process (ConsoleCapture).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "textio.hpp"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace test_support {

// The names of the entries of folder `dir`.
inline std::set<std::string> names_in(const std::filesystem::path& dir = ".") {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename());
  return names;
}

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
}

// The results a shipped example's framecalc run left (its expected
// st_S.DAT, st_DB.DAT and KARK00.RES), into the current folder.
inline void copy_results(const std::filesystem::path& example) {
  for (const char* f : {"st_S.DAT", "st_DB.DAT", "KARK00.RES"})
    std::filesystem::copy_file(example / "expected" / f, f, std::filesystem::copy_options::overwrite_existing);
}

// A scratch folder, current directory while the object lives.
class ScratchDir {
 public:
  ScratchDir() {
    char tmpl[] = "/tmp/frame-test-XXXXXX";
    path_ = mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_, old_;
};

struct RunResult {
  int status = -1;    // exit status, or 128 + the signal that ended the child
  bool hung = false;  // killed after 30 s
  double seconds = 0; // from the start of the child to its end
  std::string out;    // standard output, bytes as written
  std::string err;    // standard error
};

namespace detail {

// Standard input from `in`, standard output and error into `out` and `err`;
// false if a file cannot be opened.
inline bool redirect_console(const std::filesystem::path& in, const std::filesystem::path& out,
                             const std::filesystem::path& err) {
  const int fds[3] = {open(in.c_str(), O_RDONLY), open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                      open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
  for (int k = 0; k < 3; ++k) {
    if (fds[k] < 0) return false;
    dup2(fds[k], k);
    close(fds[k]);
  }
  return true;
}

// Forks; the child gets `input` on standard input and files for standard
// output and error, changes to `dir` and calls `child`, which must not
// return. The console files live beside `dir`, so the run sees none of them.
template <class Child>
RunResult run_child(const std::filesystem::path& dir, const std::string& input, Child child) {
  namespace fs = std::filesystem;
  const fs::path where = fs::absolute(dir);
  char tmpl[] = "/tmp/frame-console-XXXXXX";
  const fs::path console = mkdtemp(tmpl);
  write_file(console / "in", input);
  // Everything the child uses is made here: a thread of the parent (a FIFO's
  // writer) may hold the allocator's lock at the fork, and the child would
  // wait for it for ever.
  const fs::path in = console / "in", out = console / "out", err = console / "err";
  std::fflush(stdout);
  std::fflush(stderr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (!redirect_console(in, out, err) || chdir(where.c_str()) != 0)
      _exit(127);
    child();
    _exit(127);
  }
  RunResult r;
  int wstatus = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      r.hung = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = read_file(console / "out");
  r.err = read_file(console / "err");
  std::error_code ec;
  fs::remove_all(console, ec);
  return r;
}

}  // namespace detail

// Runs the program `exe` with `args` in `dir`; `setup`, if given, runs in
// the child just before the program starts.
inline RunResult run_program(const char* exe, const std::string& input = "",
                             const std::vector<std::string>& args = {},
                             const std::filesystem::path& dir = ".",
                             const std::function<void()>& setup = {}) {
  std::vector<const char*> argv = {exe};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return detail::run_child(dir, input, [&] {
    if (setup) setup();
    execv(exe, const_cast<char* const*>(argv.data()));
  });
}

// Runs `body` as a program run in the current directory: begin_run, body,
// stop_run, unless the body ends the run first.
template <class F>
RunResult run_in_child(F body, const std::string& input = "") {
  return detail::run_child(".", input, [&] {
    textio::begin_run();
    body();
    textio::stop_run();
  });
}

// Standard input from `input`, standard output and error into files, while
// the object lives; finish() puts the console back and returns what it got.
// For runs inside the test process itself.
class ConsoleCapture {
 public:
  explicit ConsoleCapture(const std::string& input) {
    std::fflush(stdout);
    std::fflush(stderr);
    write_file("stdin.capture", input);
    for (int k = 0; k < 3; ++k) saved_[k] = dup(k);
    detail::redirect_console("stdin.capture", "stdout.capture", "stderr.capture");
  }
  void finish(std::string& out, std::string& err) {
    for (int k = 0; k < 3; ++k) {
      dup2(saved_[k], k);
      close(saved_[k]);
    }
    out = read_file("stdout.capture");
    err = read_file("stderr.capture");
    std::filesystem::remove("stdin.capture");
    std::filesystem::remove("stdout.capture");
    std::filesystem::remove("stderr.capture");
  }

 private:
  int saved_[3];
};

// For reads called outside a run: the end of the run becomes this exception
// (set_run_end_hook(throw_run_end)).
struct RunEnded {
  int status;
};
[[noreturn]] inline void throw_run_end(int status) { throw RunEnded{status}; }

// Calls `body` between begin_run and the end of the run inside the test
// process itself, for tests that look at what the run left in memory; the
// console stays the test's own. Returns the exit status (0 if `body`
// returns without ending the run).
template <class F>
int run_here(F body) {
  textio::set_run_end_hook(throw_run_end);
  int status = 0;
  try {
    textio::begin_run();
    body();
  } catch (const RunEnded& e) {
    status = e.status;
  }
  textio::set_run_end_hook(nullptr);
  return status;
}

}  // namespace test_support
