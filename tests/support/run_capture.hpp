//===- run_capture.hpp - Running a program run from a test ---------------===//
//
// One runner for every test that needs a run to end as a run ends (exit
// status, console, files): the run happens in a child process, either a
// program executed as the user would start it or a function of the tests
// called between begin_run and stop_run. The child's standard input comes
// from a string, its standard output and error are captured (in the
// ConsoleFiles of in_process.hpp), and a run that does not end within 30
// seconds is killed. A program's child can be set up before the program
// starts (a descriptor closed, a limit lowered).
//
// Runs inside the test process itself: in_process.hpp.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "in_process.hpp"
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

// Forks; the child gets `input` on standard input and files for standard
// output and error, changes to `dir` and calls `child`, which must not
// return. The console files live in a folder of their own, so the run sees
// none of them.
template <class Child>
RunResult run_child(const std::filesystem::path& dir, const std::string& input, Child child) {
  namespace fs = std::filesystem;
  const fs::path where = fs::absolute(dir);
  // Everything the child uses is made here: a thread of the parent (a FIFO's
  // writer) may hold the allocator's lock at the fork, and the child would
  // wait for it for ever.
  ConsoleFiles console;
  console.put_input(input);
  std::fflush(stdout);
  std::fflush(stderr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    console.attach();
    if (chdir(where.c_str()) != 0) _exit(127);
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
  console.take(r.out, r.err);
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

}  // namespace test_support
