//===- check_json.cpp - framecheck's verdict on a case, from CHECK.JSON ---===//
//
// The page shows the verdict, it does not rest on it: a CHECK.JSON that is
// missing or cannot be read (not a regular file, larger than framecheck
// writes) is said so on the page, and the run goes on.
//
//===----------------------------------------------------------------------===//
#include "framereport.hpp"

#include "small_file.hpp"

namespace framereport {

namespace {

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
  std::string why;
  const std::optional<std::string> bytes = results::read_small_file(folder + "/CHECK.JSON", results::LARGEST_CHECK_JSON, why);
  if (!bytes && why == results::FILE_MISSING) return v;
  v.present = true;
  if (!bytes) {
    v.error = "CHECK.JSON: " + why;
    return v;
  }
  const nlohmann::json doc = nlohmann::json::parse(*bytes, nullptr, false);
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
