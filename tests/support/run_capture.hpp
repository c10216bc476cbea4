//===- run_capture.hpp - Running a whole program run inside a test -------===//
//
// The end of a run normally ends the process; here a hook turns it into an
// exception, and the console is captured into strings. Each run happens in a
// fresh scratch folder that becomes the current directory.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "textio.hpp"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace test_support {

struct RunEnded {
  int status;
};

struct RunResult {
  int status = -1;
  std::string out;  // standard output, bytes as written
  std::string err;  // standard error
};

inline void throw_run_end(int status) { throw RunEnded{status}; }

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

// Standard input from `input`, standard output and error into files, while
// the object lives; finish() puts the console back and returns what it got.
class ConsoleCapture {
 public:
  explicit ConsoleCapture(const std::string& input) {
    std::fflush(stdout);
    std::fflush(stderr);
    write_file("stdin.capture", input);
    for (int k = 0; k < 3; ++k) saved_[k] = dup(k);
    int in = open("stdin.capture", O_RDONLY);
    int out = open("stdout.capture", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open("stderr.capture", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    close(in);
    close(out);
    close(err);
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

// Runs `body` as a program run: begin_run, body, stop_run. Standard input
// comes from `input`; the console is captured.
template <class F>
RunResult run_in_process(F body, const std::string& input = "") {
  RunResult r;
  ConsoleCapture console(input);
  textio::set_run_end_hook(throw_run_end);
  try {
    textio::begin_run();
    body();
    textio::stop_run();
  } catch (const RunEnded& e) {
    r.status = e.status;
  }
  textio::set_run_end_hook(nullptr);
  console.finish(r.out, r.err);
  return r;
}

}  // namespace test_support
