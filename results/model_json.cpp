//===- model_json.cpp - MODEL.JSON read, checked and written -------------===//
//
// The reader checks every key the contract names (types, counts, names that
// refer to each other) and says where the first fault is, as a path of keys:
//   MODEL.JSON: bars[2].index: expected an array of 12 integers, found 11 values
// Keys it does not know are passed over, so a later writer may add some.
//
//===----------------------------------------------------------------------===//
#include "model_json.hpp"

#include "small_file.hpp"

#include <nlohmann/json.hpp>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <map>
#include <fstream>
#include <set>
#include <sstream>

namespace results {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The place of a letter is the axis number in MemberLoad; Reader::axis and member_load_json both
// go by it, so reading and writing agree.
constexpr const char* AXES = "xyz";
// A product of ten such values, 1e300, still fits a double.
constexpr double LARGEST_VALUE = 1e30;

// --- reading ------------------------------------------------------------------

class Reader {
 public:
  explicit Reader(std::string_view name) : name_(name) {}

  // It never returns, so the code after a failed check may rely on what was checked, and a
  // function may end in it without a return value.
  [[noreturn]] void fail(const std::string& where, const std::string& expected,
                         const std::string& found) const {
    throw ModelJsonError(name_ + ": " + where + ": expected " + expected + ", found " + found);
  }

  // Integers are asked for before numbers, since is_number holds for them too. An array tells its
  // size, so that a wrong count reads "found an array of 11 values".
  static std::string kind(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number_integer() || v.is_number_unsigned()) return "an integer";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array of " + std::to_string(v.size()) + " values";
    return "an object";
  }

  // The reference points into the parsed document and is good only while that lives. A key whose
  // value is null counts as present; plane and a bar's name rely on this to tell null from a key
  // left out. The path given on failure is the object's, as the key itself does not exist.
  const json& member(const json& object, const char* key, const std::string& where) const {
    if (!object.is_object()) fail(where, "an object", kind(object));
    const auto it = object.find(key);
    if (it == object.end()) fail(where, std::string("the key \"") + key + "\"", "none");
    return *it;
  }

  // It hands back the value it checked, so the check can stand around a lookup or in the head of a
  // loop.
  const json& object(const json& v, const std::string& where) const {
    if (!v.is_object()) fail(where, "an object", kind(v));
    return v;
  }

  const json& array(const json& v, const std::string& where) const {
    if (!v.is_array()) fail(where, "an array", kind(v));
    return v;
  }

  std::string text(const json& v, const std::string& where) const {
    if (!v.is_string()) fail(where, "a string", kind(v));
    return v.get<std::string>();
  }

  // Every number of the model: a length, a load, a stiffness or a factor
  // beyond LARGEST_VALUE is no frame's, and the programs that draw and
  // report it are not to meet the overflow it would make.
  double number(const json& v, const std::string& where) const {
    // An integer passes as well: 3 is read as 3.0.
    if (!v.is_number()) fail(where, "a number", kind(v));
    const double x = v.get<double>();
    // Written as a negated comparison so that a NaN, for which every comparison is false, would be
    // refused too.
    if (!(std::fabs(x) <= LARGEST_VALUE)) fail(where, "a number of at most 1e30 in size", shown(x));
    return x;
  }

  static std::string shown(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", x);
    return text;
  }

