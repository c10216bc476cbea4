//===- model.hpp - A frame model as read, before it is numbered ----------===//
//
// Both readers (read_toml.cpp, read_3dd.cpp) fill one Model. Values are held
// in the package's units, cm and kgf, converted as they are read; only the
// node coordinates keep their model units too, for MODEL.JSON. Everything a
// later step may refuse keeps its place in the file.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "units.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace framemodel {

using Vec3 = std::array<double, 3>;

// Line and column (from 1) of a value in the model file; 0 when the value
// stands nowhere (a default).
struct Place {
  int line = 0;
  int column = 0;
};

enum class SourceFormat { toml, frame3dd };

struct Node {
  std::string name;
  Vec3 xyz{};        // cm
  Vec3 xyz_model{};  // model units, as given
  Place at;
};

// How a bar's section is turned about its axis (geometry.cpp).
enum class OrientKind {
  standard,  // the unrolled axes of frame3dd-format.md
  roll,      // those axes turned by `roll` degrees about local x
  node,      // local z toward node `node`
  point,     // local z toward the point `v` (cm)
  vector,    // local z along the part of `v` square to the bar
};

struct Orientation {
  OrientKind kind = OrientKind::standard;
  int node = -1;
  Vec3 v{};
  double roll = 0;  // degrees
  Place at;
};

// The rotations freed at one bar end: about global X, Y, Z, or about the
// bar's own local x, y, z (made only where that axis is a global one).
struct Release {
  std::array<bool, 3> global{};
  std::array<bool, 3> local{};
  Place at;
};

struct Bar {
  int number = 0;    // 1, 2, ... in file order
  std::string name;  // empty: none given
  std::array<int, 2> nodes{};  // indices into Model::nodes
  std::string section, material;
  double E = 0, G = 0;                  // kgf/cm2
  double A = 0, Jt = 0, Iy = 0, Iz = 0; // cm2, cm4
  std::optional<double> density;        // self-weight: density * A * gravity per cm
  Orientation orient;
  std::array<Release, 2> release;
  Place at;
};

struct Support {
  int node = 0;
  std::array<bool, 6> held{};  // ux uy uz rx ry rz
  Place at;
};

enum class BarLoadKind { distributed, point, moment };
enum class LoadAxes { local, global, projected };

// A load on a bar as given; member_loads.cpp turns it into local pieces.
struct BarLoad {
  int bar = 0;  // index into Model::bars
  BarLoadKind kind = BarLoadKind::distributed;
  LoadAxes axes = LoadAxes::global;
  bool whole = true;      // distributed over the whole bar (x1, x2 unused)
  double x1 = 0;          // cm from the bar's first end
  std::optional<double> x2;  // cm from the first end; none given: the bar's end
  Vec3 w1{}, w2{};        // kgf/cm at x1 and x2
  double x = 0;           // point and moment: cm from the first end
  Vec3 value{};           // kgf, or kgf*cm
  Place at;
};

struct NodalLoad {
  int node = 0;
  Vec3 force{}, moment{};  // kgf, kgf*cm, global
  Place at;
};

struct LoadCase {
  std::string name;
  Vec3 gravity{};  // self-weight per cm = density * A * gravity
  bool has_gravity = false;
  Place gravity_at;
  std::vector<NodalLoad> nodal;
  std::vector<BarLoad> bar_loads;
  Place at;
};

struct CombinationFactor {
  int load_case = 0;
  double factor = 0;
};

struct Combination {
  std::string name;
  std::vector<CombinationFactor> factors;
  Place at;
};

// Plane frames: the global axis square to the plane (0 X, 1 Y, 2 Z).
enum class Plane { none, xz, xy, yz };
// A plane frame's plane as MODEL.TOML names it.
inline const char* plane_name(Plane p) { return p == Plane::xz ? "xz" : p == Plane::xy ? "xy" : "yz"; }

struct Model {
  std::string file;  // as named on the command line
  SourceFormat format = SourceFormat::toml;
  std::string title;  // UTF-8
  Units units;
  Plane plane = Plane::none;
  Place plane_at;
  std::array<int, 2> answer{1, 1};
  Place answer_at;
  std::vector<Node> nodes;
  std::vector<Bar> bars;
  std::vector<Support> supports;
  std::vector<LoadCase> cases;
  std::vector<Combination> combinations;
  std::vector<std::string> notes;  // one line each, for the console
};

}  // namespace framemodel
