//===- read_toml.cpp - MODEL.TOML into a Model ----------------------------===//
//
// docs/model-toml.md gives the file value by value. toml++ parses it and
// keeps the line and column of every key and value; this reader walks the
// tables in file order (toml++ keeps a table's keys sorted, so they are put
// back in the order of their places), converts every value to cm and kgf
// and refuses the first fault with its place.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"
#include "refusal.hpp"

#include "package/capacities.hpp"

#include "toml.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>

namespace framemodel {
namespace {

using Entry = std::pair<const toml::key*, const toml::node*>;

// toml++ counts lines and columns from 1, so the `{}` this reader passes to refuse_at for a
// missing key at the top of the file matches no real position.
Place place_of(const toml::source_region& r) {
  return {static_cast<int>(r.begin.line), static_cast<int>(r.begin.column)};
}
Place place_of(const toml::node& n) { return place_of(n.source()); }
Place place_of(const toml::key& k) { return place_of(k.source()); }

// A strict order, as std::sort requires: two equal places are not before one another in either
// direction. The column decides only on a shared line, so 4:9 comes before 5:1 and after 4:2.
bool before(Place a, Place b) { return a.line != b.line ? a.line < b.line : a.column < b.column; }

// Keeps messages to a readable length. A text of 60 bytes comes back whole, and one of 61 loses
// its last byte and gains "...".
std::string cut(std::string_view text) {
  return std::string(text.substr(0, 60)) + (text.size() > 60 ? "..." : "");
}

// What a refusal says it found.
std::string found(const toml::node& n) {
  // Each as_... call returns null when the node has another type, so the first match settles the
  // wording. What remains after the table test is a TOML date, time or date-time.
  if (const auto* s = n.as_string()) return "the string " + in_quotes(cut(s->get()));
  if (const auto* i = n.as_integer()) return "the integer " + std::to_string(i->get());
  if (const auto* f = n.as_floating_point()) return "the number " + shown(f->get());
  if (const auto* b = n.as_boolean()) return b->get() ? "true" : "false";
  if (const auto* a = n.as_array()) return "an array of " + std::to_string(a->size()) + " values";
  if (n.is_table()) return "a table";
  return "a date or time";
}

// The keys of a table in the order the file gives them.
std::vector<Entry> in_file_order(const toml::table& t) {
  std::vector<Entry> entries;
  for (const auto& [key, node] : t) entries.emplace_back(&key, &node);
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return before(place_of(*a.first), place_of(*b.first)); });
  return entries;
}

// Fills one Model from one parsed document. Names are resolved as they are met: nodes, materials
// and sections go into maps first, bars look them up, and supports, loads and combinations look up
// nodes, bars and cases in turn. Every fault goes through refuse_here or refuse_at, which do not
// return, so code after a check may rely on it. The model and the command-line units are borrowed
// and must outlive the reader.
class TomlReader {
 public:
  TomlReader(Model& model, const Units* command_line_units) : m_(model), cli_units_(command_line_units) {}

  void read(const toml::table& top);

 private:
  Model& m_;
  // Null when the command line gave no units. read_units is the one place that looks at it.
  const Units* cli_units_;
  // From a node's name to its position in m_.nodes, counted from 0. The std::less<> comparator
  // lets a string_view key be looked up without building a string.
  std::map<std::string, int, std::less<>> node_index_;
  // From a bar's name to its number, counted from 1 as the file counts bars, unlike the two index
  // maps. read_bar_list subtracts 1 to get a position in m_.bars. Unnamed bars have no entry.
  std::map<std::string, int, std::less<>> bar_names_;
  // From a load case's name to its position in m_.cases, counted from 0. Combinations store that
  // position and not the name.
  std::map<std::string, int, std::less<>> case_index_;
  std::set<std::string, std::less<>> combination_names_;
  struct Material {
    double E, G;
    // Empty when the file gives no density, which stays distinct from a density of 0.
    std::optional<double> density;
  };
  struct Section {
    double A, Jt, Iy, Iz;
  };
  // Needed only while reading: read_bar copies the values into each bar, so nothing in the model
  // refers back to these maps.
  std::map<std::string, Material, std::less<>> materials_;
  std::map<std::string, Section, std::less<>> sections_;

  // Being noreturn lets callers such as number() and read_plane() end an else branch here without
  // returning a value.
  [[noreturn]] void refuse_here(Place at, std::string_view expected, std::string_view found_text) const {
    refuse_at(m_.file, at, expected, found_text);
  }