  // The parser holds 2.0 as a floating-point number, so it is refused here although its value is
  // whole.
  int integer(const json& v, const std::string& where) const {
    if (!(v.is_number_integer() || v.is_number_unsigned())) fail(where, "an integer", kind(v));
    const auto n = v.get<std::int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) fail(where, "a 32-bit integer", std::to_string(n));
    return static_cast<int>(n);
  }

  template <std::size_t N>
  std::array<double, N> numbers(const json& v, const std::string& where) const {
    // The count is settled before any element is touched, so v[k] below exists for every k; a bad
    // element is then reported by its own path, such as bars[0].rotation[4].
    if (!v.is_array() || v.size() != N) fail(where, "an array of " + std::to_string(N) + " numbers", kind(v));
    std::array<double, N> out{};
    for (std::size_t k = 0; k < N; ++k) out[k] = number(v[k], where + "[" + std::to_string(k) + "]");
    return out;
  }

  template <std::size_t N>
  std::array<int, N> integers(const json& v, const std::string& where) const {
    if (!v.is_array() || v.size() != N) fail(where, "an array of " + std::to_string(N) + " integers", kind(v));
    std::array<int, N> out{};
    for (std::size_t k = 0; k < N; ++k) out[k] = integer(v[k], where + "[" + std::to_string(k) + "]");
    return out;
  }

  std::array<bool, 6> flags(const json& v, const std::string& where) const {
    if (!v.is_array() || v.size() != 6) fail(where, "an array of 6 booleans", kind(v));
    std::array<bool, 6> out{};
    for (std::size_t k = 0; k < 6; ++k) {
      // Only true and false pass; 0 and 1 are integers to the parser and are refused.
      if (!v[k].is_boolean()) fail(where + "[" + std::to_string(k) + "]", "a boolean", kind(v[k]));
      out[k] = v[k].get<bool>();
    }
    return out;
  }

  // The result is 0, 1 or 2, which keeps the lookup in AXES within its letters when the load is
  // written again.
  int axis(const json& v, const std::string& where) const {
    const std::string a = text(v, where);
    if (a.size() == 1)
      for (int k = 0; k < 3; ++k)
        if (a[0] == AXES[k]) return k;
    fail(where, "\"x\", \"y\" or \"z\"", "\"" + a + "\"");
  }

 private:
  std::string name_;
};

// The three path helpers build what the reader's messages show: key_path gives source.file,
// item_path gives bars[2], with k counted from 0, and keyed_path gives supports["A"].
std::string key_path(const std::string& where, const std::string& key) {
  return where + "." + key;
}

std::string item_path(const std::string& where, std::size_t k) {
  return where + "[" + std::to_string(k) + "]";
}

// For keys that are names out of the document: in quotes, a name with a dot or a blank cannot be
// taken for two steps of the path.
std::string keyed_path(const std::string& where, const std::string& key) {
  return where + "[\"" + key + "\"]";
}

// A load on a bar of length L: within it, 0 <= x1 < x2 <= L or 0 <= x <= L,
// L as written to KARKp0.DAT (nine digits: the end of a load may pass it by
// that rounding).
MemberLoad read_member_load(const Reader& r, const json& v, const std::string& where, double L) {
  MemberLoad load;
  const std::string kind = r.text(r.member(v, "kind", where), key_path(where, "kind"));
  load.axis = r.axis(r.member(v, "axis", where), key_path(where, "axis"));
  auto num = [&](const char* key) { return r.number(r.member(v, key, where), key_path(where, key)); };
  // Rounding to nine significant digits moves a length by at most 5 parts in 1e9, and the margin
  // is twice that: for L = 400 a load may end at 400.000004. The position is kept as read, not cut
  // back to L, so users of the load must bear that small excess.
  const double end = L * (1 + 1e-8);
  const std::string length = Reader::shown(L);
  // Only the keys of the load's own kind are read; the fields of the other kinds keep the zeros
  // MemberLoad starts with.
  if (kind == "distributed") {
    load.kind = LoadKind::distributed;
    load.x1 = num("x1");
    load.x2 = num("x2");
    load.w1 = num("w1");
    load.w2 = num("w2");
    // x1 < x2 is strict: a distributed load of no length is refused, so x2 - x1 is above 0 for
    // whoever divides by it.
    if (!(load.x1 >= 0 && load.x1 < load.x2 && load.x2 <= end))
      r.fail(where, "0 <= x1 < x2 <= " + length + ", the bar's length",
             "x1 = " + Reader::shown(load.x1) + ", x2 = " + Reader::shown(load.x2));
  } else if (kind == "point" || kind == "moment") {
    load.kind = kind == "point" ? LoadKind::point : LoadKind::moment;
    load.x = num("x");
    load.value = num("value");
    if (!(load.x >= 0 && load.x <= end))
      r.fail(key_path(where, "x"), "0 <= x <= " + length + ", the bar's length", Reader::shown(load.x));
  } else {
    r.fail(key_path(where, "kind"), "\"distributed\", \"point\" or \"moment\"", "\"" + kind + "\"");
  }
  return load;
}

