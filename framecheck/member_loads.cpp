//===- member_loads.cpp - MODEL.JSON's held loads, for the reactions -----===//
//
// framemodel writes MODEL.JSON in its output folder: the case folder itself
// for one load case, the folder above the case folders for several. A bar's
// member loads reach framecalc only as the equivalent nodal loads on its free
// unknowns; those that fall on held components, and the nodal loads given
// there (MODEL.JSON's "held_loads"), the supports carry straight away, so
// the reactions are the bars' end forces less them. MODEL.JSON is read
// through its one reader (results/model_json.hpp); the load case is the one
// whose digest is this folder's KARKp0.DAT.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include "model_json.hpp"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace framecheck {

namespace {

// framemodel's models are of at most 999 bars, whose MODEL.JSON and
// KARKp0.DAT are far below this; a larger file is no case of theirs, and is
// not read whole to find out.
constexpr long long LARGEST_FILE = 64LL << 20;

bool regular(const char* path) {
  struct stat s;
  return ::stat(path, &s) == 0 && S_ISREG(s.st_mode);
}

// The bytes of a regular file of at most LARGEST_FILE bytes; false, with why,
// when it is larger (as it is found, or grows to while it is read) or cannot
// be read.
bool read_small_file(const std::string& path, std::string& bytes, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = path + ": cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat s;
  const bool too_large = ::fstat(fd, &s) == 0 && s.st_size > LARGEST_FILE;
  bytes.clear();
  char chunk[1 << 16];
  ssize_t got = 0;
  while (!too_large && static_cast<long long>(bytes.size()) <= LARGEST_FILE &&
         (got = ::read(fd, chunk, sizeof chunk)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  const int error = errno;
  ::close(fd);
  if (too_large || static_cast<long long>(bytes.size()) > LARGEST_FILE) {
    why = path + " is " + std::to_string(too_large ? static_cast<long long>(s.st_size) : static_cast<long long>(bytes.size())) +
          (too_large ? "" : " or more") + " bytes, more than the " + std::to_string(LARGEST_FILE) +
          " (64 MiB) a model of framemodel's has; it is not read";
    bytes.clear();
    return false;
  }
  if (got < 0) {
    why = path + ": cannot be read (" + std::strerror(error) + ")";
    return false;
  }
  return true;
}

}  // namespace

MemberLoads find_member_loads(bool geometry_used) {
  MemberLoads m;
  for (const char* path : {"MODEL.JSON", "../MODEL.JSON"})
    if (regular(path)) {
      m.file = path;
      break;
    }
  if (m.file.empty()) return m;
  results::ModelJson model;
  std::string bytes;
  try {
    if (!read_small_file(m.file, bytes, m.why)) {
      m.state = "unreadable";
      return m;
    }
    model = results::parse_model_json(bytes, m.file);
  } catch (const std::exception& e) {  // ModelJsonError, and what parsing may run into (memory)
    m.state = "unreadable";
    m.why = e.what();
    return m;
  }
  m.state = "not this model's";
  std::string unread;
  if (!read_small_file(MODEL_FILE, bytes, unread)) return m;
  const std::string digest = results::model_digest(bytes);
  const results::ModelLoadCase* found = nullptr;
  for (const results::ModelLoadCase& c : model.load_cases)
    if (c.model_digest == digest) found = &c;
  if (!found) return m;
  m.load_case = found->name;
  for (const auto& [bar, loads] : found->member_loads)
    if (!loads.empty()) m.loaded_bars.push_back(bar);
  if (!geometry_used) {
    m.state = "no COS.DAT";
    return m;
  }
  m.state = "included";
  for (const results::ModelBar& b : model.bars)
    for (int end = 1; end <= 2; ++end) m.node_of_end[{b.number, end}] = b.nodes[static_cast<std::size_t>(end - 1)];
  for (const auto& [node, loads] : found->held_loads)
    for (std::size_t k = 0; k < 6; ++k) m.held[node][k] = loads.nodal[k] + loads.member[k];
  return m;
}

}  // namespace framecheck