  // Readers call this before they take values from a table, so a misspelt optional key is refused
  // and not silently ignored. With several unknown keys the earliest in the file is reported, and
  // the message lists the permitted ones.
  void only_keys(const toml::table& t, std::initializer_list<std::string_view> keys, std::string_view what) const {
    for (const auto& [key, node] : in_file_order(t)) {
      if (std::find(keys.begin(), keys.end(), key->str()) != keys.end()) continue;
      std::string list;
      for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
      refuse_here(place_of(*key), "a key of " + std::string(what) + " (" + list + ")", "the key " + in_quotes(cut(key->str())));
    }
  }

  // A missing key has no place of its own, so the refusal points at the table that lacks it. The
  // returned reference belongs to that table.
  const toml::node& required(const toml::table& t, std::string_view key, std::string_view what) const {
    const toml::node* n = t.get(key);
    if (!n) refuse_here(place_of(t), "the key " + std::string(key) + " in " + std::string(what), "none");
    return *n;
  }

  const toml::table& table(const toml::node& n, std::string_view what) const {
    if (!n.is_table()) refuse_here(place_of(n), "a table for " + std::string(what), found(n));
    return *n.as_table();
  }

  const toml::array& array(const toml::node& n, std::string_view what) const {
    if (!n.is_array()) refuse_here(place_of(n), "an array for " + std::string(what), found(n));
    return *n.as_array();
  }

  std::string text(const toml::node& n, std::string_view what) const {
    if (!n.is_string()) refuse_here(place_of(n), "a string for " + std::string(what), found(n));
    return n.as_string()->get();
  }

  // Takes an integer or a float, so 2 and 2.0 read alike. TOML also allows inf and nan as floats,
  // hence the finite test. No units are applied here; quantity() does that.
  double number(const toml::node& n, std::string_view what) const {
    double v = 0;
    if (const auto* i = n.as_integer()) v = static_cast<double>(i->get());
    else if (const auto* f = n.as_floating_point()) v = f->get();
    else refuse_here(place_of(n), "a number for " + std::string(what), found(n));
    if (!std::isfinite(v)) refuse_here(place_of(n), "a finite number for " + std::string(what), found(n));
    return v;
  }

  // A value of dimension length^l * force^f, in cm and kgf.
  double quantity(const toml::node& n, std::string_view what, int l, int f) const {
    const double raw = number(n, what);
    const double v = raw * m_.units.factor(l, f);
    // The limit applies to the converted value, since a number that fits in the file's units may
    // not fit in cm and kgf. Writing the test as a negated <= also catches a NaN, for which every
    // comparison is false.
    if (!(std::fabs(v) <= FLT_MAX))
      refuse_here(place_of(n), "a value for " + std::string(what) + " within single precision once in cm and kgf (up to 3.4e38)",
                  shown(raw) + " (" + shown(v, 6) + " in cm and kgf)");
    return v;
  }

  double positive(const toml::node& n, std::string_view what, int l, int f) const {
    const double v = quantity(n, what, l, f);
    // Tests the converted value, so a number so small that conversion turns it into 0 is refused
    // along with 0 and negatives.
    if (!(v > 0)) refuse_here(place_of(n), "a positive number for " + std::string(what), found(n));
    return v;
  }

  // The exponents apply to each of the three components. The size test comes first because get(k)
  // returns null beyond the end of the array.
  Vec3 vec3(const toml::node& n, std::string_view what, int l, int f) const {
    const toml::array& a = array(n, what);
    if (a.size() != 3) refuse_here(place_of(n), "3 numbers for " + std::string(what), found(n));
    Vec3 v{};
    for (std::size_t k = 0; k < 3; ++k) v[k] = quantity(*a.get(k), what, l, f);
    return v;
  }

  // Returns the position in m_.nodes, counted from 0. It finds only nodes already read, so
  // read_nodes must run before bars, orientations and nodal loads.
  int node_named(const toml::node& n, std::string_view what) const {
    const std::string name = text(n, what);
    const auto it = node_index_.find(name);
    if (it == node_index_.end()) refuse_here(place_of(n), "the name of a node for " + std::string(what), found(n));
    return it->second;
  }

  void read_units(const toml::table& top);
  void read_plane(const toml::node& n);
  void read_materials(const toml::table& t);
  void read_sections(const toml::table& t);
  void read_nodes(const toml::table& t);
  void read_bar(const toml::table& t, int number);
  Orientation read_orientation(const toml::node& n, const std::string& what) const;
  Release read_release(const toml::node& n, const std::string& what) const;
  void read_supports(const toml::table& t);
  void read_load_case(const toml::table& t);
  std::vector<int> read_bar_list(const toml::node& n, std::string_view what) const;
  void read_bar_load(const toml::table& t, LoadCase& c, const std::string& what) const;
  void read_combination(const toml::table& t);
};

