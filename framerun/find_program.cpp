//===- find_program.cpp - Where the other programs of the package are ----===//
//
// Installed, every program is in one bin folder; in the build tree each is
// in a folder of its own name (build/dev/framecalc/framecalc beside
// build/dev/framerun/framerun). PATH comes last, so a run never mixes an
// installed program with one of another build.
//
//===----------------------------------------------------------------------===//
#include "framerun.hpp"

#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace framerun {
namespace {

bool runnable(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The folder of framerun's own executable, without its last slash.
std::string own_folder() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string exe(path, static_cast<std::size_t>(n));
  return exe.substr(0, exe.rfind('/'));
}

}  // namespace

std::string find_program(std::string_view name) {
  const std::string own = own_folder();
  if (!own.empty()) {
    const std::string beside = own + "/" + std::string(name);
    if (runnable(beside)) return beside;
    const std::size_t cut = own.rfind('/');
    if (cut != std::string::npos && own.substr(cut + 1) == "framerun") {
      const std::string built = own.substr(0, cut + 1) + std::string(name) + "/" + std::string(name);
      if (runnable(built)) return built;
    }
  }
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    const std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + std::string(name);
    if (runnable(candidate)) return candidate;
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
  }
  return {};
}

}  // namespace framerun
