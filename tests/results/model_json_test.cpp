//===- model_json_test.cpp - MODEL.JSON written, read back and refused ---===//
#include "model_json.hpp"
#include "small_file.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>

namespace {

using results::ModelJson;

// A portal: two columns and a beam, one load case with a member load.
ModelJson portal() {
  // The tests below lean on these values: the refusal rows quote bar 2's length of 600, the node
  // names and the unknowns 1..6, so a change here must be carried into their pointers and
  // messages.
  ModelJson m;
  m.title = "Portal — test";
  m.source = {"portal.toml", "toml"};
  m.units = {"m", "kN"};
  // Nodes are given in the source's units and bars in scaled ones: the columns rise 4 in xyz and
  // have length 400, the beam spans 6 and has length 600. One kN becomes about 101.97 in scaled
  // force.
  m.scale.length = 100;
  m.scale.force = 1000 / 9.80665;
  m.plane = "xz";
  m.nodes = {{"A", {0, 0, 0}}, {"B", {0, 0, 4}}, {"C", {6, 0, 4}}, {"D", {6, 0, 0}}};
  // Nine cosines, three for each local axis in turn: a column's x is (0, 0, 1), up Z, its y is Y
  // and its z is (-1, 0, 0). The beam's local axes are the global ones.
  const std::array<double, 9> up = {0, 0, 1, 0, 1, 0, -1, 0, 0};
  const std::array<double, 9> along = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Each bar's number is its place in the list plus one, which the reader insists on. The twelve
  // index entries are six for the first node, then six for the second, with 0 where there is no
  // unknown. Bar 2 has no name, so that the optional name is tried both ways.
  m.bars = {{1, "C1", {"A", "B"}, "HEB200", "steel", 400, up, 1, 2, 3, 4, {0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0}},
            {2, std::nullopt, {"B", "C"}, "IPE300", "steel", 600, along, 5, 6, 7, 8, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}},
            {3, "C2", {"D", "C"}, "HEB200", "steel", 400, up, 1, 2, 3, 4, {0, 0, 0, 0, 0, 0, 4, 0, 5, 0, 6, 0}}};
  m.supports = {{"A", {true, true, true, true, true, true}}, {"D", {true, true, true, false, false, false}}};
  m.numbering.order = "small-band";
  m.numbering.neq = 6;
  m.numbering.half_band = 5;
  m.numbering.half_band_as_given = 5;
  // These agree with the bars' index rows: B's 1, 0, 2, 0, 3, 0 is the second half of bar 1 and
  // the first half of bar 2. D carries a -1, which is accepted here but not in a bar's index.
  m.numbering.unknowns = {{"A", {0, 0, 0, 0, 0, 0}}, {"B", {1, 0, 2, 0, 3, 0}},
                          {"C", {4, 0, 5, 0, 6, 0}}, {"D", {0, 0, 0, 0, -1, 0}}};
  results::ModelLoadCase c;
  c.name = "dead";
  c.folder = ".";
  c.answer = {6, 3};
  c.model_digest = results::model_digest("KARKp0");
  c.nodal_loads["B"] = {1000, 0, 0, 0, 0, 0};
  // The fields are kind, axis, x1, x2, w1, w2, x and value. A distributed load uses the middle
  // four and leaves the last two 0; a point load or a moment does the reverse. The key 2 is the
  // bar's number, not its place in the list.
  c.member_loads[2] = {{results::LoadKind::distributed, 2, 0, 600, -5, -5, 0, 0},
                       {results::LoadKind::point, 2, 0, 0, 0, 0, 300, -100},
                       {results::LoadKind::moment, 1, 0, 0, 0, 0, 150, 2500}};
  c.fixed_end_forces[2] = {0, 0, 1550, 0, -150000, 0, 0, 0, 1550, 0, 150000, 0};
  c.held_loads["A"] = {{0, 0, 0, 0, 0, 0}, {0, 0, 775, 0, 0, 0}};
  m.load_cases = {c};
  m.combinations = {{"ULS", {{"dead", 1.35}}}};
  return m;
}