// Settles m_.units, on which every later conversion depends. Units in the file win a place in the
// model only if they agree with the command line when both are given; with neither, the model is
// refused because its numbers would have no scale.
void TomlReader::read_units(const toml::table& top) {
  const toml::node* n = top.get("units");
  if (!n) {
    if (!cli_units_)
      refuse_at(m_.file, {}, "units = { length = ..., force = ... } in the file or --units on the command line", "neither");
    m_.units = *cli_units_;
    return;
  }
  const toml::table& t = table(*n, "the units");
  only_keys(t, {"length", "force"}, "the units");
  // Built apart and copied to m_.units once both names are known and the comparison has passed.
  // length_unit and force_unit also fill in the cm and kgf values of the units.
  Units u;
  const toml::node& length = required(t, "length", "the units");
  const toml::node& force = required(t, "force", "the units");
  u.length = text(length, "the length unit");
  u.force = text(force, "the force unit");
  if (!length_unit(u.length, u.length_cm))
    refuse_here(place_of(length), "a length unit (" + std::string(LENGTH_UNITS) + ")", found(length));
  if (!force_unit(u.force, u.force_kgf))
    refuse_here(place_of(force), "a force unit (" + std::string(FORCE_UNITS) + ")", found(force));
  // The names are compared, not the conversion values. A file in cm read with m on the command
  // line is refused, since either choice would misread one of the two statements.
  if (cli_units_ && (cli_units_->length != u.length || cli_units_->force != u.force))
    refuse_here(place_of(*n), "the units --units names (" + cli_units_->length + "," + cli_units_->force + ")",
                u.length + "," + u.force);
  m_.units = u;
}

void TomlReader::read_plane(const toml::node& n) {
  const std::string p = text(n, "the plane");
  // The place is kept in the model beside the choice. When the file has no plane key this function
  // is not called, and both keep the values Model starts with.
  m_.plane_at = place_of(n);
  if (p == "xz") m_.plane = Plane::xz;
  else if (p == "xy") m_.plane = Plane::xy;
  else if (p == "yz") m_.plane = Plane::yz;
  else refuse_here(place_of(n), "the plane xz, xy or yz", found(n));
}

void TomlReader::read_materials(const toml::table& t) {
  for (const auto& [key, node] : in_file_order(t)) {
    const std::string what = "material " + in_quotes(key->str());
    const toml::table& mt = table(*node, what);
    only_keys(mt, {"E", "G", "density"}, what);
    // Moduli are force over length squared, hence -2 and 1. Braced initialisers are evaluated left
    // to right, so E is checked before G whichever the file writes first.
    Material mat{positive(required(mt, "E", what), "E of " + what, -2, 1),
                 positive(required(mt, "G", what), "G of " + what, -2, 1), std::nullopt};
    if (const toml::node* d = mt.get("density")) {
      // Weight per volume: force over length cubed. With metres, 2500 kgf per cubic metre becomes
      // 2500 / 1000000 = 0.0025. It uses quantity and not positive because 0 is allowed, for a
      // weightless material.
      mat.density = quantity(*d, "the density of " + what, -3, 1);
      if (*mat.density < 0) refuse_here(place_of(*d), "a density of 0 or more for " + what, found(*d));
    }
    // Cannot overwrite an earlier material: TOML forbids a repeated key, so the parser has already
    // refused it. Sections, nodes and supports rely on the same rule.
    materials_[std::string(key->str())] = mat;
  }
}

void TomlReader::read_sections(const toml::table& t) {
  for (const auto& [key, node] : in_file_order(t)) {
    const std::string what = "section " + in_quotes(key->str());
    const toml::table& st = table(*node, what);
    only_keys(st, {"A", "Jt", "Iy", "Iz"}, what);
    // The area scales with length squared and the other three with its fourth power; with metres
    // those factors are 10^4 and 10^8. All four must be above 0.
    sections_[std::string(key->str())] = {positive(required(st, "A", what), "A of " + what, 2, 0),
                                          positive(required(st, "Jt", what), "Jt of " + what, 4, 0),
                                          positive(required(st, "Iy", what), "Iy of " + what, 4, 0),
                                          positive(required(st, "Iz", what), "Iz of " + what, 4, 0)};
  }
}