int bar_key(const Reader& r, const std::string& key, const std::map<int, double>& bars, const std::string& where) {
  int n = 0;
  for (char c : key) {
    // The bound is tested before the next digit is added: with n at most 100000000, 10 * n + 9 is
    // at most 1000000009 and fits an int.
    if (c < '0' || c > '9' || n > 100000000) r.fail(where, "a bar number as key", "\"" + key + "\"");
    n = 10 * n + (c - '0');
  }
  // An empty key runs through the loop with n still 0, so it is asked for by itself. After this
  // test bars.at(n) cannot fail.
  if (key.empty() || !bars.count(n)) r.fail(where, "the number of a bar", "\"" + key + "\"");
  return n;
}

void check_node(const Reader& r, const std::set<std::string>& nodes, const std::string& name,
                const std::string& where) {
  if (!nodes.count(name)) r.fail(where, "the name of a node", "\"" + name + "\"");
}

ModelLoadCase read_load_case(const Reader& r, const json& v, const std::string& where,
                             const std::set<std::string>& nodes, const std::map<int, double>& bars, int neq) {
  // The names of the nodes, the bars' lengths and neq must be complete before a case is read,
  // since its keys, load positions and answer are checked against them.
  ModelLoadCase c;
  c.name = r.text(r.member(v, "name", where), key_path(where, "name"));
  c.folder = r.text(r.member(v, "folder", where), key_path(where, "folder"));
  c.answer = r.integers<2>(r.member(v, "answer", where), key_path(where, "answer"));
  c.model_digest = r.text(r.member(v, "model_digest", where), key_path(where, "model_digest"));
  // This is exactly the form model_digest writes. model_file_fault compares the two as strings, so
  // a digest in capitals would never match its file and is better refused here.
  bool hex = c.model_digest.size() == 16;
  for (char ch : c.model_digest) hex = hex && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'));
  if (!hex) r.fail(key_path(where, "model_digest"), "16 lower-case hex digits", "\"" + c.model_digest + "\"");

  const std::string nodal = key_path(where, "nodal_loads");
  // A node without loads need not be listed; it then has no entry in the map.
  for (const auto& [name, loads] : r.object(r.member(v, "nodal_loads", where), nodal).items()) {
    check_node(r, nodes, name, keyed_path(nodal, name));
    c.nodal_loads[name] = r.numbers<6>(loads, keyed_path(nodal, name));
  }
  const std::string member = key_path(where, "member_loads");
  for (const auto& [key, list] : r.object(r.member(v, "member_loads", where), member).items()) {
    const std::string at = keyed_path(member, key);
    const int bar = bar_key(r, key, bars, at);
    // The entry is made before the loads are read, so a bar listed with an empty array keeps an
    // empty list and is written out again as one.
    std::vector<MemberLoad>& out = c.member_loads[bar];
    const json& loads = r.array(list, at);
    for (std::size_t k = 0; k < loads.size(); ++k)
      out.push_back(read_member_load(r, loads[k], item_path(at, k), bars.at(bar)));
  }
  const std::string fef = key_path(where, "fixed_end_forces");
  for (const auto& [key, forces] : r.object(r.member(v, "fixed_end_forces", where), fef).items()) {
    const std::string at = keyed_path(fef, key);
    const int bar = bar_key(r, key, bars, at);
    c.fixed_end_forces[bar] = r.numbers<12>(forces, at);
  }
  const std::string held = key_path(where, "held_loads");
  for (const auto& [name, loads] : r.object(r.member(v, "held_loads", where), held).items()) {
    const std::string at = keyed_path(held, name);
    check_node(r, nodes, name, at);
    HeldLoads& h = c.held_loads[name];
    h.nodal = r.numbers<6>(r.member(loads, "nodal", at), key_path(at, "nodal"));
    h.member = r.numbers<6>(r.member(loads, "member", at), key_path(at, "member"));
  }
  // With neq = 12 an answer of 13 is refused. When neq is 0 there is no upper bound to hold it to,
  // and only values below 1 are refused.
  for (int k = 0; k < 2; ++k)
    if (c.answer[k] < 1 || (neq > 0 && c.answer[k] > neq))
      r.fail(item_path(key_path(where, "answer"), static_cast<std::size_t>(k)),
             "an unknown 1.." + std::to_string(neq), std::to_string(c.answer[k]));
  return c;
}

