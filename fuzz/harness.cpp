//===- harness.cpp - One program run per fuzz input, in-process ----------===//
#include "harness.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

namespace fuzz {
namespace {

// Turns each fuzz input into files, one captured program run, and a judgement of the console and
// files the run leaves behind. set_up() has to come before the rest: it enters the scratch folder
// that relative file names depend on, and fills real_stderr and console, which finding() and run()
// use. After run(), its RunEnd goes to check_end() for the exit status and messages, while
// check_output() looks at the files. A broken rule leads to finding(), which aborts, so code after
// a check can rely on that check having held.
int real_stderr = -1;
test_support::ConsoleFiles* console = nullptr;

void say(std::string_view text) {
  // A failed write is let go, since finding() aborts right afterwards whether or not the text got
  // out.
  if (::write(real_stderr, text.data(), text.size()) < 0) return;
}

// Printable form of console bytes for a finding.
std::string shown(std::string_view bytes) {
  std::string s;
  // The byte is taken as unsigned, so 0x80 and above exceed 126 and print as hex instead of
  // turning negative.
  for (unsigned char c : bytes.substr(0, 600)) {
    if (c == '\r') s += "\\r";
    else if (c == '\n') s += "\\n";
    else if (c < 32 || c > 126) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      s += hex;
    } else s += static_cast<char>(c);
  }
  return s;
}

bool digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool one_line(std::string_view s) {
  return !s.empty() && s.find('\r') == std::string_view::npos &&
         s.find('\n') == std::string_view::npos;
}

// `e` is one line beginning with `head` (not empty) and ending in CR LF.
bool one_line_from(std::string_view e, std::string_view head) {
  // An empty head never matches, so when check_end() has no note, any text on standard error
  // counts against a normal end.
  return !head.empty() && e.size() > 2 && e.substr(0, head.size()) == head &&
         e.substr(e.size() - 2) == "\r\n" && one_line(e.substr(0, e.size() - 2));
}

// "\r\nrun-time error " code ": " statement ... "\r\n- " cause "\r\n", then
// any lines "- " place "\r\n" that name where it happened.
bool is_failure_message(std::string_view m, std::initializer_list<std::string_view> names) {
  constexpr std::string_view HEAD = "\r\nrun-time error ";
  if (m.substr(0, HEAD.size()) != HEAD) return false;
  m.remove_prefix(HEAD.size());
  const std::size_t split = m.find("\r\n- ");
  // The 6 is the four characters of the separator plus a closing CR LF. An empty cause gets
  // through here and is refused by one_line() further down.
  if (split == std::string_view::npos || m.size() < split + 6 || m.substr(m.size() - 2) != "\r\n")
    return false;
  std::string_view first = m.substr(0, split);
  std::string_view rest = m.substr(split + 4);
  const std::string_view cause = rest.substr(0, rest.find("\r\n"));
  rest.remove_prefix(cause.size() + 2);
  // The text ends in CR LF, so each search for one succeeds and removing end + 2 characters stays
  // within it.
  for (std::size_t end; !rest.empty(); rest.remove_prefix(end + 2)) {
    end = rest.find("\r\n");
    // Once the line is known to start with "- ", end is at least 2 and end - 2 cannot wrap.
    if (rest.substr(0, 2) != "- " || !one_line(rest.substr(2, end - 2))) return false;
  }
  if (!one_line(cause) || first.size() < 7 || !digits(first.substr(1, 4)) || first.substr(5, 2) != ": ")
    return false;
  std::string_view code = first.substr(0, 5);
  std::string_view statement = first.substr(7);
  if (code[0] == 'M') {
    return statement == "MATH" &&
           ((code == "M6101" && cause == "floating-point error: invalid") ||
            (code == "M6103" && cause == "floating-point error: divide by 0") ||
            (code == "M6104" && cause == "floating-point error: overflow"));
  }
  if (code[0] != 'F') return false;
  // The code's first three characters decide which statement must follow. For "F6501:
  // READ(IN.DAT)" the kind is "READ(", and the name is the 12 - 5 - 1 = 6 characters "IN.DAT".
  std::string_view kind = code.substr(0, 3) == "F64"   ? "OPEN("
                          : code.substr(0, 3) == "F65" ? "READ("
                          : code.substr(0, 3) == "F66" ? "WRITE("
                                                       : "?";
  // No kind is empty, so an empty statement fails the first test before back() is reached.
  if (statement.substr(0, kind.size()) != kind || statement.back() != ')') return false;
  std::string_view name = statement.substr(kind.size(), statement.size() - kind.size() - 1);
  for (std::string_view allowed : names)
    if (name == allowed) return true;
  return false;
}

constexpr std::string_view STOP = "Stop - Program terminated.\r\n";
constexpr std::size_t OLD_SIZE = 4096;

std::string old_content() {
  std::string s;
  while (s.size() < OLD_SIZE) s += "OLD!";  // no record end: a leftover tail shows
  return s;
}

}  // namespace

// The runs happen in the scratch folder, so relative paths given to the
// fuzzer (corpus folders, inputs, artifact prefix) are made absolute first.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Both vectors are static because argv points into them after this function has returned.
  static std::vector<std::string> kept;
  static std::vector<char*> args;
  const std::string here = std::filesystem::current_path().string() + "/";
  kept.reserve(static_cast<std::size_t>(*argc));
  for (int k = 0; k < *argc; ++k) {
    std::string a = (*argv)[k];
    for (std::string_view flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
      // With /work as the current folder, "-artifact_prefix=out/" becomes
      // "-artifact_prefix=/work/out/"; an empty or absolute value stays as it is.
      if (a.rfind(flag, 0) == 0 && a.size() > flag.size() && a[flag.size()] != '/')
        a.insert(flag.size(), here);
    }
    if (k > 0 && !a.empty() && a[0] != '-' && a[0] != '/') a.insert(0, here);
    kept.push_back(a);
  }
  // Pointers are taken only once kept is complete, as moving a short string can move its
  // characters too.
  for (std::string& a : kept) args.push_back(a.data());
  args.push_back(nullptr);
  *argv = args.data();
  return 0;
}

