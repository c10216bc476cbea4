//===- readers_test.cpp - MODEL.TOML and .3dd files into a Model ---------===//
#include "model_support.hpp"

#include <cmath>

namespace {

using model_support::FRAME;
using model_support::with;

// The numbers in the text stay the same in each row and only the units change, so each expected
// value is the number times its row's factors.
TEST(ReadToml, ValuesInTheFilesUnitsBecomeCmAndKgf) {
  const struct {
    const char* units;
    double cm, kgf;
  } rows[] = {{"{ length = \"m\", force = \"kN\" }", 100, 1000 / 9.80665},
              {"{ length = \"mm\", force = \"N\" }", 0.1, 1 / 9.80665},
              {"{ length = \"cm\", force = \"tf\" }", 1, 1000},
              {"{ length = \"cm\", force = \"kgf\" }", 1, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.units);
    // The inner call swaps the units; the outer one adds a point load and then a uniform load,
    // which are bar_loads 0 and 1 below.
    const std::string text = with(with(FRAME, "{ length = \"m\", force = \"kN\" }", row.units),
                                  "name = \"one\"", "name = \"one\"\nbar_loads = [ { bars = [2], point = { at = 2, "
                                                    "force = [0, 0, -3] } }, { bars = [2], uniform = [0, 0, -4] } ]");
    const framemodel::Model m = model_support::toml(text);
    const framemodel::Bar& b = m.bars[1];
    // A modulus is force over area. In the first row 2.1e8 times 101.97, divided by 100 squared,
    // is about 2141404 kgf/cm2.
    EXPECT_DOUBLE_EQ(2.1e8 * row.kgf / (row.cm * row.cm), b.E);
    EXPECT_DOUBLE_EQ(1e-3 * row.cm * row.cm, b.A);
    EXPECT_DOUBLE_EQ(2e-6 * std::pow(row.cm, 4), b.Iy);
    EXPECT_DOUBLE_EQ(5 * row.cm, m.nodes[2].xyz[0]);
    // xyz is converted, while xyz_model keeps the file's own number, so it is compared exactly.
    EXPECT_EQ(5, m.nodes[2].xyz_model[0]);
    EXPECT_DOUBLE_EQ(-1 * row.kgf, m.cases[0].nodal[0].force[2]);
    EXPECT_DOUBLE_EQ(2 * row.cm, m.cases[0].bar_loads[0].x);
    EXPECT_DOUBLE_EQ(-3 * row.kgf, m.cases[0].bar_loads[0].value[2]);
    // A distributed load is force per length and is divided by the length factor once, unlike the
    // point load above it.
    EXPECT_DOUBLE_EQ(-4 * row.kgf / row.cm, m.cases[0].bar_loads[1].w1[2]);
  }
}

// The names run Z, B, A, M so that neither sorting them nor following the bars' ends would give
// the expected order. No bar reaches M, and it is still kept.
TEST(ReadToml, NodesKeepTheFilesOrderAndSupportsTheirKinds) {
  const std::string text = with(with(FRAME, "A = [0, 0, 0]\nB = [0, 0, 4]\nC = [5, 0, 4]",
                                     "Z = [0, 0, 0]\nB = [0, 0, 4]\nA = [5, 0, 4]\nM = [1, 1, 1]"),
                                "[supports]\nA = \"fixed\"",
                                "[supports]\nZ = \"fixed\"\nB = { roller = [\"x\", \"z\"] }\nA = [1, 0, true, false, 1, 0]");
  // The bars and the nodal load are renamed along with the nodes, so that no name is left without
  // a node.
  const std::string bars = with(with(with(text, "nodes = [\"A\", \"B\"]", "nodes = [\"Z\", \"B\"]"),
                                     "nodes = [\"B\", \"C\"]", "nodes = [\"B\", \"A\"]"),
                                "node = \"C\"", "node = \"A\"");
  const framemodel::Model m = model_support::toml(bars);
  ASSERT_EQ(4u, m.nodes.size());
  EXPECT_EQ("Z", m.nodes[0].name);
  EXPECT_EQ("B", m.nodes[1].name);
  EXPECT_EQ("A", m.nodes[2].name);
  EXPECT_EQ("M", m.nodes[3].name);
  ASSERT_EQ(3u, m.supports.size());
  EXPECT_EQ((std::array<bool, 6>{true, true, true, true, true, true}), m.supports[0].held);
  // A roller names its free directions: with x and z free only y is held, and the three rotations
  // stay free.
  EXPECT_EQ((std::array<bool, 6>{false, true, false, false, false, false}), m.supports[1].held);
  // A list of six may mix 1 and 0 with true and false.
  EXPECT_EQ((std::array<bool, 6>{true, false, true, false, true, false}), m.supports[2].held);
}

// Every part of a .3dd file: comments, commas, quotes and semicolons as
// blanks, nodes and elements out of order, and each kind of static load.
const std::string FRAME_3DD = R"("Portal, N and mm"
3  # nodes
3 4000 0 3000 0
1 0 0 0 0
2 0, 0, 3000 0
2 ; # reactions
1 1 1 1 1 1 1
3 "1" 1 1 0 0 0
2 # elements: m n1 n2 Ax Asy Asz Jxx Iyy Izz E G roll density
2 2 3 5380 2000 2000 2.01e5 8.356e7 6.04e6 210000 81000 90 7.85e-9
1 1 2 5380 2000 2000 2.01e5 8.356e7 6.04e6 210000 81000 0 7.85e-9
0 0 10 2.5 -1
2
0 0 -9806.33
1
2 1000 0 0 0 0 5e5
1
2 0 0 -5
1
2 0 0 0 0
  500 2500 -1 -3
  0 0 0 0
1
1 0 0 -2000 1000
0
0
0 0 0
0 0 0 0 0 0
7   # the dynamic data, which is not read: a word here is no fault
modes)";