// The parts are read in the order their checks need, which is not the order model_json_text writes
// them in: node names first, then neq, which bounds the bars' index numbers, then the bars, whose
// lengths bound the member loads, then the cases, whose names the combinations use. A part moved
// up would be checked against something still empty. The document is parsed whole beforehand, so
// the order of its keys does not matter.
ModelJson read_document(const Reader& r, const json& doc) {
  ModelJson m;
  const std::string top = "the document";
  r.object(doc, top);
  const json& format = r.member(doc, "format", top);
  // Format and version come before all else, so that a document of another kind is refused as such
  // and not for the first key it happens to lack.
  if (!format.is_string() || format.get<std::string>() != MODEL_JSON_FORMAT)
    r.fail("format", "\"" + std::string(MODEL_JSON_FORMAT) + "\"", format.is_string() ? "\"" + format.get<std::string>() + "\"" : Reader::kind(format));
  const int version = r.integer(r.member(doc, "version", top), "version");
  // The version must be equal: a lower one is refused just as a higher one is.
  if (version != MODEL_JSON_VERSION)
    r.fail("version", std::to_string(MODEL_JSON_VERSION), std::to_string(version));

  m.title = r.text(r.member(doc, "title", top), "title");
  const json& source = r.member(doc, "source", top);
  m.source.file = r.text(r.member(source, "file", "source"), "source.file");
  m.source.format = r.text(r.member(source, "format", "source"), "source.format");
  if (m.source.format != "toml" && m.source.format != "3dd")
    r.fail("source.format", "\"toml\" or \"3dd\"", "\"" + m.source.format + "\"");
  const json& units = r.member(doc, "units", top);
  m.units.length = r.text(r.member(units, "length", "units"), "units.length");
  m.units.force = r.text(r.member(units, "force", "units"), "units.force");
  const json& scale = r.member(doc, "scale", top);
  m.scale.length = r.number(r.member(scale, "length", "scale"), "scale.length");
  m.scale.force = r.number(r.member(scale, "force", "scale"), "scale.force");
  if (!(m.scale.length > 0)) r.fail("scale.length", "a positive number", std::to_string(m.scale.length));
  if (!(m.scale.force > 0)) r.fail("scale.force", "a positive number", std::to_string(m.scale.force));
  const json& plane = r.member(doc, "plane", top);
  // null leaves m.plane without a value, and the writer turns that back into null; leaving the key
  // out is a fault.
  if (!plane.is_null()) {
    m.plane = r.text(plane, "plane");
    if (*m.plane != "xz" && *m.plane != "xy" && *m.plane != "yz")
      r.fail("plane", "null, \"xz\", \"xy\" or \"yz\"", "\"" + *m.plane + "\"");
  }

  std::set<std::string> node_names;
  const json& nodes = r.array(r.member(doc, "nodes", top), "nodes");
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    const std::string at = item_path("nodes", k);
    ModelNode n;
    n.name = r.text(r.member(nodes[k], "name", at), key_path(at, "name"));
    n.xyz = r.numbers<3>(r.member(nodes[k], "xyz", at), key_path(at, "xyz"));
    // Names are the keys of the unknowns, supports and nodal loads below, where two nodes of one
    // name could not be told apart.
    if (!node_names.insert(n.name).second) r.fail(key_path(at, "name"), "a name not yet given", "\"" + n.name + "\"");
    m.nodes.push_back(std::move(n));
  }

  const json& numbering = r.member(doc, "numbering", top);
  m.numbering.order = r.text(r.member(numbering, "order", "numbering"), "numbering.order");
  if (m.numbering.order != "small-band" && m.numbering.order != "as-given")
    r.fail("numbering.order", "\"small-band\" or \"as-given\"", "\"" + m.numbering.order + "\"");
  m.numbering.neq = r.integer(r.member(numbering, "neq", "numbering"), "numbering.neq");
  m.numbering.half_band = r.integer(r.member(numbering, "half_band", "numbering"), "numbering.half_band");
  m.numbering.half_band_as_given =
      r.integer(r.member(numbering, "half_band_as_given", "numbering"), "numbering.half_band_as_given");
  // Tested before neq serves as the upper bound of the unknowns, the bars' index numbers and the
  // answers.
  if (m.numbering.neq < 0) r.fail("numbering.neq", "a count of 0 or more", std::to_string(m.numbering.neq));
  const json& unknowns = r.object(r.member(numbering, "unknowns", "numbering"), "numbering.unknowns");
  for (const auto& [name, numbers] : unknowns.items()) {
    const std::string at = keyed_path("numbering.unknowns", name);
    check_node(r, node_names, name, at);
    const std::array<int, 6> u = r.integers<6>(numbers, at);
    // -1 is allowed here, but not in a bar's index further down, where the lowest value is 0.
    for (std::size_t k = 0; k < 6; ++k)
      if (u[k] < -1 || u[k] > m.numbering.neq)
        r.fail(item_path(at, k), "-1, 0 or an unknown 1.." + std::to_string(m.numbering.neq), std::to_string(u[k]));
    m.numbering.unknowns[name] = u;
  }
  // The loop above made sure that each key is a node; this one makes sure that each node is a key.
  // After both, looking up the unknowns of any node in m.nodes succeeds.
  for (const ModelNode& n : m.nodes)
    if (!m.numbering.unknowns.count(n.name))
      r.fail("numbering.unknowns", "the unknowns of node \"" + n.name + "\"", "none");

  // From bar number to length: read_load_case uses the keys to check that a bar exists and the
  // lengths to bound its loads.
  std::map<int, double> bar_lengths;
  const json& bars = r.array(r.member(doc, "bars", top), "bars");
  for (std::size_t k = 0; k < bars.size(); ++k) {
    const std::string at = item_path("bars", k);
    const json& v = bars[k];
    ModelBar b;
    auto num = [&](const char* key) { return r.number(r.member(v, key, at), key_path(at, key)); };
    b.number = r.integer(r.member(v, "number", at), key_path(at, "number"));
    // The numbers must run 1, 2, 3 in the order of the array, so bar n is found at m.bars[n - 1]
    // without a search.
    if (b.number != static_cast<int>(k) + 1)
      r.fail(key_path(at, "number"), std::to_string(k + 1), std::to_string(b.number));
    const json& name = r.member(v, "name", at);
    if (!name.is_null()) b.name = r.text(name, key_path(at, "name"));
    const json& ends = r.member(v, "nodes", at);
    if (!ends.is_array() || ends.size() != 2) r.fail(key_path(at, "nodes"), "an array of 2 node names", Reader::kind(ends));
    for (std::size_t e = 0; e < 2; ++e) {
      const std::string end_at = item_path(key_path(at, "nodes"), e);
      b.nodes[e] = r.text(ends[e], end_at);
      check_node(r, node_names, b.nodes[e], end_at);
    }
    b.section = r.text(r.member(v, "section", at), key_path(at, "section"));
    b.material = r.text(r.member(v, "material", at), key_path(at, "material"));
    b.length = num("length");
    if (!(b.length > 0)) r.fail(key_path(at, "length"), "a positive number", Reader::shown(b.length));
    b.rotation = r.numbers<9>(r.member(v, "rotation", at), key_path(at, "rotation"));
    // The sign of a stiffness is not checked: zero or less passes, and BarInput's rule then takes
    // the deflection it governs as 0.
    b.EA = num("EA");
    b.EIy = num("EIy");
    b.EIz = num("EIz");
    b.GJ = num("GJ");
    b.index = r.integers<12>(r.member(v, "index", at), key_path(at, "index"));
    // Each of the twelve numbers is 0 or points at an unknown that neq covers, so with neq = 12 a
    // 13 is refused here and cannot lead past the unknowns later.
    for (std::size_t e = 0; e < 12; ++e)
      if (b.index[e] < 0 || b.index[e] > m.numbering.neq)
        r.fail(item_path(key_path(at, "index"), e), "0 or an unknown 1.." + std::to_string(m.numbering.neq),
               std::to_string(b.index[e]));
    bar_lengths[b.number] = b.length;
    m.bars.push_back(std::move(b));
  }

  // Only the nodes named here get an entry; whoever looks up another node must expect to find
  // none.
  const json& supports = r.object(r.member(doc, "supports", top), "supports");
  for (const auto& [name, held] : supports.items()) {
    check_node(r, node_names, name, keyed_path("supports", name));
    m.supports[name] = r.flags(held, keyed_path("supports", name));
  }

  std::set<std::string> case_names;
  const json& cases = r.array(r.member(doc, "load_cases", top), "load_cases");
  for (std::size_t k = 0; k < cases.size(); ++k) {
    m.load_cases.push_back(read_load_case(r, cases[k], item_path("load_cases", k), node_names, bar_lengths,
                                          m.numbering.neq));
    // Gathered from the load cases alone, so a combination can be made of load cases but not of
    // other combinations.
    case_names.insert(m.load_cases.back().name);
  }

  const json& combinations = r.array(r.member(doc, "combinations", top), "combinations");
  for (std::size_t k = 0; k < combinations.size(); ++k) {
    const std::string at = item_path("combinations", k);
    Combination c;
    c.name = r.text(r.member(combinations[k], "name", at), key_path(at, "name"));
    // An empty array passes and gives a combination without factors.
    const json& factors = r.array(r.member(combinations[k], "factors", at), key_path(at, "factors"));
    for (std::size_t f = 0; f < factors.size(); ++f) {
      const std::string fat = item_path(key_path(at, "factors"), f);
      CombinationFactor factor;
      factor.load_case = r.text(r.member(factors[f], "case", fat), key_path(fat, "case"));
      if (!case_names.count(factor.load_case))
        r.fail(key_path(fat, "case"), "the name of a load case", "\"" + factor.load_case + "\"");
      // A factor may be negative or 0; only the limit on size in number applies.
      factor.factor = r.number(r.member(factors[f], "factor", fat), key_path(fat, "factor"));
      c.factors.push_back(std::move(factor));
    }
    m.combinations.push_back(std::move(c));
  }
  return m;
}