void TomlReader::read_nodes(const toml::table& t) {
  for (const auto& [key, node] : in_file_order(t)) {
    const std::string what = "node " + in_quotes(key->str());
    // Tested before the node is added, so exactly MAX_NODES nodes pass and the refusal points at
    // the first one too many.
    if (static_cast<int>(m_.nodes.size()) == package::MAX_NODES)
      refuse_here(place_of(*key), "at most " + std::to_string(package::MAX_NODES) + " nodes", "more");
    Node n;
    n.name = key->str();
    n.at = place_of(*key);
    const toml::array& a = array(*node, "the coordinates of " + what);
    if (a.size() != 3) refuse_here(place_of(*node), "3 coordinates for " + what, found(*node));
    for (std::size_t k = 0; k < 3; ++k) {
      // Both forms are kept: the number as written and its value in cm. With metres, 2.5 gives 2.5
      // in xyz_model and 250 in xyz.
      n.xyz_model[k] = number(*a.get(k), "a coordinate of " + what);
      n.xyz[k] = quantity(*a.get(k), "a coordinate of " + what, 1, 0);
    }
    // Must come before the push: the size is then the new node's own index, and n.name has not yet
    // been moved away.
    node_index_[n.name] = static_cast<int>(m_.nodes.size());
    m_.nodes.push_back(std::move(n));
  }
}

Orientation TomlReader::read_orientation(const toml::node& n, const std::string& what) const {
  const std::string of = "the orientation of " + what;
  const toml::table& t = table(n, of);
  only_keys(t, {"node", "point", "vector", "roll"}, of);
  // With unknown keys already refused, a size of 1 means exactly one of the four. This also makes
  // the last branch below sound: when node, point and vector are absent, roll must be there.
  if (t.size() != 1) refuse_here(place_of(n), "one of node, point, vector or roll for " + of, std::to_string(t.size()) + " of them");
  Orientation o;
  o.at = place_of(n);
  if (const toml::node* v = t.get("node")) {
    o.kind = OrientKind::node;
    o.node = node_named(*v, of);
  } else if (const toml::node* p = t.get("point")) {
    o.kind = OrientKind::point;
    o.v = vec3(*p, "the orientation point of " + what, 1, 0);
  } else if (const toml::node* d = t.get("vector")) {
    o.kind = OrientKind::vector;
    // A vector gives only a direction, so it has no dimension and its numbers pass unscaled, while
    // the point above is a position and is converted to cm.
    o.v = vec3(*d, "the orientation vector of " + what, 0, 0);
  } else {
    const toml::node& r = *t.get("roll");
    o.kind = OrientKind::roll;
    o.roll = number(r, "the roll angle of " + what);
  }
  return o;
}

// Accepts either the string "all" or an array of names. Any other string falls through to array()
// and is refused there; an empty array releases nothing.
Release TomlReader::read_release(const toml::node& n, const std::string& what) const {
  Release r;
  r.at = place_of(n);
  constexpr std::string_view GLOBAL[3] = {"rx", "ry", "rz"};
  constexpr std::string_view LOCAL[3] = {"mx", "my", "mz"};
  const bool all = n.is_string() && n.as_string()->get() == "all";
  if (!all) {
    for (const toml::node& e : array(n, "the released rotations of " + what)) {
      const std::string name = text(e, "a released rotation of " + what);
      // Points at the one flag the name stands for, or stays null for an unknown name. For ["rx",
      // "my"] the first pass sets global[0] and the second local[1].
      bool* flag = nullptr;
      for (int k = 0; k < 3; ++k) {
        if (name == GLOBAL[k]) flag = &r.global[k];
        if (name == LOCAL[k]) flag = &r.local[k];
      }
      // Releases the three global rotations and leaves the local flags as they are. It moves on at
      // once because "all" has no single flag and would otherwise be refused as unknown.
      if (name == "all") {
        r.global = {true, true, true};
        continue;
      }
      if (!flag)
        refuse_here(place_of(e), "a rotation to release at " + what + ": rx, ry, rz (global), mx, my, mz (local) or all",
                    found(e));
      // A flag already set means the name was given before, so ["rx", "rx"] is refused at its
      // second entry.
      if (*flag) refuse_here(place_of(e), "each rotation released once at " + what, found(e) + " again");
      *flag = true;
    }
  } else {
    r.global = {true, true, true};
  }
  return r;
}