void set_up() {
  static bool done = false;
  if (done) return;
  done = true;
  // Named after the process, so that fuzz/run.sh can remove it after a finding.
  static std::string folder;
  for (const char* base : {"/dev/shm", "/tmp"}) {
    folder = std::string(base) + "/frame-fuzz-" + std::to_string(::getpid());
    // A folder that already exists under this name is used as it is, with whatever it holds.
    if (::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST) break;
    folder.clear();
  }
  if (folder.empty() || ::chdir(folder.c_str()) != 0) std::abort();
  // abort() skips this handler, so the folder outlives a finding. The static folder string was
  // built before the handler was registered, and so is still alive when it runs.
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  real_stderr = ::fcntl(2, F_DUPFD_CLOEXEC, 10);
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(real_stderr)));
  // Beside the scratch folder and named after it, for fuzz/run.sh likewise.
  static test_support::ConsoleFiles files(folder + "-console");
  console = &files;
}

RunEnd run(void (*body)(), std::string_view typed) {
  // Set only if body() comes back normally, which tells a plain return from a run that ended
  // itself.
  bool returned = false;
  const RunEnd end = test_support::run_captured(*console, [&] {
    body();
    returned = true;
  }, typed);
  if (returned) finding("a run that returned instead of ending", end);
  // Outputs go through temporaries named .NAME.XXXXXX beside them.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    // The iterator skips "." and "..", so a leading dot means a real entry. Subfolders are not
    // searched.
    if (entry.path().filename().string()[0] == '.') finding("a temporary file left behind", end);
  }
  return end;
}

void put_file(const char* name, std::string_view bytes) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // A short write aborts as well, so no run starts from a truncated input.
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    std::abort();
  ::close(fd);
}

std::string get_file(const char* name) {
  std::string bytes;
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  // A missing file reads like an empty one; file_exists() tells them apart.
  if (fd < 0) return bytes;
  char chunk[4096];
  ssize_t n;
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

bool file_exists(const char* name) {
  struct stat st;
  return ::stat(name, &st) == 0;
}

void remove_file(const char* name) { ::unlink(name); }

void finding(const char* what, const RunEnd& end) {
  std::string text = "\n*** finding: ";
  text += what;
  text += "\n    exit status " + std::to_string(end.status);
  text += "\n    stdout: " + shown(end.out);
  text += "\n    stderr: " + shown(end.err) + "\n";
  say(text);
  std::abort();
}

void check_end(const RunEnd& end, std::initializer_list<std::string_view> names,
               std::string_view refusal, std::string_view note) {
  const bool stopped = end.out.size() >= STOP.size() &&
                       end.out.compare(end.out.size() - STOP.size(), STOP.size(), STOP) == 0;
  const std::string_view e = end.err;
  const bool one_note = one_line_from(e, note);
  if (end.status == 0 || end.status == 2) {
    if (!stopped) finding("a normal end without the stop line", end);
    // Status 2 needs the note line, so a caller that passes no note accepts only status 0 as a
    // normal end.
    if (end.status == 2 && !one_note) finding("exit status 2 without the line that says why", end);
    if (!end.err.empty() && !one_note) finding("a normal end with text on standard error", end);
    return;
  }
  if (end.status != 1) finding("an exit status other than 0, 1 and 2", end);
  if (stopped) finding("a failed run that shows the stop line", end);
  if (is_failure_message(end.err, names)) return;
  if (one_line_from(e, refusal)) return;
  finding("a failure that is neither a run-time error message nor a refusal", end);
}

void plant_old_output(const char* name) { put_file(name, old_content()); }

bool check_output(const char* name, bool text, bool planted, const RunEnd& end) {
  static const std::string OLD = old_content();
  const std::string now = get_file(name);
  // Content equal to the planted text counts as not written.
  if (planted && now == OLD) return false;
  if (now.empty()) {
    if (planted) finding("an output emptied with nothing written into it", end);
    return false;
  }
  // A file not emptied before its first record would keep the old tail.
  if (text && now.compare(now.size() < 2 ? 0 : now.size() - 2, 2, "\r\n") != 0)
    finding("a text output that does not end with a whole record", end);
  // The length is given because the second byte is zero and would otherwise end the literal early.
  if (!text && now.compare(0, 2, std::string_view("\x01\x00", 2)) != 0)
    finding("a binary output that does not start with its lead word", end);
  return true;
}

std::string_view take_file(std::string_view& rest) {
  // Too few bytes for a size yield an empty file and use up the rest, so later calls return empty
  // files too.
  if (rest.size() < 3) {
    rest = {};
    return {};
  }
  // Bytes 05 01 00 give 5 + 1 * 256 = 261.
  const std::size_t size = static_cast<unsigned char>(rest[0]) |
                           static_cast<std::size_t>(static_cast<unsigned char>(rest[1])) << 8 |
                           static_cast<std::size_t>(static_cast<unsigned char>(rest[2])) << 16;
  rest.remove_prefix(3);
  // The result is a view into the input, valid only as long as the input's bytes are.
  const std::string_view file = rest.substr(0, std::min(size, rest.size()));
  rest.remove_prefix(file.size());
  return file;
}

}  // namespace fuzz