// --- writing ------------------------------------------------------------------

ordered_json member_load_json(const MemberLoad& load) {
  ordered_json j;
  j["kind"] = load.kind == LoadKind::distributed ? "distributed" : load.kind == LoadKind::point ? "point" : "moment";
  // A string of one letter is made on purpose, as a bare char would be written as its number.
  // load.axis must be 0, 1 or 2.
  j["axis"] = std::string(1, AXES[load.axis]);
  // Writes the same keys read_member_load asks for with this kind, and leaves out those of the
  // others.
  if (load.kind == LoadKind::distributed) {
    j["x1"] = load.x1;
    j["x2"] = load.x2;
    j["w1"] = load.w1;
    j["w2"] = load.w2;
  } else {
    j["x"] = load.x;
    j["value"] = load.value;
  }
  return j;
}

ordered_json load_case_json(const ModelLoadCase& c) {
  ordered_json j;
  j["name"] = c.name;
  j["folder"] = c.folder;
  j["answer"] = c.answer;
  j["model_digest"] = c.model_digest;
  // The empty object is set first: with no loads the loop does not run, the key would be missing,
  // and the reader would refuse the document. The other three maps below start the same way for
  // the same reason.
  j["nodal_loads"] = ordered_json::object();
  for (const auto& [node, loads] : c.nodal_loads) j["nodal_loads"][node] = loads;
  j["member_loads"] = ordered_json::object();
  for (const auto& [bar, loads] : c.member_loads) {
    // Made an array from the start, since an untouched value is null: a bar with an empty list
    // would then be written as null, which the reader does not take for an array.
    ordered_json list = ordered_json::array();
    for (const MemberLoad& load : loads) list.push_back(member_load_json(load));
    // JSON keys are strings; bar_key turns these digits back into the number.
    j["member_loads"][std::to_string(bar)] = list;
  }
  j["fixed_end_forces"] = ordered_json::object();
  for (const auto& [bar, forces] : c.fixed_end_forces) j["fixed_end_forces"][std::to_string(bar)] = forces;
  j["held_loads"] = ordered_json::object();
  for (const auto& [node, held] : c.held_loads)
    j["held_loads"][node] = ordered_json{{"nodal", held.nodal}, {"member", held.member}};
  return j;
}