TEST(Read3dd, EveryPartOfTheFormat) {
  const framemodel::Model m = framemodel::read_3dd("frame.3dd", FRAME_3DD, nullptr);
  EXPECT_EQ("Portal, N and mm", m.title);
  ASSERT_EQ(3u, m.nodes.size());
  // The file gives node 3 first; the model has them by number.
  EXPECT_EQ("1", m.nodes[0].name);
  EXPECT_EQ(3000, m.nodes[1].xyz[2]);   // no units given: as they stand
  EXPECT_EQ(4000, m.nodes[2].xyz[0]);
  ASSERT_EQ(2u, m.supports.size());
  EXPECT_EQ((std::array<bool, 6>{true, true, true, false, false, false}), m.supports[1].held);
  ASSERT_EQ(2u, m.bars.size());
  // Element 1 comes second in the file and first here, and its ends are positions in m.nodes,
  // counted from 0.
  EXPECT_EQ((std::array<int, 2>{0, 1}), m.bars[0].nodes);
  EXPECT_EQ(framemodel::OrientKind::roll, m.bars[1].orient.kind);
  EXPECT_EQ(90, m.bars[1].orient.roll);
  EXPECT_EQ(8.356e7, m.bars[1].Iy);
  EXPECT_EQ(2.01e5, m.bars[1].Jt);
  EXPECT_EQ("2", m.bars[1].section);
  ASSERT_EQ(2u, m.cases.size());
  const framemodel::LoadCase& c = m.cases[0];
  EXPECT_TRUE(c.has_gravity);
  EXPECT_EQ(-9806.33, c.gravity[2]);
  EXPECT_EQ(5e5, c.nodal[0].moment[2]);
  // A trapezoid has a line for each of three directions. Those of x and z are zeros and add no
  // load.
  ASSERT_EQ(3u, c.bar_loads.size());  // uniform, the trapezoid's one direction, point
  EXPECT_EQ(framemodel::LoadAxes::local, c.bar_loads[0].axes);
  EXPECT_EQ(-5, c.bar_loads[0].w1[2]);
  EXPECT_FALSE(c.bar_loads[1].whole);
  EXPECT_EQ(500, c.bar_loads[1].x1);
  EXPECT_EQ(-3, c.bar_loads[1].w2[1]);
  EXPECT_EQ(0, c.bar_loads[1].w2[2]);
  EXPECT_EQ(framemodel::BarLoadKind::point, c.bar_loads[2].kind);
  EXPECT_EQ(1000, c.bar_loads[2].x);
  // The second case has three zeros for gravity, which counts as none.
  EXPECT_FALSE(m.cases[1].has_gravity);
  // The radii and the shear flag are zero in this text; the next test changes both to get notes.
  EXPECT_TRUE(m.notes.empty());
}

TEST(Read3dd, UnitsNamedOnTheCommandLineAndNotes) {
  framemodel::Units units;
  ASSERT_TRUE(framemodel::parse_units("mm,N", units));
  std::string text = with(FRAME_3DD, "0 0 10 2.5 -1", "1 0 10 2.5 -1");
  text = with(text, "1 0 0 0 0", "1 0 0 0 50");
  const framemodel::Model m = framemodel::read_3dd("frame.3dd", text, &units);
  // 3000 mm become 300 cm, since units are passed this time; with nullptr the number would stand
  // as it is.
  EXPECT_DOUBLE_EQ(300, m.nodes[1].xyz[2]);
  EXPECT_EQ(3000, m.nodes[1].xyz_model[2]);
  EXPECT_DOUBLE_EQ(210000 / 9.80665 * 100, m.bars[0].E);
  EXPECT_DOUBLE_EQ(1000 / 9.80665, m.cases[0].nodal[0].force[0]);
  // -5 N/mm is -0.50986 kgf/mm, which is -5.0986 kgf/cm.
  EXPECT_DOUBLE_EQ(-5 / 9.80665 * 10, m.cases[0].bar_loads[0].w1[2]);
  ASSERT_EQ(2u, m.notes.size());
  EXPECT_EQ("node radii (rigid end zones) are ignored, from node 1 on line 4", m.notes[0]);
  EXPECT_EQ("shear deformation (line 12) is not modelled and is ignored", m.notes[1]);
}

}  // namespace
