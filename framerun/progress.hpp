//===- progress.hpp - One line per case and stage on the terminal --------===//
#pragma once

#include "framerun.hpp"

#include <string>

namespace framerun {

// "case 2/3 "wind" (LC2)"; a folder of one case is not named.
std::string case_label(const Case& c, std::size_t number, std::size_t count);

// "LABEL: PROGRAM ..." without its line end (LABEL made by case_label, or
// made safe likewise); end_stage adds the verdict.
void begin_stage(const std::string& label, const char* program);
void end_stage(const Stage& stage);

}  // namespace framerun
