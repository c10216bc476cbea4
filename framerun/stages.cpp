//===- stages.cpp - One program run in a case folder, and its verdict ----===//
#include "framerun.hpp"

#include "small_file.hpp"
#include "package/files.hpp"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace framerun {
namespace {

// A descriptor of a file framerun opened for a child; closed at the end.
class Opened {
 public:
  Opened(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
  ~Opened() {
    if (fd_ >= 0) ::close(fd_);
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

constexpr int WRITE = O_WRONLY | O_CREAT | O_TRUNC;

Stage failed(std::string word, std::vector<std::string> lines = {}) {
  return {Verdict::failed, std::move(word), std::move(lines)};
}

// The verdict on a child that did not end with one of `fine` statuses.
Stage abnormal(const Ended& e, const std::vector<std::string>& lines) {
  if (!e.started) return failed("could not be started: " + e.why);
  if (e.signal != 0) return failed("ended by signal " + std::to_string(e.signal), lines);
  return failed("failed (exit status " + std::to_string(e.status) + ")", lines);
}

std::string path_in(const std::string& folder, const char* name) { return folder + "/" + name; }

}  // namespace

Stage run_framecalc(const Programs& programs, const std::string& folder) {
  const Opened answer(path_in(folder, package::ANSWER_FILE.name), O_RDONLY);
  if (answer.fd() < 0) return failed("not run: " + path_in(folder, package::ANSWER_FILE.name) + " cannot be read");
  const Opened console(path_in(folder, package::CONSOLE_COPY), WRITE);
  if (console.fd() < 0) return failed("not run: " + path_in(folder, package::CONSOLE_COPY) + " cannot be written");
  // Standard output and error into one file, in the order a terminal shows them.
  const Ended e = run_child({programs.framecalc, {}, folder, answer.fd(), console.fd(), console.fd()});
  const std::vector<std::string> lines =
      console_lines(file_text(path_in(folder, package::CONSOLE_COPY), results::LARGEST_CONSOLE));
  if (e.started && e.signal == 0 && e.status == 0) return {Verdict::ok, "ok", lines};
  if (e.started && e.signal == 0 && e.status == 2) return {Verdict::warned, "not positive definite", lines};
  return abnormal(e, lines);
}

Stage run_framecheck(const Programs& programs, const std::string& folder) {
  const Opened json(path_in(folder, package::CHECK_DOCUMENT), WRITE);
  if (json.fd() < 0) return failed("not run: " + path_in(folder, package::CHECK_DOCUMENT) + " cannot be written");
  const Capture err;
  const Ended e = run_child({programs.framecheck, {"--json"}, folder, -1, json.fd(), err.fd()});
  // Its own words: the warnings, or the error, of the document it wrote.
  std::vector<std::string> lines = console_lines(err.text());
  const nlohmann::json doc =
      nlohmann::json::parse(file_text(path_in(folder, package::CHECK_DOCUMENT), results::LARGEST_CHECK_JSON), nullptr, false);
  if (doc.is_object()) {
    if (doc.contains("warnings") && doc["warnings"].is_array()) {
      for (const nlohmann::json& w : doc["warnings"]) {
        if (w.is_object() && w.contains("text") && w["text"].is_string()) lines.push_back(w["text"]);
      }
    }
    if (doc.contains("error") && doc["error"].is_string()) lines.push_back(doc["error"]);
  }
  if (e.started && e.signal == 0 && e.status == 0) return {Verdict::ok, "ok", lines};
  if (e.started && e.signal == 0 && e.status == 2) return {Verdict::warned, "warned", lines};
  return abnormal(e, lines);
}

namespace {

// A program run in `folder` with its console captured.
Stage run_captured(const std::string& exe, const std::string& folder) {
  const Capture console;
  const Ended e = run_child({exe, {}, folder, -1, console.fd(), console.fd()});
  const std::vector<std::string> lines = console_lines(console.text());
  if (e.started && e.signal == 0 && e.status == 0) return {Verdict::ok, "ok", lines};
  return abnormal(e, lines);
}

}  // namespace

Stage run_frameplot(const Programs& programs, const std::string& folder) {
  return run_captured(programs.frameplot, folder);
}

Stage run_framereport(const Programs& programs, const std::string& output) {
  return run_captured(programs.framereport, output);
}

}  // namespace framerun
