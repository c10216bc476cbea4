//===- leftovers.cpp - What an earlier run left beside this model's files --===//
//
// framemodel never removes a file it did not write; but a model of several
// cases after one of a single case finds that case's files in the output
// folder, and one of two cases after three finds LC3. framereport refuses
// them; the console names them.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"

#include "package/files.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace framemodel {
namespace {

// n of a case folder's name "LCn", or 0.
int case_number(const std::string& name) {
  if (name.size() < 3 || name.compare(0, 2, "LC") != 0 || name[2] == '0') return 0;
  int n = 0;
  const auto [end, ec] = std::from_chars(name.data() + 2, name.data() + name.size(), n);
  return ec == std::errc() && end == name.data() + name.size() ? n : 0;
}

}  // namespace

std::vector<std::string> left_over(const std::string& output, std::size_t cases) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  std::error_code ec;
  if (cases > 1)
    for (const char* name : package::CASE_FILES)
      if (fs::exists(fs::symlink_status(fs::path(output) / name, ec))) out.push_back(name);
  std::vector<std::pair<int, std::string>> folders;
  for (fs::directory_iterator it(output, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const int n = case_number(name);
    if (n > 0 && (cases == 1 || static_cast<std::size_t>(n) > cases) && it->is_directory(ec)) folders.push_back({n, name});
  }
  std::sort(folders.begin(), folders.end());
  for (const auto& [n, name] : folders) out.push_back(name);
  return out;
}

}  // namespace framemodel
