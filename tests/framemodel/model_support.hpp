//===- model_support.hpp - Models for framemodel's tests -----------------===//
//
// A small valid MODEL.TOML, text edits of it, its steps run in-process, and
// framemodel run as a program in a scratch folder.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "framemodel.hpp"
#include "refusal.hpp"
#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace model_support {

// Units, a material and a section S, as most models here begin.
inline const std::string HEAD = R"(units = { length = "m", force = "kN" }
[materials]
steel = { E = 2.1e8, G = 8.1e7 }
[sections]
S = { A = 1e-3, Jt = 1e-6, Iy = 2e-6, Iz = 1e-6 }
)";

// The [[bars]] table of a bar from node `a` to node `b`, with `more` keys.
inline std::string bar(const std::string& a, const std::string& b, const std::string& more = "",
                       const std::string& section = "S") {
  return "[[bars]]\nnodes = [\"" + a + "\", \"" + b + "\"]\nsection = \"" + section + "\"\nmaterial = \"steel\"\n" + more;
}

// A column A-B and a beam B-C in the x-z plane, fixed at A, loaded at C.
inline const std::string FRAME = HEAD + R"([nodes]
A = [0, 0, 0]
B = [0, 0, 4]
C = [5, 0, 4]
[[bars]]
nodes = ["A", "B"]
section = "S"
material = "steel"
[[bars]]
nodes = ["B", "C"]
section = "S"
material = "steel"
[supports]
A = "fixed"
[[load_cases]]
name = "one"
nodal = [ { node = "C", force = [0, 0, -1] } ]
)";

// `text` with its first `old` replaced by `replacement` (a test's own slip
// if `old` is not there).
inline std::string with(std::string text, std::string_view old, std::string_view replacement) {
  const std::size_t at = text.find(old);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no '" << old << "' in the model";
    return text;
  }
  return text.replace(at, old.size(), replacement);
}

// A plane frame in the x-z plane of IPE 300 bars (units m and kN): its
// nodes, its bars, then its supports and load cases.
inline std::string ipe300_frame(const std::string& nodes, const std::string& bars, const std::string& rest) {
  return R"(units = { length = "m", force = "kN" }
plane = "xz"
[materials]
steel = { E = 2.1e8, G = 8.1e7 }
[sections]
IPE300 = { A = 53.8e-4, Jt = 20.1e-8, Iy = 8356e-8, Iz = 604e-8 }
[nodes]
)" + nodes + bars + rest;
}

inline framemodel::Model toml(const std::string& text) { return framemodel::read_toml("m.toml", text, nullptr); }

// A model through geometry, restraints and numbering.
struct Steps {
  framemodel::Model m;
  std::vector<framemodel::BarAxes> axes;
  framemodel::Restraints r;
  framemodel::Numbering n;
};

inline Steps steps(const std::string& text,
                   framemodel::NumberingOrder order = framemodel::NumberingOrder::small_band) {
  Steps s;
  s.m = toml(text);
  const double extent = framemodel::frame_extent(s.m);
  for (const framemodel::Bar& b : s.m.bars) s.axes.push_back(framemodel::bar_axes(s.m, b, extent));
  s.r = framemodel::restrain(s.m, s.axes, extent);
  s.n = framemodel::number_unknowns(s.m, s.r, order);
  return s;
}

// The refusal line `body` throws, or "" when it refuses nothing.
template <class F>
std::string refusal_of(F body) {
  try {
    body();
  } catch (const framemodel::Refused& r) {
    return r.line;
  }
  return "";
}

// Every file of a folder and its subfolders, by path, with its bytes.
inline std::map<std::string, std::string> tree(const std::filesystem::path& dir = ".") {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    files[std::filesystem::relative(e.path(), dir).string()] =
        e.is_regular_file() ? test_support::read_file(e.path()) : std::string("(folder)");
  return files;
}

// framemodel run as a program in the current folder.
inline test_support::RunResult framemodel(const std::vector<std::string>& args) {
  return test_support::run_program(FRAMEMODEL_EXE, "", args);
}

}  // namespace model_support
