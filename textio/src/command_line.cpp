//===- command_line.cpp - --help, --version and refused arguments --------===//
//
// The documentation is where the program is installed (share/doc/frame
// beside its bin folder, found from /proc/self/exe), or in the source tree
// the program was built from; --help names the places that exist.
//
//===----------------------------------------------------------------------===//
#include "command_line.hpp"

#include "line_text.hpp"
#include "textio.hpp"
#include "units.hpp"

#include <climits>
#include <string_view>
#include <unistd.h>

#ifndef FRAME_VERSION
#define FRAME_VERSION "unknown"
#endif
#ifndef FRAME_SOURCE_DOCS
#define FRAME_SOURCE_DOCS "docs"
#endif
#ifndef FRAME_INSTALLED_DOCS
#define FRAME_INSTALLED_DOCS "share/doc/frame"
#endif

namespace textio {
namespace {

// Whether everything put on standard output got there.
bool all_put = true;

// The &= does not short-circuit, so every piece is still written after an earlier one failed, and
// a single failure keeps all_put false until the exit status is chosen.
void put(int fd, std::string_view text) { all_put &= write_fd(fd, text); }

// The installed copy of the file formats: PREFIX/share/doc/frame/model-file.md
// for a program in PREFIX/bin; empty when there is none.
std::string_view installed_docs(char (&path)[PATH_MAX]) {
  // readlink(2) adds no terminating NUL, so the view below takes its length from n.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string_view exe(path, static_cast<std::size_t>(n));
  std::size_t cut = exe.rfind('/');                       // PREFIX/bin
  // With cut at 0 the next search would start at cut - 1, which wraps to npos and scans the whole
  // path again.
  if (cut == std::string_view::npos || cut == 0) return {};
  // For /usr/bin/x the first cut is 8 and this one 4, which leaves /usr as the prefix.
  cut = exe.rfind('/', cut - 1);                          // PREFIX
  if (cut == std::string_view::npos) return {};
  constexpr std::string_view TAIL = "/" FRAME_INSTALLED_DOCS "/model-file.md";
  // The >= keeps one byte free for the NUL that access(2) needs.
  if (cut + TAIL.size() >= sizeof path) return {};
  // This overwrites the buffer that exe views, so from here on only cut may be used.
  TAIL.copy(path + cut, TAIL.size());
  path[cut + TAIL.size()] = '\0';
  if (::access(path, R_OK) != 0) return {};
  // The view points into the caller's buffer and lives no longer than it.
  return std::string_view(path, cut + TAIL.size());
}

void show_help(const ProgramHelp& help) {
  LineText usage;
  usage << "usage: " << help.usage << "\n\n";
  put(1, usage.view());
  put(1, help.about);
  char path[PATH_MAX];
  const std::string_view installed = installed_docs(path);
  constexpr std::string_view SOURCE = FRAME_SOURCE_DOCS "/model-file.md";
  LineText docs;
  docs << "\nDocumentation: the manual page " << help.name << "(1) (man " << help.name
       << "); every file the\npackage reads or writes is described in model-file.md:\n";
  put(1, docs.view());
  if (!installed.empty()) {
    put(1, "  ");
    put(1, installed);
    put(1, "\n");
  }
  // The source tree is also named when no installed copy was found, readable or not, so the help
  // text never ends without a place.
  if (::access(SOURCE.data(), R_OK) == 0 || installed.empty()) {
    put(1, "  ");
    put(1, SOURCE);
    put(1, " (in the source tree)\n");
  }
}

}  // namespace

// Returns only when arg is neither option. Otherwise _exit ends the process at once, without
// destructors or atexit handlers, with status 1 if any output was lost.
void answer_help_or_version(std::string_view arg, const ProgramHelp& help) {
  if (arg == "--help") {
    show_help(help);
    _exit(all_put ? 0 : 1);
  }
  if (arg == "--version") {
    LineText version;
    version << help.name << " (frame) " << FRAME_VERSION << "\n";
    put(1, version.view());
    _exit(all_put ? 0 : 1);
  }
}

void refuse_command_line(const ProgramHelp& help, std::string_view why) {
  LineText line;
  line << help.name << ": " << why << "; usage: " << help.usage << "\r\n";
  put(2, line.view());
  // The failure watch gets the same line as standard error, and must get it before _exit.
  detail::tell_failure_watch(line.view());
  _exit(1);
}

namespace {

[[noreturn]] void refuse_argument(const ProgramHelp& help, std::string_view arg, std::string_view takes) {
  LineText why;
  // At most 100 bytes of the argument are quoted, which bounds the message.
  why << "unknown argument '" << arg.substr(0, 100) << "' (" << help.name << " takes " << takes << ")";
  refuse_command_line(help, why.view());
}

}  // namespace

void take_no_arguments(int argc, char** argv, const ProgramHelp& help) {
  if (argc < 2) return;
  const std::string_view arg = argv[1];
  answer_help_or_version(arg, help);
  // Reached only when the argument was neither --help nor --version, so argv[2] and later never
  // matter.
  refuse_argument(help, arg, "no arguments");
}

// Arguments are judged from left to right: "--utf8 --help" shows the help, while "x --help"
// refuses x. Repeating --utf8 changes nothing. The console code is not switched here, only
// reported to the caller.
bool take_utf8_option(int argc, char** argv, const ProgramHelp& help) {
  bool utf8 = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    answer_help_or_version(arg, help);
    if (arg != UTF8_OPTION) refuse_argument(help, arg, "no arguments but --utf8");
    utf8 = true;
  }
  return utf8;
}

}  // namespace textio
