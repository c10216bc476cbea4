//===- check_support.hpp - Running framecheck's checks on a folder -------===//
//
// Each check runs in a scratch folder holding the model's files; a read
// failure ends the run, which the hook turns into an exception.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "framecheck.hpp"
#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace check_support {

using Files = std::map<std::string, std::string>;  // name -> bytes

inline Files folder_files(const std::filesystem::path& dir) {
  Files files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().filename().string()] = test_support::read_file(e.path());
  return files;
}

inline Files example_files(const std::string& name) {
  Files f = folder_files(std::filesystem::path(EXAMPLES_DIR) / name);
  return {{"KARKp0.DAT", f.at("KARKp0.DAT")}, {"COS.DAT", f.at("COS.DAT")}};
}

inline Files case_files(const std::string& name) {
  Files f = folder_files(std::filesystem::path(CASES_DIR) / name);
  f.erase("README");
  return f;
}

// Line `line` (from 1) of a CR LF text replaced by `text`.
inline std::string with_line(const std::string& bytes, int line, const std::string& text) {
  std::size_t start = 0;
  for (int k = 1; k < line; ++k) start = bytes.find('\n', start) + 1;
  const std::size_t end = bytes.find("\r\n", start);
  return bytes.substr(0, start) + text + bytes.substr(end);
}

// The files of example `name`, line `line` of its model replaced by `text`.
inline Files example_with_line(const std::string& name, int line, const std::string& text) {
  Files f = example_files(name);
  f["KARKp0.DAT"] = with_line(f["KARKp0.DAT"], line, text);
  return f;
}

// check_model on `files` in a scratch folder, as framecheck's main runs it.
inline framecheck::Findings check(const Files& files) {
  test_support::ScratchDir dir;
  for (const auto& [name, bytes] : files) test_support::write_file(name, bytes);
  struct Hook {
    Hook() { textio::set_run_end_hook(test_support::throw_run_end); }
    ~Hook() { textio::set_run_end_hook(nullptr); }
  } hook;
  textio::begin_run();
  return framecheck::check_model();
}

inline int count_kind(const framecheck::Findings& f, const std::string& kind) {
  int n = 0;
  for (const framecheck::Finding& w : f.warnings) n += w.kind == kind;
  return n;
}

// The text of the first finding of `kind` that holds `part`, or "".
inline std::string finding_with(const std::vector<framecheck::Finding>& list, const std::string& kind,
                                const std::string& part) {
  for (const framecheck::Finding& w : list)
    if (w.kind == kind && w.text.find(part) != std::string::npos) return w.text;
  return "";
}
inline std::string warning_with(const framecheck::Findings& f, const std::string& kind,
                                const std::string& part) {
  return finding_with(f.warnings, kind, part);
}
inline std::string note_with(const framecheck::Findings& f, const std::string& kind, const std::string& part) {
  return finding_with(f.notes, kind, part);
}

// Whether a finding of `kind` names bar `bar` (0: none) and line `line` of
// `file` (0: none).
inline bool names(const std::vector<framecheck::Finding>& list, const std::string& kind, int bar,
                  const char* file, int line) {
  for (const framecheck::Finding& w : list)
    if (w.kind == kind && w.bar == bar && w.line == line &&
        (line == 0 || (w.file && std::string(w.file) == file)))
      return true;
  return false;
}

inline std::string all_findings(const std::vector<framecheck::Finding>& list) {
  std::string s;
  for (const framecheck::Finding& w : list)
    s += w.kind + " (bar " + std::to_string(w.bar) + ", " + (w.file ? w.file : "-") + " line " +
         std::to_string(w.line) + "): " + w.text + "\n";
  return s;
}
inline std::string all_warnings(const framecheck::Findings& f) { return all_findings(f.warnings); }

}  // namespace check_support