// The number counts from 1 and serves messages and name lookup. Nodes, sections and materials must
// already be read, because their names are resolved here.
void TomlReader::read_bar(const toml::table& t, int number) {
  Bar b;
  b.number = number;
  b.at = place_of(t);
  std::string what = "bar " + std::to_string(number);
  only_keys(t, {"nodes", "section", "material", "name", "orient", "release"}, what);
  if (const toml::node* name = t.get("name")) {
    b.name = text(*name, "the name of " + what);
    // emplace leaves an existing entry alone, so on a clash the map still holds the earlier bar's
    // number, which the message then quotes.
    if (!bar_names_.emplace(b.name, number).second)
      refuse_here(place_of(*name), "a bar name not yet given", found(*name) + ", the name of bar " + std::to_string(bar_names_[b.name]));
    // Extended only once the name is known to be good, so later refusals show both, as in bar 3
    // ("beam").
    what += " (" + in_quotes(b.name) + ")";
  }
  const toml::node& ends = required(t, "nodes", what);
  const toml::array& a = array(ends, "the nodes of " + what);
  if (a.size() != 2) refuse_here(place_of(ends), "2 nodes for " + what, found(ends));
  // Stores node indices from 0, while the message counts the ends from 1.
  for (std::size_t e = 0; e < 2; ++e) b.nodes[e] = node_named(*a.get(e), "end " + std::to_string(e + 1) + " of " + what);
  if (b.nodes[0] == b.nodes[1])
    refuse_here(place_of(ends), "two different nodes for " + what, "node " + in_quotes(m_.nodes[b.nodes[0]].name) + " twice");

  const toml::node& section = required(t, "section", what);
  b.section = text(section, "the section of " + what);
  const auto s = sections_.find(b.section);
  if (s == sections_.end()) refuse_here(place_of(section), "the name of a section for " + what, found(section));
  const toml::node& material = required(t, "material", what);
  b.material = text(material, "the material of " + what);
  const auto mat = materials_.find(b.material);
  if (mat == materials_.end()) refuse_here(place_of(material), "the name of a material for " + what, found(material));
  // Copied by value, so each bar carries its own properties and the model needs no material or
  // section table. The names are kept beside them.
  b.E = mat->second.E;
  b.G = mat->second.G;
  b.density = mat->second.density;
  b.A = s->second.A;
  b.Jt = s->second.Jt;
  b.Iy = s->second.Iy;
  b.Iz = s->second.Iz;

  if (const toml::node* o = t.get("orient")) b.orient = read_orientation(*o, what);
  if (const toml::node* r = t.get("release")) {
    const std::string of = "the releases of " + what;
    const toml::table& rt = table(*r, of);
    only_keys(rt, {"end1", "end2"}, of);
    // end1 fills release[0] and end2 release[1]. An end that is not mentioned keeps its initial
    // Release.
    for (int e = 0; e < 2; ++e)
      if (const toml::node* end = rt.get(e == 0 ? "end1" : "end2"))
        b.release[e] = read_release(*end, "end " + std::to_string(e + 1) + " of " + what);
  }
  m_.bars.push_back(std::move(b));
}

// Keys are node names, and TOML keys are unique, so a node gets at most one support. The held
// flags run ux, uy, uz, rx, ry, rz, and true means held.
void TomlReader::read_supports(const toml::table& t) {
  for (const auto& [key, node] : in_file_order(t)) {
    Support s;
    s.at = place_of(*key);
    const auto it = node_index_.find(key->str());
    if (it == node_index_.end())
      refuse_here(place_of(*key), "the name of a node for a support", "the key " + in_quotes(cut(key->str())));
    s.node = it->second;
    const std::string what = "the support of node " + in_quotes(key->str());
    if (node->is_string()) {
      const std::string kind = node->as_string()->get();
      if (kind == "fixed") s.held = {true, true, true, true, true, true};
      else if (kind == "pinned") s.held = {true, true, true, false, false, false};
      else refuse_here(place_of(*node), "fixed, pinned, { roller = [...] } or six flags for " + what, found(*node));
    } else if (node->is_table()) {
      const toml::table& rt = *node->as_table();
      only_keys(rt, {"roller"}, what);
      const toml::array& dirs = array(required(rt, "roller", what), "the free directions of " + what);
      // A roller starts as pinned, and each listed direction is then freed. For roller = ["x"] the
      // flags end as false, true, true, false, false, false. The limit of two directions leaves at
      // least one translation held.
      s.held = {true, true, true, false, false, false};
      if (dirs.empty() || dirs.size() > 2)
        refuse_here(place_of(dirs), "one or two free directions (x, y, z) for " + what, found(dirs));
      for (const toml::node& d : dirs) {
        const std::string dir = text(d, "a free direction of " + what);
        const int k = dir == "x" ? 0 : dir == "y" ? 1 : dir == "z" ? 2 : -1;
        if (k < 0) refuse_here(place_of(d), "a free direction x, y or z for " + what, found(d));
        // All three translations start held, so one that is no longer held was freed by an earlier
        // entry of this list.
        if (!s.held[k]) refuse_here(place_of(d), "each free direction once for " + what, found(d) + " again");
        s.held[k] = false;
      }
    } else if (node->is_array()) {
      const toml::array& flags = *node->as_array();
      if (flags.size() != 6)
        refuse_here(place_of(*node), "six flags (ux uy uz rx ry rz) for " + what, found(*node));
      for (std::size_t k = 0; k < 6; ++k) {
        const toml::node& f = *flags.get(k);
        if (const auto* b = f.as_boolean()) s.held[k] = b->get();
        else if (const auto* i = f.as_integer(); i && (i->get() == 0 || i->get() == 1)) s.held[k] = i->get() == 1;
        else refuse_here(place_of(f), "a flag (1 or true held, 0 or false free) for " + what, found(f));
      }
    } else {
      refuse_here(place_of(*node), "fixed, pinned, { roller = [...] } or six flags for " + what, found(*node));
    }
    m_.supports.push_back(s);
  }
}

