//===- case_list.cpp - The load cases framemodel wrote -------------------===//
#include "framerun.hpp"

#include <nlohmann/json.hpp>

namespace framerun {

std::vector<Case> read_cases(const std::string& output, std::string& why) {
  const std::string path = output + "/MODEL.JSON";
  const nlohmann::json doc = nlohmann::json::parse(file_text(path), nullptr, false);
  std::vector<Case> cases;
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("load_cases") || !doc["load_cases"].is_array()) {
    why = path + " holds no list of load cases";
    return cases;
  }
  for (const nlohmann::json& c : doc["load_cases"]) {
    if (!c.is_object() || !c.contains("folder") || !c["folder"].is_string()) {
      why = path + ": a load case without its folder";
      return {};
    }
    cases.push_back({c.value("name", std::string()), c["folder"].get<std::string>()});
  }
  if (cases.empty()) why = path + " holds no load case";
  return cases;
}

}  // namespace framerun
