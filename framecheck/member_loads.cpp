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
#include "small_file.hpp"

#include <exception>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace framecheck {

namespace {

bool regular(const char* path) {
  struct stat s;
  return ::stat(path, &s) == 0 && S_ISREG(s.st_mode);
}

// The bytes of a regular file within `bound` (the package's one reader of
// small files); false, with why, otherwise.
bool read_whole(const std::string& path, std::size_t bound, std::string& bytes, std::string& why) {
  std::optional<std::string> read = results::read_small_file(path, bound, why);
  if (read) bytes = std::move(*read);
  return read.has_value();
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
    if (!read_whole(m.file, results::LARGEST_MODEL_JSON, bytes, m.why)) {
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
  if (!read_whole(MODEL_FILE, results::LARGEST_MODEL_FILE, bytes, unread)) return m;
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
