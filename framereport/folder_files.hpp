//===- folder_files.hpp - A folder's side files and report, read ---------===//
//
// framecalc's files of one folder, through the one reader of a finished run
// (results/results.hpp), which checks them against each other, numbers the
// nodes by their positions and refuses what does not fit.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "framereport.hpp"
#include "results.hpp"

#include <functional>
#include <span>
#include <string>

namespace framereport {

// The results in `folder` ("." for the current one): the run ends with a
// refusal or a read failure when they are missing, cut or do not belong
// together.
const results::Run& read_folder_results(const std::string& folder);

// The error parameter, each unknown's value from the most precise copy and
// framecalc's end forces of every bar.
void take_results(const results::Run& run, CaseFiles& files);

// Runs `read` with `folder` as the current folder, the readers naming fixed
// files there, and comes back (a run that ends in there ends there).
void in_folder(const std::string& folder, const std::function<void()>& read);

}  // namespace framereport
