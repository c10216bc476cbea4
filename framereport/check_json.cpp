//===- check_json.cpp - framecheck's verdict on a case, from CHECK.JSON ---===//
//
// The page shows the verdict, it does not rest on it: a CHECK.JSON that is
// missing or cannot be read is said so on the page, and the run goes on.
//
//===----------------------------------------------------------------------===//
#include "framereport.hpp"

#include <fstream>
#include <sstream>

namespace framereport {

namespace {

constexpr std::streamoff LARGEST_CHECK = 16 << 20;

std::vector<Verdict::Finding> findings(const nlohmann::json& list) {
  std::vector<Verdict::Finding> out;
  if (!list.is_array()) return out;
  for (const auto& f : list) {
    if (!f.is_object()) continue;
    Verdict::Finding finding;
    if (f.contains("kind") && f["kind"].is_string()) finding.kind = clean_text(f["kind"].get<std::string>());
    if (f.contains("text") && f["text"].is_string()) finding.text = clean_text(f["text"].get<std::string>());
    out.push_back(std::move(finding));
  }
  return out;
}

}  // namespace

Verdict read_verdict(const std::string& folder) {
  Verdict v;
  std::ifstream in(folder + "/CHECK.JSON", std::ios::binary);
  if (!in) return v;
  v.present = true;
  in.seekg(0, std::ios::end);
  if (in.tellg() > LARGEST_CHECK) {
    v.error = "CHECK.JSON is larger than framecheck writes";
    return v;
  }
  in.seekg(0);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(bytes.str(), nullptr, false);
  if (!doc.is_object() || !doc.contains("status") || !doc["status"].is_string()) {
    v.error = "CHECK.JSON is not framecheck's document";
    return v;
  }
  v.status = clean_text(doc["status"].get<std::string>());
  if (doc.contains("warnings")) v.warnings = findings(doc["warnings"]);
  if (doc.contains("notes")) v.notes = findings(doc["notes"]);
  if (doc.contains("error") && doc["error"].is_string()) v.error = clean_text(doc["error"].get<std::string>());
  return v;
}

}  // namespace framereport