// Turns numbers and names into positions in m_.bars, counted from 0, in the order listed. An
// integer is a bar number and a string is a name, so 3 and "3" are looked up differently. The bars
// must all have been read.
std::vector<int> TomlReader::read_bar_list(const toml::node& n, std::string_view what) const {
  std::vector<int> bars;
  const toml::array& a = array(n, what);
  if (a.empty()) refuse_here(place_of(n), "at least one bar for " + std::string(what), found(n));
  for (const toml::node& e : a) {
    if (const auto* i = e.as_integer()) {
      // Compared as 64-bit values before the cast to int, so a huge number is refused and cannot
      // wrap into the valid range.
      if (i->get() < 1 || i->get() > static_cast<std::int64_t>(m_.bars.size()))
        refuse_here(place_of(e), "a bar number 1.." + std::to_string(m_.bars.size()), found(e));
      bars.push_back(static_cast<int>(i->get()) - 1);
    } else if (const auto* s = e.as_string()) {
      const auto it = bar_names_.find(s->get());
      if (it == bar_names_.end()) refuse_here(place_of(e), "the name of a bar", found(e));
      bars.push_back(it->second - 1);
    } else {
      refuse_here(place_of(e), "a bar's number or name", found(e));
    }
  }
  return bars;
}

// Builds one load from the table and appends a copy to the case for each bar listed. The copies
// differ only in their bar index and share the place of the table.
void TomlReader::read_bar_load(const toml::table& t, LoadCase& c, const std::string& what) const {
  only_keys(t, {"bars", "uniform", "trapezoid", "point", "moment", "axes", "per"}, what);
  const std::vector<int> bars = read_bar_list(required(t, "bars", what), "the bars of " + what);
  BarLoad load;
  load.at = place_of(t);
  int kinds = 0;
  // Counts the kinds present, so that none and several are both refused. The branches below test
  // one kind at a time and would otherwise silently take the first of two.
  for (const char* k : {"uniform", "trapezoid", "point", "moment"}) kinds += t.get(k) ? 1 : 0;
  if (kinds != 1)
    refuse_here(place_of(t), "one of uniform, trapezoid, point or moment in " + what, std::to_string(kinds) + " of them");
  if (const toml::node* u = t.get("uniform")) {
    load.kind = BarLoadKind::distributed;
    // A uniform load is a distributed load with equal end values. It is force per length, so with
    // metres and kgf, 300 in the file becomes 300 / 100 = 3 kgf per cm.
    load.w1 = load.w2 = vec3(*u, "the uniform load of " + what, -1, 1);
  } else if (const toml::node* tr = t.get("trapezoid")) {
    const std::string of = "the trapezoid of " + what;
    const toml::table& tt = table(*tr, of);
    only_keys(tt, {"from", "to", "w1", "w2"}, of);
    load.kind = BarLoadKind::distributed;
    load.whole = false;
    // Without from, the load starts at 0. Without to, x2 is left as BarLoad initialises it; the
    // bar's length is not worked out here.
    load.x1 = tt.get("from") ? quantity(*tt.get("from"), "from of " + of, 1, 0) : 0;
    if (const toml::node* to = tt.get("to")) load.x2 = quantity(*to, "to of " + of, 1, 0);
    load.w1 = vec3(required(tt, "w1", of), "w1 of " + of, -1, 1);
    load.w2 = vec3(required(tt, "w2", of), "w2 of " + of, -1, 1);
  } else {
    // The count above leaves just point or moment here, so the lookup that follows cannot be null.
    // The inner table names its value force or moment to match, and a moment scales with length
    // times force.
    const bool point = t.get("point") != nullptr;
    const std::string of = (point ? "the point load of " : "the moment of ") + what;
    const toml::table& pt = table(*t.get(point ? "point" : "moment"), of);
    only_keys(pt, {"at", point ? "force" : "moment"}, of);
    load.kind = point ? BarLoadKind::point : BarLoadKind::moment;
    load.x = quantity(required(pt, "at", of), "at of " + of, 1, 0);
    load.value = point ? vec3(required(pt, "force", of), "the force of " + of, 0, 1)
                       : vec3(required(pt, "moment", of), "the moment of " + of, 1, 1);
  }
  // Read before per, whose check depends on load.axes. The word global assigns nothing, since that
  // is what the load already holds.
  if (const toml::node* axes = t.get("axes")) {
    const std::string a = text(*axes, "the axes of " + what);
    if (a == "local") load.axes = LoadAxes::local;
    else if (a != "global") refuse_here(place_of(*axes), "the axes global or local for " + what, found(*axes));
  }
  if (const toml::node* per = t.get("per")) {
    const std::string p = text(*per, "per of " + what);
    if (p == "projected") {
      // Projected is stored as a third value of axes, in place of global. It therefore cannot be
      // combined with local axes, and point loads and moments are refused because they are not
      // spread along a length.
      if (load.kind != BarLoadKind::distributed || load.axes != LoadAxes::global)
        refuse_here(place_of(*per), "per = \"projected\" only on a distributed load in global axes", "it on " + what);
      load.axes = LoadAxes::projected;
    } else if (p != "length") {
      refuse_here(place_of(*per), "per = \"length\" or \"projected\" for " + what, found(*per));
    }
  }
  for (int bar : bars) {
    load.bar = bar;
    c.bar_loads.push_back(load);
  }
}