TEST(ModelJson, ReadsBackWhatItWrites) {
  const ModelJson m = portal();
  // Kept so that it can be compared with a second writing at the end, which also covers fields
  // that have no check of their own here.
  const std::string text = results::model_json_text(m);
  const ModelJson r = results::parse_model_json(text);
  EXPECT_EQ(m.title, r.title);
  EXPECT_EQ("kN", r.units.force);
  EXPECT_DOUBLE_EQ(m.scale.force, r.scale.force);
  EXPECT_EQ("xz", r.plane.value());
  ASSERT_EQ(4u, r.nodes.size());
  EXPECT_EQ("C", r.nodes[2].name);
  EXPECT_EQ(6.0, r.nodes[2].xyz[0]);
  ASSERT_EQ(3u, r.bars.size());
  EXPECT_EQ("C1", r.bars[0].name.value());
  EXPECT_FALSE(r.bars[1].name.has_value());
  EXPECT_EQ(m.bars[2].index, r.bars[2].index);
  EXPECT_EQ(m.bars[0].rotation, r.bars[0].rotation);
  EXPECT_EQ(m.supports, r.supports);
  EXPECT_EQ(m.numbering.unknowns, r.numbering.unknowns);
  ASSERT_EQ(1u, r.load_cases.size());
  const results::ModelLoadCase& c = r.load_cases[0];
  // The outer parentheses keep the macro from taking the comma inside the braces as one between
  // its arguments.
  EXPECT_EQ((std::array<int, 2>{6, 3}), c.answer);
  EXPECT_EQ(m.load_cases[0].model_digest, c.model_digest);
  // JSON object keys are strings, so finding the number 2 shows that the key "2" was turned back
  // into a bar number. A missing key makes at() throw, which fails the test.
  ASSERT_EQ(3u, c.member_loads.at(2).size());
  EXPECT_EQ(results::LoadKind::moment, c.member_loads.at(2)[2].kind);
  EXPECT_EQ(1, c.member_loads.at(2)[2].axis);
  EXPECT_EQ(2500, c.member_loads.at(2)[2].value);
  EXPECT_EQ(-5, c.member_loads.at(2)[0].w2);
  EXPECT_EQ(m.load_cases[0].fixed_end_forces, c.fixed_end_forces);
  EXPECT_EQ(775, c.held_loads.at("A").member[2]);
  ASSERT_EQ(1u, r.combinations.size());
  EXPECT_EQ("dead", r.combinations[0].factors[0].load_case);
  // Compared exactly, not within a tolerance: the digits written must give back the very same
  // double.
  EXPECT_EQ(1.35, r.combinations[0].factors[0].factor);
  // The text is the same again when written from what was read.
  EXPECT_EQ(text, results::model_json_text(r));
}

// The empty text gives FNV-1a's 64-bit starting value unchanged; the others go through its step
// for each byte, an exclusive or followed by a multiplication.
TEST(ModelJson, DigestIsFnv1a64) {
  EXPECT_EQ("cbf29ce484222325", results::model_digest(""));
  EXPECT_EQ("af63dc4c8601ec8c", results::model_digest("a"));
  EXPECT_EQ("85944171f73967e8", results::model_digest("foobar"));
}

