//===- case_list.cpp - The load cases framemodel wrote -------------------===//
#include "framerun.hpp"

#include "model_json.hpp"

namespace framerun {

// Reads the cases' names and folders from the MODEL.JSON in output. An empty list means failure,
// with the reason in why; on success why is left as it was.
std::vector<Case> read_cases(const std::string& output, std::string& why) {
  std::vector<Case> cases;
  try {
    for (const results::ModelLoadCase& c : results::read_model_json(output + "/MODEL.JSON").load_cases)
      cases.push_back({c.name, c.folder});
  } catch (const results::ModelJsonError& e) {
    why = e.what();
    return {};
  }
  if (cases.empty()) why = output + "/MODEL.JSON holds no load case";
  return cases;
}

}  // namespace framerun