// Invalid UTF-8 in a name cannot stop the document: it becomes U+FFFD.
std::string compact(const ordered_json& v) {
  return v.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Readable without being long: an array of numbers or names, or anything
// short, on one line; longer objects and arrays one member to a line. Each
// value is written once, its members before it.
struct Printed {
  std::string text;
  // Whether text is free of line breaks, which decides if the value around it may go on one line
  // as well.
  bool one_line;
};

// Both forms of a value are built side by side in one pass, line without breaks and lines with one
// member to each, and the choice falls at the end, when the length is known. That way a member is
// printed once and not again for each level around it.
Printed print(const ordered_json& v, int depth) {
  constexpr std::size_t SHORT = 100;
  // Plain values and empty objects or arrays have no members to spread.
  if (!v.is_structured() || v.empty()) return {compact(v), true};
  const std::string indent(2 * static_cast<std::size_t>(depth + 1), ' ');
  std::string line = v.is_object() ? "{" : "[";
  std::string lines = line + "\n";
  // scalars stays true only for an array none of whose members is an object or array; for an
  // object it is false from the start.
  bool one_line = true, scalars = v.is_array();
  for (auto it = v.begin(); it != v.end(); ++it) {
    const Printed member = print(*it, depth + 1);
    // Writing the key as a JSON string brings its quotes and escapes. Even an empty key comes out
    // as two quotes, so an empty string here means an array and nothing else.
    const std::string key = v.is_object() ? compact(ordered_json(it.key())) : std::string();
    if (it != v.begin()) {
      line += ',';
      lines += ",\n";
    }
    lines += indent;
    if (!key.empty()) {
      line.append(key).append(":");
      lines.append(key).append(": ");
    }
    line += member.text;
    lines += member.text;
    // Once a member holds a line break, line holds it too and can no longer be used; the flag then
    // stays false to the end.
    one_line = one_line && member.one_line;
    scalars = scalars && !it->is_structured();
  }
  const std::string close = v.is_object() ? "}" : "]";
  // An array of plain values stays on one line at any length. Otherwise the closing bracket and
  // the indentation count towards SHORT, but not the key in front: at depth 2, a line of 95
  // characters gives 95 + 1 + 4 = 100 and fits, one of 96 does not.
  if (scalars || (one_line && line.size() + 1 + 2 * static_cast<std::size_t>(depth) <= SHORT)) return {line.append(close), true};
  lines.append("\n").append(2 * static_cast<std::size_t>(depth), ' ').append(close);
  return {lines, false};
}

}  // namespace