void TomlReader::read_load_case(const toml::table& t) {
  LoadCase c;
  c.at = place_of(t);
  // Names the case by its position until its own name has been read; messages after that use the
  // name.
  const std::string ordinal = "load case " + std::to_string(m_.cases.size() + 1);
  only_keys(t, {"name", "self_weight", "nodal", "bar_loads"}, ordinal);
  const toml::node& name = required(t, "name", ordinal);
  c.name = text(name, "the name of " + ordinal);
  // The size before the push at the end is the index this case will have. emplace fails on a
  // repeated name, which would make a combination's reference ambiguous.
  if (!case_index_.emplace(c.name, static_cast<int>(m_.cases.size())).second)
    refuse_here(place_of(name), "a load case name not yet given", found(name));
  const std::string what = "load case " + in_quotes(c.name);
  if (const toml::node* g = t.get("self_weight")) {
    // Plain multipliers without dimension, so no unit conversion. has_gravity records that the key
    // was present, even if all three numbers are 0.
    c.gravity = vec3(*g, "the self-weight of " + what, 0, 0);
    c.has_gravity = true;
    c.gravity_at = place_of(*g);
  }
  if (const toml::node* nodal = t.get("nodal")) {
    for (const toml::node& e : array(*nodal, "the nodal loads of " + what)) {
      const std::string of = "a nodal load of " + what;
      const toml::table& nt = table(e, of);
      only_keys(nt, {"node", "force", "moment"}, of);
      NodalLoad load;
      load.at = place_of(nt);
      load.node = node_named(required(nt, "node", of), of);
      // Force and moment are each optional, and one left out keeps the initial value of NodalLoad.
      if (const toml::node* f = nt.get("force")) load.force = vec3(*f, "the force of " + of, 0, 1);
      if (const toml::node* mo = nt.get("moment")) load.moment = vec3(*mo, "the moment of " + of, 1, 1);
      c.nodal.push_back(load);
    }
  }
  if (const toml::node* loads = t.get("bar_loads")) {
    const toml::array& a = array(*loads, "the bar loads of " + what);
    for (std::size_t k = 0; k < a.size(); ++k)
      read_bar_load(table(*a.get(k), "a bar load of " + what), c, "bar load " + std::to_string(k + 1) + " of " + what);
  }
  m_.cases.push_back(std::move(c));
}

// Load cases must be read first, because each factor's key is looked up in case_index_. Factors
// need only be finite, so negative ones pass, and they are stored in file order.
void TomlReader::read_combination(const toml::table& t) {
  Combination c;
  c.at = place_of(t);
  const std::string ordinal = "combination " + std::to_string(m_.combinations.size() + 1);
  only_keys(t, {"name", "factors"}, ordinal);
  const toml::node& name = required(t, "name", ordinal);
  c.name = text(name, "the name of " + ordinal);
  if (!combination_names_.insert(c.name).second)
    refuse_here(place_of(name), "a combination name not yet given", found(name));
  const std::string what = "combination " + in_quotes(c.name);
  const toml::table& factors = table(required(t, "factors", what), "the factors of " + what);
  for (const auto& [key, node] : in_file_order(factors)) {
    const auto index = case_index_.find(key->str());
    if (index == case_index_.end())
      refuse_here(place_of(*key), "the name of a load case in " + what, "the key " + in_quotes(cut(key->str())));
    c.factors.push_back({index->second, number(*node, "the factor of " + in_quotes(key->str()) + " in " + what)});
  }
  m_.combinations.push_back(std::move(c));
}

