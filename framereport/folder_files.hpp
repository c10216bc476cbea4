//===- folder_files.hpp - A folder's side files and report, read ---------===//
//
// The one place framereport reads st_S.DAT, st_DB.DAT and KARK00.RES: through
// frameplot's readers, which check the three files against each other and
// refuse what does not fit.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "framereport.hpp"
#include "frameplot.hpp"

#include <string>

namespace framereport {

// The results in `folder` ("." for the current one): the run ends with a
// refusal when they are missing, cut or do not belong together.
const frameplot::Plot& read_folder_results(const std::string& folder);

// The error parameter, each unknown's value from the most precise copy and
// framecalc's end forces of every bar.
void take_results(const frameplot::Plot& plot, CaseFiles& files);

}  // namespace framereport