ModelJson parse_model_json(std::string_view text, std::string_view name) {
  // The parser's strtod meets a number beyond a double as an overflow; the
  // programs that trap arithmetic faults must see it as a refused document.
  struct HeldFaults {
    std::fenv_t env;
    // Saves the floating-point environment, clears its flags and turns trapping off where the
    // platform has it. The destructor puts the saved state back on every way out, exceptions
    // included, so flags raised meanwhile are dropped. held lives to the end of the function and
    // so covers read_document too.
    HeldFaults() { std::feholdexcept(&env); }
    ~HeldFaults() { std::fesetenv(&env); }
  } held;
  const Reader reader(name);
  json doc;
  // Only the parser's own errors are reworded here; read_document stands outside the try and its
  // ModelJsonError goes to the caller as it is.
  try {
    doc = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 2: ...";
    // a number beyond a double is an out_of_range error of the parser.
    std::string what = e.what();
    // Cuts off the library's bracketed error name and the two characters "] " that end it; a
    // message without them is kept whole.
    const std::size_t at = what.find("] ");
    throw ModelJsonError(std::string(name) + ": not JSON: " + (at == std::string::npos ? what : what.substr(at + 2)));
  }
  return read_document(reader, doc);
}

ModelJson read_model_json(const std::filesystem::path& path) {
  std::string why;
  // The size limit holds before any parsing; on failure why carries the reason, and the path takes
  // the place of the document's name in the message.
  const std::optional<std::string> bytes = read_small_file(path, LARGEST_MODEL_JSON, why);
  if (!bytes) throw ModelJsonError(path.string() + ": " + why);
  return parse_model_json(*bytes, path.string());
}

