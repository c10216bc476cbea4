//===- geometry_test.cpp - Local axes, angles and COS.DAT's point --------===//
//
// An orientation by a node, a point or a vector must give the axes dircos
// gives for COS.DAT's P3; the default and rolled axes are those of
// frame3dd-format.md.
//
//===----------------------------------------------------------------------===//
#include "direction_cosines.hpp"
#include "model_support.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using model_support::FRAME;
using model_support::with;

// Bar 2 of FRAME from B to `c`, oriented by `orient` (TOML), its axes.
framemodel::BarAxes axes_of(const std::string& c, const std::string& orient) {
  std::string text = with(FRAME, "[5, 0, 4]", c);
  text = with(text, "[nodes]\n", "[nodes]\nP = [3, 7, -2]\n");
  if (!orient.empty()) text = with(text, "nodes = [\"B\", \"C\"]", "nodes = [\"B\", \"C\"]\norient = " + orient);
  const auto s = model_support::steps(text);
  return s.axes[1];
}

void expect_rows(const std::array<double, 9>& want, const std::array<double, 9>& got, double tolerance) {
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(want[k], got[k], tolerance) << "cosine " << k + 1;
}

TEST(Geometry, UnrolledAndRolledAxes) {
  const double s = std::sqrt(0.5);
  const struct {
    const char* what;
    const char* c;
    const char* orient;
    std::array<double, 9> rows;
  } cases[] = {
      {"a beam along X: the global axes", "[5, 0, 4]", "", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"a column up: z along -X", "[0, 0, 9]", "", {0, 0, 1, 0, 1, 0, -1, 0, 0}},
      {"a column down: z along +X", "[0, 0, -1]", "", {0, 0, -1, 0, 1, 0, 1, 0, 0}},
      {"a beam along Y", "[0, 5, 4]", "", {0, 1, 0, -1, 0, 0, 0, 0, 1}},
      {"a rafter in the x-z plane, z up and back", "[5, 0, 9]", "", {s, 0, s, 0, 1, 0, -s, 0, s}},
      {"a beam along X rolled by 90: y up, z along -Y", "[5, 0, 4]", "{ roll = 90 }", {1, 0, 0, 0, 0, 1, 0, -1, 0}},
      {"a column rolled by 30", "[0, 0, 9]", "{ roll = 30 }",
       {0, 0, 1, -0.5, std::sqrt(0.75), 0, -std::sqrt(0.75), -0.5, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_rows(c.rows, axes_of(c.c, c.orient).rotation, 1e-15);
  }
}

TEST(Geometry, NodePointAndVectorGiveDircossAxes) {
  const struct {
    const char* c;
    const char* orient;
    std::array<float, 3> p3;  // the point dircos is given, relative to B = (0, 0, 4)
  } cases[] = {
      {"[5, 0, 4]", "{ node = \"P\" }", {3, 7, -6}},
      {"[5, 2, 7]", "{ point = [3, 7, -2] }", {3, 7, -6}},
      {"[5, 2, 7]", "{ vector = [0, 0, 1] }", {0, 0, 1}},
      {"[-1, 6, 4]", "{ vector = [1, 1, 1] }", {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.c << " " << c.orient);
    const framemodel::BarAxes axes = axes_of(c.c, c.orient);
    std::array<double, 3> end{};
    sscanf(c.c, "[%lf, %lf, %lf]", &end[0], &end[1], &end[2]);
    // dircos's COORD: X1 X2 X3 Y1 Y2 Y3 Z1 Z2 Z3, in metres here (scale is free).
    const std::array<float, 9> coord = {0, float(end[0]), c.p3[0], 0, float(end[1]), c.p3[1],
                                        4, float(end[2]), 4 + c.p3[2]};
    std::array<double, 9> cosines{};
    dircos::direction_cosines(coord, dircos::bar_length(coord), cosines);
    expect_rows(cosines, axes.rotation, 1e-6);  // dircos keeps the normal in float
    EXPECT_NEAR(dircos::bar_length(coord) * 100, axes.length, 1e-9);
  }
}

TEST(Geometry, AnglesAndTheOrientationPoint) {
  const auto a = framemodel::axis_angles({0, 0, 1, 0, 1, 0, -1, 0, 0});
  EXPECT_EQ((std::array<double, 9>{90, 90, 0, 90, 0, 90, 180, 90, 90}), a);
  const auto s = model_support::steps(with(FRAME, "[5, 0, 4]", "[3, 0, 8]"));
  const framemodel::Vec3 p3 = framemodel::orientation_point(s.m.nodes[1].xyz, s.axes[1]);
  // One bar length (500 cm) along local z from B = (0, 0, 400).
  EXPECT_NEAR(-400, p3[0], 1e-9);
  EXPECT_NEAR(0, p3[1], 1e-9);
  EXPECT_NEAR(400 + 300, p3[2], 1e-9);
}

TEST(Geometry, ColumnsARoundingOffVerticalAreNoted) {
  // The unrolled axes change form at |Cz| = 1 exactly: a column that leans
  // by a rounding (1 - |Cz| = 1e-12 here) takes an inclined bar's axes.
  const struct {
    const char* what;
    const char* b;       // node B, the top of the column A-B
    const char* orient;  // of the column
    const char* note;    // MODEL.TOML's; a .3dd file's is always none
  } rows[] = {
      {"vertical", "[0, 0, 4]", "", ""},
      {"leaning toward Y", "[0, 5.66e-6, 4]", "",
       "bar 1 is 1.4e-06 rad off vertical: without orient its local y and z are an inclined bar's, turned 90 "
       "degrees about it from a vertical bar's"},
      {"leaning toward -X", "[-5.66e-6, 0, 4]", "",
       "bar 1 is 1.4e-06 rad off vertical: without orient its local y and z are an inclined bar's, turned 180 "
       "degrees about it from a vertical bar's"},
      {"rolled", "[0, 5.66e-6, 4]", "{ roll = 30 }",
       "bar 1 is 1.4e-06 rad off vertical: without orient its local y and z are an inclined bar's, turned 90 "
       "degrees about it from a vertical bar's"},
      {"oriented by a vector", "[0, 5.66e-6, 4]", "{ vector = [1, 0, 0] }", ""},
      {"leaning clearly", "[0, 1e-3, 4]", "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::string text = with(FRAME, "B = [0, 0, 4]", std::string("B = ") + row.b);
    if (*row.orient) text = with(text, "nodes = [\"A\", \"B\"]", std::string("nodes = [\"A\", \"B\"]\norient = ") + row.orient);
    const auto s = model_support::steps(text);
    EXPECT_EQ(row.note, framemodel::near_vertical_note(s.m, s.axes));
  }
  // framemodel's console gives it for MODEL.TOML alone.
  test_support::ScratchDir dir;
  test_support::write_file("m.toml", with(FRAME, "B = [0, 0, 4]", "B = [0, 5.66e-6, 4]"));
  test_support::write_file("m.3dd", "column\n2\n1 0 0 0 0\n2 0 5.66e-6 4 0\n1\n1 1 1 1 1 1 1\n1\n"
                                    "1 1 2 1 1 1 1 1 1 1 1 0 0\n0 0 1 1 -1\n0\n");
  const auto notes = [](const char* model) {
    framemodel::Options o;
    o.model = model;
    return framemodel::build(o).console;
  };
  const std::vector<std::string> toml = notes("m.toml"), frame3dd = notes("m.3dd");
  EXPECT_EQ(1, std::count(toml.begin(), toml.end(), rows[1].note));
  EXPECT_EQ(0, std::count(frame3dd.begin(), frame3dd.end(), rows[1].note));
}

}  // namespace