// Each row spoils one key of the portal's document and names the message.
TEST(ModelJson, RefusesABadDocumentWithTheKeyAndWhatWasFound) {
  using nlohmann::json;
  // Starting from a document the reader accepts means that the one spoilt key is the only cause of
  // a refusal.
  const json good = json::parse(results::model_json_text(portal()));
  // In a pointer, a number is a place in an array but a key in an object: in member_loads/2/0, the
  // 2 is bar 2's key and the 0 its first load.
  const struct {
    const char* pointer;
    json value;
    const char* message;
  } rows[] = {
      {"/format", "frame model", "MODEL.JSON: format: expected \"frame MODEL.JSON\", found \"frame model\""},
      {"/version", 2, "MODEL.JSON: version: expected 1, found 2"},
      {"/bars/1/index", json::array({1, 2}), "MODEL.JSON: bars[1].index: expected an array of 12 integers, found an array of 2 values"},
      {"/bars/0/index/6", 7, "MODEL.JSON: bars[0].index[6]: expected 0 or an unknown 1..6, found 7"},
      {"/bars/0/nodes/1", "Q", "MODEL.JSON: bars[0].nodes[1]: expected the name of a node, found \"Q\""},
      {"/bars/2/number", 4, "MODEL.JSON: bars[2].number: expected 3, found 4"},
      {"/bars/0/EA", "big", "MODEL.JSON: bars[0].EA: expected a number, found a string"},
      {"/nodes/1/name", "A", "MODEL.JSON: nodes[1].name: expected a name not yet given, found \"A\""},
      {"/supports/A/2", 1, "MODEL.JSON: supports[\"A\"][2]: expected a boolean, found an integer"},
      {"/numbering/unknowns/B/0", 9, "MODEL.JSON: numbering.unknowns[\"B\"][0]: expected -1, 0 or an unknown 1..6, found 9"},
      {"/load_cases/0/model_digest", "XYZ", "MODEL.JSON: load_cases[0].model_digest: expected 16 lower-case hex digits, found \"XYZ\""},
      {"/load_cases/0/member_loads/2/0/axis", "w", "MODEL.JSON: load_cases[0].member_loads[\"2\"][0].axis: expected \"x\", \"y\" or \"z\", found \"w\""},
      {"/load_cases/0/fixed_end_forces/7", json::array(), "MODEL.JSON: load_cases[0].fixed_end_forces[\"7\"]: expected the number of a bar, found \"7\""},
      {"/load_cases/0/answer/0", 0, "MODEL.JSON: load_cases[0].answer[0]: expected an unknown 1..6, found 0"},
      {"/combinations/0/factors/0/case", "wind", "MODEL.JSON: combinations[0].factors[0].case: expected the name of a load case, found \"wind\""},
      {"/plane", "xx", "MODEL.JSON: plane: expected null, \"xz\", \"xy\" or \"yz\", found \"xx\""},
      // Numbers beyond any frame's, and loads outside their bar: the
      // programs that draw and report them need not meet their overflow.
      {"/load_cases/0/member_loads/2/0/w1", -1e307,
       "MODEL.JSON: load_cases[0].member_loads[\"2\"][0].w1: expected a number of at most 1e30 in size, found -1e+307"},
      {"/load_cases/0/fixed_end_forces/2/4", 1e31,
       "MODEL.JSON: load_cases[0].fixed_end_forces[\"2\"][4]: expected a number of at most 1e30 in size, found 1e+31"},
      {"/bars/1/EIy", 1e300, "MODEL.JSON: bars[1].EIy: expected a number of at most 1e30 in size, found 1e+300"},
      {"/bars/1/length", 0, "MODEL.JSON: bars[1].length: expected a positive number, found 0"},
      {"/load_cases/0/member_loads/2/0/x2", 601,
       "MODEL.JSON: load_cases[0].member_loads[\"2\"][0]: expected 0 <= x1 < x2 <= 600, the bar's length, found x1 = 0, x2 = 601"},
      {"/load_cases/0/member_loads/2/0/x1", 600,
       "MODEL.JSON: load_cases[0].member_loads[\"2\"][0]: expected 0 <= x1 < x2 <= 600, the bar's length, found x1 = 600, x2 = 600"},
      {"/load_cases/0/member_loads/2/1/x", -1,
       "MODEL.JSON: load_cases[0].member_loads[\"2\"][1].x: expected 0 <= x <= 600, the bar's length, found -1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pointer);
    json bad = good;
    // Assigning through the pointer replaces a value, or adds the key if it is absent, which is
    // how fixed_end_forces gains an entry for a bar 7 that does not exist.
    bad[json::json_pointer(row.pointer)] = row.value;
    try {
      results::parse_model_json(bad.dump());
      // Reached only when the parser returns normally. It records a failure without leaving the
      // loop, so the remaining rows still run.
      ADD_FAILURE() << "read without a refusal";
    } catch (const results::ModelJsonError& e) {
      EXPECT_EQ(row.message, std::string(e.what()));
    }
  }
  // A load at the very end of its bar is within it.
  json at_end = good;
  // A point load may stand at x = 600, while a distributed load must begin before 600 because its
  // x1 has to be less than its x2.
  at_end[json::json_pointer("/load_cases/0/member_loads/2/1/x")] = 600;
  EXPECT_EQ(600, results::parse_model_json(at_end.dump()).load_cases[0].member_loads.at(2)[1].x);
  // A key taken away, and text that is not JSON.
  json missing = good;
  // With the key gone there is no value to point at, so the message names the bar that lacks it.
  missing["bars"][0].erase("section");
  // The inner catch checks the wording and throws again, so that EXPECT_THROW still sees the
  // exception; if nothing is thrown, EXPECT_THROW itself fails.
  EXPECT_THROW(
      {
        try {
          results::parse_model_json(missing.dump());
        } catch (const results::ModelJsonError& e) {
          EXPECT_STREQ("MODEL.JSON: bars[0]: expected the key \"section\", found none", e.what());
          throw;
        }
      },
      results::ModelJsonError);
  try {
    // The second argument takes the place of MODEL.JSON at the head of the message. The text is 11
    // characters long, so the parser meets its end at column 12. Only the start of the message is
    // compared, leaving the library's further wording free.
    results::parse_model_json("{\"format\": ", "out/MODEL.JSON");
    ADD_FAILURE();
  } catch (const results::ModelJsonError& e) {
    EXPECT_EQ(0u, std::string(e.what()).find("out/MODEL.JSON: not JSON: parse error at line 1, column 12")) << e.what();
  }
  // A number no double holds is not JSON the reader takes either.
  try {
    // 1e400 is beyond the largest double, about 1.8e308, so it fails while the text is being
    // parsed, before the reader's own limit of 1e30 can apply.
    results::parse_model_json("{\"format\": 1e400}");
    ADD_FAILURE();
  } catch (const results::ModelJsonError& e) {
    EXPECT_EQ(0u, std::string(e.what()).find("MODEL.JSON: not JSON: number overflow")) << e.what();
  }
}

// Only a regular file of at most its bound is read, and whatever stands in
// its place ends the read at once: a FIFO with no writer, a link to a
// device that never ends, a file larger than any MODEL.JSON framemodel
// writes (sparse: it takes no room).
TEST(ModelJson, OnlyASmallRegularFileIsRead) {
  namespace fs = std::filesystem;
  // mkdtemp writes the folder's final name over the X's, so this has to be a writable array and
  // not a pointer to a literal.
  char folder_name[] = "/tmp/frame-model-json-XXXXXX";
  const fs::path folder = ::mkdtemp(folder_name);
  // Opening a FIFO for reading normally waits for a writer, so a reader that did so would hang
  // this test instead of failing it.
  ASSERT_EQ(0, ::mkfifo((folder / "fifo").c_str(), 0644));
  fs::create_symlink("/dev/zero", folder / "zero");
  fs::create_directory(folder / "directory");
  // resize_file needs a file that exists, so an empty one is made first and then stretched to one
  // byte over the bound.
  std::ofstream(folder / "large").close();
  fs::resize_file(folder / "large", results::LARGEST_MODEL_JSON + 1);
  const struct {
    const char* name;
    const char* message;
  } rows[] = {
      {"missing", ": no such file"},
      {"fifo", ": not a regular file"},
      {"zero", ": not a regular file"},
      {"directory", ": not a regular file"},
      {"large", ": larger than 64 MiB"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = (folder / row.name).string();
    try {
      results::read_model_json(path);
      ADD_FAILURE() << "read without a refusal";
    } catch (const results::ModelJsonError& e) {
      EXPECT_EQ(path + row.message, e.what());
    }
  }

  // The bound itself is read; one byte more is not.
  std::ofstream(folder / "small") << "0123456789";
  std::string why;
  // A refusal would show up as "none" against the expected digits. The file holds ten bytes,
  // exactly the bound given.
  EXPECT_EQ("0123456789", results::read_small_file(folder / "small", 10, why).value_or("none"));
  EXPECT_FALSE(results::read_small_file(folder / "small", 9, why));
  // The reason comes without the file's path, unlike the messages of read_model_json above, which
  // begin with it.
  EXPECT_EQ("larger than 9 bytes", why);
  // The link is removed, not the device it points to.
  fs::remove_all(folder);
}

}  // namespace