std::string model_json_text(const ModelJson& m) {
  // ordered_json keeps keys in the order they are set, so the order of the statements below is the
  // order in the file. Each key set here is one read_document demands; dropping one makes the
  // document unreadable.
  ordered_json j;
  j["format"] = MODEL_JSON_FORMAT;
  j["version"] = MODEL_JSON_VERSION;
  j["title"] = m.title;
  j["source"] = ordered_json{{"file", m.source.file}, {"format", m.source.format}};
  j["units"] = ordered_json{{"length", m.units.length}, {"force", m.units.force}};
  j["scale"] = ordered_json{{"length", m.scale.length}, {"force", m.scale.force}};
  j["plane"] = m.plane ? ordered_json(*m.plane) : ordered_json(nullptr);
  j["nodes"] = ordered_json::array();
  for (const ModelNode& n : m.nodes) j["nodes"].push_back(ordered_json{{"name", n.name}, {"xyz", n.xyz}});
  j["bars"] = ordered_json::array();
  for (const ModelBar& b : m.bars) {
    ordered_json bar;
    bar["number"] = b.number;
    // No name is written as null and not left out, as the reader requires the key.
    bar["name"] = b.name ? ordered_json(*b.name) : ordered_json(nullptr);
    bar["nodes"] = b.nodes;
    bar["section"] = b.section;
    bar["material"] = b.material;
    bar["length"] = b.length;
    bar["rotation"] = b.rotation;
    bar["EA"] = b.EA;
    bar["EIy"] = b.EIy;
    bar["EIz"] = b.EIz;
    bar["GJ"] = b.GJ;
    bar["index"] = b.index;
    j["bars"].push_back(bar);
  }
  j["supports"] = ordered_json::object();
  for (const auto& [node, held] : m.supports) j["supports"][node] = held;
  // Built apart and set into j only when complete, since the assignment below copies it.
  ordered_json numbering;
  numbering["order"] = m.numbering.order;
  numbering["neq"] = m.numbering.neq;
  numbering["half_band"] = m.numbering.half_band;
  numbering["half_band_as_given"] = m.numbering.half_band_as_given;
  numbering["unknowns"] = ordered_json::object();
  for (const auto& [node, numbers] : m.numbering.unknowns) numbering["unknowns"][node] = numbers;
  j["numbering"] = numbering;
  j["load_cases"] = ordered_json::array();
  for (const ModelLoadCase& c : m.load_cases) j["load_cases"].push_back(load_case_json(c));
  j["combinations"] = ordered_json::array();
  for (const Combination& c : m.combinations) {
    ordered_json factors = ordered_json::array();
    for (const CombinationFactor& f : c.factors) factors.push_back(ordered_json{{"case", f.load_case}, {"factor", f.factor}});
    j["combinations"].push_back(ordered_json{{"name", c.name}, {"factors", factors}});
  }
  // The text ends in a line break, as text files do; print itself adds none after the last
  // bracket.
  return print(j, 0).text + "\n";
}

// The 64-bit FNV-1a hash: each byte is first xored in, then the whole is multiplied, wrapping
// modulo 2^64. Order matters, and so does every byte, line ends included. Empty input gives the
// starting value, cbf29ce484222325. Digests already written in MODEL.JSON depend on these steps,
// so a change to them makes every such case fail model_file_fault.
std::string model_digest(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  // Taken as unsigned char, since a signed one from 0x80 up would be widened with leading ones and
  // change the upper bits of h.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  // Sixteen digits and the closing zero. %016llx fills up with leading zeros, so the result has
  // the 16 digits read_load_case insists on even when h is small.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

}  // namespace results
