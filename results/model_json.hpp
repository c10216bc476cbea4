//===- model_json.hpp - MODEL.JSON: the model as framemodel built it -----===//
//
// framemodel writes MODEL.JSON beside the case folders; every program that
// needs the model's nodes, names, numbering or member loads reads it through
// this one description (docs/model-json.md gives it key by key):
//
//   const results::ModelJson model = results::read_model_json("MODEL.JSON");
//
// A file that is not such a document throws ModelJsonError, whose text is
// one line naming the file, the key and what was expected and found.
//
// Units: node coordinates in the model's units; everything a case folder's
// files also hold (lengths, stiffnesses, loads, fixed-end forces) in cm and
// kgf, as in KARKp0.DAT.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "member_load.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace results {

inline constexpr std::string_view MODEL_JSON_FORMAT = "frame MODEL.JSON";
inline constexpr int MODEL_JSON_VERSION = 1;

struct ModelNode {
  std::string name;
  std::array<double, 3> xyz{};  // model units
};

struct ModelBar {
  int number = 0;                   // 1, 2, ... as in KARKp0.DAT
  std::optional<std::string> name;  // as given, if any
  std::array<std::string, 2> nodes;
  std::string section, material;
  double length = 0;                // cm, as written to KARKp0.DAT
  // Rows local x, y, z; columns global X, Y, Z (the direction cosines).
  std::array<double, 9> rotation{};
  double EA = 0, EIy = 0, EIz = 0, GJ = 0;  // kgf, kgf*cm2
  std::array<int, 12> index{};              // the bar's index record
};

// Global components ux uy uz rx ry rz of a node, on its held components
// only: the nodal loads given there, and the member loads' equivalent
// nodal loads (-T^T Q_f) that fall there.
struct HeldLoads {
  std::array<double, 6> nodal{};
  std::array<double, 6> member{};
};

struct ModelLoadCase {
  std::string name;
  std::string folder;                 // "." for a model of one case
  std::array<int, 2> answer{1, 1};    // ANSWER.TXT
  std::string model_digest;           // of the folder's KARKp0.DAT bytes
  std::map<std::string, std::array<double, 6>> nodal_loads;  // global
  std::map<int, std::vector<MemberLoad>> member_loads;      // by bar number
  // Q_f: the forces the nodes exert on the bar with both ends clamped,
  // local axes, in the order of the report's end forces.
  std::map<int, std::array<double, 12>> fixed_end_forces;
  std::map<std::string, HeldLoads> held_loads;
};

struct CombinationFactor {
  std::string load_case;
  double factor = 0;
};

struct Combination {
  std::string name;
  std::vector<CombinationFactor> factors;
};

struct Numbering {
  std::string order;  // "small-band" or "as-given"
  int neq = 0;
  int half_band = 0;
  int half_band_as_given = 0;
  // A node's own global components ux uy uz rx ry rz: n >= 1 its unknown,
  // 0 held (a support or the plane), -1 free but stiffened by no bar.
  std::map<std::string, std::array<int, 6>> unknowns;
};

struct ModelJson {
  std::string title;  // UTF-8, as given
  struct {
    std::string file;
    std::string format;  // "toml" or "3dd"
  } source;
  struct {
    std::string length;  // "m", "cm", "mm"
    std::string force;   // "kN", "N", "kgf", "tf"
  } units;
  struct {
    double length = 1;  // one model unit of length in cm
    double force = 1;   // one model unit of force in kgf
  } scale;
  std::optional<std::string> plane;  // "xz", "xy", "yz"
  std::vector<ModelNode> nodes;      // file order
  std::vector<ModelBar> bars;        // by number
  std::map<std::string, std::array<bool, 6>> supports;  // held ux uy uz rx ry rz
  Numbering numbering;
  std::vector<ModelLoadCase> load_cases;
  std::vector<Combination> combinations;
};

class ModelJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and checks a MODEL.JSON; throws ModelJsonError.
ModelJson read_model_json(const std::filesystem::path& path);

// The same from the document's text; `name` stands for the file in messages.
ModelJson parse_model_json(std::string_view text, std::string_view name = "MODEL.JSON");

// The document as framemodel writes it (UTF-8, LF line ends).
std::string model_json_text(const ModelJson& model);

// model_digest: FNV-1a 64 of `bytes`, as 16 lower-case hex digits.
std::string model_digest(std::string_view bytes);

}  // namespace results
