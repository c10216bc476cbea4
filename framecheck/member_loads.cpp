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

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace framecheck {

namespace {

// framemodel's models are of at most 999 bars, some 200 KB; a larger model
// file is no case of a MODEL.JSON, and is not read whole to find out.
constexpr off_t LARGEST_CASE = 64 << 20;

bool regular(const char* path, off_t& size) {
  struct stat s;
  if (::stat(path, &s) != 0 || !S_ISREG(s.st_mode)) return false;
  size = s.st_size;
  return true;
}

}  // namespace

MemberLoads find_member_loads(bool geometry_used) {
  MemberLoads m;
  off_t size = 0;
  for (const char* path : {"MODEL.JSON", "../MODEL.JSON"})
    if (regular(path, size)) {
      m.file = path;
      break;
    }
  if (m.file.empty()) return m;
  results::ModelJson model;
  try {
    model = results::read_model_json(m.file);
  } catch (const results::ModelJsonError& e) {
    m.state = "unreadable";
    m.why = e.what();
    return m;
  }
  m.state = "not this model's";
  if (!regular(MODEL_FILE, size) || size > LARGEST_CASE) return m;
  std::ifstream in(MODEL_FILE, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string digest = results::model_digest(bytes.str());
  const results::ModelLoadCase* found = nullptr;
  for (const results::ModelLoadCase& c : model.load_cases)
    if (c.model_digest == digest) found = &c;
  if (!found) return m;
  m.load_case = found->name;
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
