//===- framecheck_reactions_test.cpp - framecheck with MODEL.JSON's loads ===//
//
// framemodel writes a simply supported beam of 6 m (two bars, IPE 300) with
// two load cases: 10 kN/m all along, 30 kN at each support; and 20 kN at 2 m
// from A, 13.33 kN at A and 6.67 kN at B. framecheck in a case folder takes
// the loads on held components of MODEL.JSON (the folder's own, or the one
// above) off the reactions, and says when it cannot.
//
//===----------------------------------------------------------------------===//
#include "model_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

constexpr double KN = 1000 / 9.80665;  // kgf

std::string bar(const std::string& a, const std::string& b) { return model_support::bar(a, b, "", "IPE300"); }

const std::string BEAM = model_support::ipe300_frame("A = [0.0, 0.0, 0.0]\nM = [3.0, 0.0, 0.0]\nB = [6.0, 0.0, 0.0]\n",
                                                     bar("A", "M") + bar("M", "B"), R"([supports]
A = "pinned"
B = { roller = ["x"] }
[[load_cases]]
name = "dead"
bar_loads = [ { bars = [1, 2], uniform = [0, 0, -10] } ]
)");
const std::string POINT_CASE = R"([[load_cases]]
name = "point"
bar_loads = [ { bars = [1], point = { at = 2.0, force = [0, 0, -20] } } ]
)";

// A beam A-B clamped at both ends under 10 kN/m, and a column B-C from its
// end with 1 kN sideways at its top: the beam's index record is all 0, and
// its member loads go straight to the supports, 20 kN at each.
const std::string CLAMPED = model_support::ipe300_frame("A = [0.0, 0.0, 0.0]\nB = [4.0, 0.0, 0.0]\nC = [4.0, 0.0, 3.0]\n",
                                                        bar("A", "B") + bar("B", "C"), R"([supports]
A = "fixed"
B = "fixed"
[[load_cases]]
name = "w"
bar_loads = [ { bars = [1], uniform = [0, 0, -10] } ]
nodal = [ { node = "C", force = [1, 0, 0] } ]
)");

nlohmann::json framecheck_in(const fs::path& dir) {
  const test_support::RunResult r = test_support::run_program(FRAMECHECK_EXE, "", {"--json"}, dir);
  EXPECT_EQ(0, r.status) << r.out << r.err;
  return nlohmann::json::parse(r.out);
}

// The vertical reaction at each support node: at A, at B.
std::vector<double> vertical(const nlohmann::json& doc) {
  std::vector<double> z;
  for (const auto& r : doc["reactions"])
    if (std::fabs(r["force"][2].get<double>()) > 1e-6) z.push_back(r["force"][2].get<double>());
  return z;
}

TEST(MemberLoads, TheHeldLoadsComeOffTheReactions) {
  test_support::ScratchDir dir;
  write_file("one.toml", BEAM);
  write_file("two.toml", BEAM + POINT_CASE);
  ASSERT_EQ(0, model_support::framemodel({"one.toml", "-o", "one"}).status);
  ASSERT_EQ(0, model_support::framemodel({"two.toml", "-o", "two"}).status);
  write_file("clamped.toml", CLAMPED);
  ASSERT_EQ(0, model_support::framemodel({"clamped.toml", "-o", "clamped"}).status);
  const struct {
    const char* folder;
    std::vector<double> kN;
    int held_bar = 0;  // a bar held at both ends, whose loads the note names
  } cases[] = {{"one", {30, 30}}, {"two/LC1", {30, 30}}, {"two/LC2", {40.0 / 3, 20.0 / 3}}, {"clamped", {20, 20}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const nlohmann::json doc = framecheck_in(c.folder);
    EXPECT_EQ("included", doc["member_loads"]);
    const std::vector<double> z = vertical(doc);
    ASSERT_EQ(c.kN.size(), z.size());
    for (std::size_t k = 0; k < z.size(); ++k) EXPECT_NEAR(c.kN[k] * KN, z[k], 1e-6 * KN);
    EXPECT_EQ("ok", doc["status"]) << doc["warnings"];
    EXPECT_EQ(c.held_bar != 0 ? 1 : 0,
              std::count_if(doc["notes"].begin(), doc["notes"].end(),
                            [&](const nlohmann::json& n) { return n["kind"] == "held" && n["bar"] == c.held_bar; }))
        << doc["notes"];
  }
}

TEST(MemberLoads, WhereTheyCannotBeTakenTheTextSaysNodalLoadsOnly) {
  test_support::ScratchDir dir;
  write_file("two.toml", BEAM + POINT_CASE);
  const struct {
    const char* what;
    std::function<void()> change;
    const char* state;
    const char* text;
  } cases[] = {
      {"another model in the folder",
       [] { write_file("two/LC2/KARKp0.DAT", read_file("two/LC2/KARKp0.DAT") + "\r\n"); }, "not this model's",
       "Member loads: no load case of ../MODEL.JSON has this KARKp0.DAT"},
      {"no COS.DAT", [] { fs::remove("two/LC2/COS.DAT"); }, "no COS.DAT",
       "Member loads: without COS.DAT the reactions are per bar end"},
      {"a MODEL.JSON that is not one", [] { write_file("two/MODEL.JSON", "{}"); }, "unreadable",
       "Member loads: ../MODEL.JSON cannot be read"},
      {"no MODEL.JSON", [] { fs::remove("two/MODEL.JSON"); }, "none",
       "Member loads: no MODEL.JSON, so the reactions and the balance show the nodal loads of KARKp0.DAT only."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("two");
    ASSERT_EQ(0, model_support::framemodel({"two.toml", "-o", "two"}).status);
    c.change();
    EXPECT_EQ(c.state, framecheck_in("two/LC2")["member_loads"]);
    const test_support::RunResult r = test_support::run_program(FRAMECHECK_EXE, "", {}, "two/LC2");
    EXPECT_NE(std::string::npos, r.out.find(c.text)) << r.out;
  }
}

}  // namespace