// The order of the steps is part of the method: units before any converted value, materials,
// sections and nodes before bars, bars before loads, cases before combinations. It holds whatever
// order the file uses.
void TomlReader::read(const toml::table& top) {
  only_keys(top, {"title", "units", "plane", "answer", "materials", "sections", "nodes", "bars", "supports",
                  "load_cases", "combinations"},
            "the model");
  read_units(top);
  if (const toml::node* title = top.get("title")) m_.title = text(*title, "the title");
  if (const toml::node* plane = top.get("plane")) read_plane(*plane);
  if (const toml::node* answer = top.get("answer")) {
    const toml::array& a = array(*answer, "the answer");
    // The size is tested first, so get(0) and get(1) are never null when the integer tests run.
    if (a.size() != 2 || !a.get(0)->is_integer() || !a.get(1)->is_integer())
      refuse_here(place_of(*answer), "two integers i, j for the answer", found(*answer));
    m_.answer_at = place_of(*answer);
    for (std::size_t k = 0; k < 2; ++k) {
      // Kept at 64 bits until the range test has passed, so the cast to int cannot change the
      // value.
      const std::int64_t v = a.get(k)->as_integer()->get();
      if (v < 1 || v > package::MAX_NEQ) refuse_here(place_of(*a.get(k)), "an unknown 1.." + std::to_string(package::MAX_NEQ) + " for the answer", found(*a.get(k)));
      m_.answer[k] = static_cast<int>(v);
    }
  }
  if (const toml::node* n = top.get("materials")) read_materials(table(*n, "the materials"));
  if (const toml::node* n = top.get("sections")) read_sections(table(*n, "the sections"));
  // These three tables may be absent without a refusal here. A bar that needs one of their names
  // is then refused at that name.
  if (const toml::node* n = top.get("nodes")) read_nodes(table(*n, "the nodes"));
  const toml::node* bars = top.get("bars");
  if (!bars) refuse_at(m_.file, {}, "[[bars]]", "none");
  const toml::array& list = array(*bars, "the bars");
  if (list.empty()) refuse_here(place_of(*bars), "at least one bar", "none");
  for (std::size_t k = 0; k < list.size(); ++k) {
    // k counts from 0, so it equals MAX_BARS at the first bar over the limit, and that bar is the
    // place reported. The load case limit below works the same way.
    if (static_cast<int>(k) == package::MAX_BARS)
      refuse_here(place_of(*list.get(k)), "at most " + std::to_string(package::MAX_BARS) + " bars", "more");
    read_bar(table(*list.get(k), "bar " + std::to_string(k + 1)), static_cast<int>(k) + 1);
  }
  if (const toml::node* n = top.get("supports")) read_supports(table(*n, "the supports"));
  if (const toml::node* n = top.get("load_cases")) {
    const toml::array& cases = array(*n, "the load cases");
    for (std::size_t k = 0; k < cases.size(); ++k) {
      if (static_cast<int>(k) == package::MAX_LOAD_CASES)
        refuse_here(place_of(*cases.get(k)), "at most " + std::to_string(package::MAX_LOAD_CASES) + " load cases", "more");
      read_load_case(table(*cases.get(k), "load case " + std::to_string(k + 1)));
    }
  }
  if (const toml::node* n = top.get("combinations")) {
    const toml::array& combos = array(*n, "the combinations");
    for (std::size_t k = 0; k < combos.size(); ++k)
      read_combination(table(*combos.get(k), "combination " + std::to_string(k + 1)));
  }
}

}  // namespace

// Syntax faults are caught here and reworded as refusals; faults of meaning come from the reader,
// outside the try block. The file name serves only for messages and places, as the text is passed
// in already loaded.
Model read_toml(const std::string& file, std::string_view text, const Units* command_line_units) {
  Model model;
  model.file = file;
  model.format = SourceFormat::toml;
  toml::table top;
  try {
    top = toml::parse(text, file);
  } catch (const toml::parse_error& e) {
    std::string description(e.description());
    // Lowers the first letter so the description reads on after "not TOML: ". The cast to unsigned
    // char is needed because std::tolower is undefined for negative values, which a plain char may
    // hold.
    if (!description.empty()) description[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(description[0])));
    refuse(file + ":" + std::to_string(e.source().begin.line) + ":" + std::to_string(e.source().begin.column) +
           ": not TOML: " + description);
  }
  // The reader lives for this statement only, and top outlives it, as the node references it works
  // with require.
  TomlReader(model, command_line_units).read(top);
  return model;
}

}  // namespace framemodel
