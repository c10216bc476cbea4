//===- model_json.cpp - MODEL.JSON, as framemodel writes it --------------===//
//
// The document is checked as it is read: every key the results need, of its
// type, every name known, every count within the package's capacities and
// every number finite. A fault is refused with one line that names the key.
// (Until the shared reader of MODEL.JSON is there, this is framereport's.)
//
//===----------------------------------------------------------------------===//
#include "framereport.hpp"

#include "stiffness.hpp"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace framereport {

namespace {

using Doc = nlohmann::json;

// A document larger than this is not one framemodel writes for the
// largest model; it is refused before it takes the memory.
constexpr std::streamoff LARGEST_DOCUMENT = 64 << 20;

// The path is cut to 80 characters because it can hold names taken from the document, which may be
// of any length. It does not return, so callers use a value straight after their test without an
// else.
[[noreturn]] void refuse_at(const std::string& where, std::string_view what) {
  refuse("framereport: MODEL.JSON: " + where.substr(0, 80) + ": " + std::string(what));
}

// These two build the path that a refusal names, list places counted from 0: at(at("load_cases",
// 2), "name") gives "load_cases[2].name".
std::string at(const std::string& where, const char* key) { return where + "." + key; }
std::string at(const std::string& where, std::size_t k) {
  return where + "[" + std::to_string(k) + "]";
}

// Looks the key up with find, because operator[] on a const document must not be given a missing
// key. The reference points into the parsed document and is good only while that lives.
const Doc& member(const Doc& o, const char* key, const std::string& where) {
  if (!o.is_object()) refuse_at(where, "not an object");
  const auto it = o.find(key);
  if (it == o.end()) refuse_at(at(where, key), "missing");
  return *it;
}

// Whole numbers pass as well as fractions, so 3 and 3.0 both give 3.0.
double number(const Doc& v, const std::string& where) {
  if (!v.is_number()) refuse_at(where, "not a number");
  const double d = v.get<double>();
  if (!std::isfinite(d)) refuse_at(where, "not a finite number");
  return d;
}

// A number written with a fraction is refused even when it is whole: 3.0 is parsed as floating
// point, not as an integer. Both bounds are themselves allowed.
int integer(const Doc& v, const std::string& where, long lo, long hi) {
  if (!v.is_number_integer()) refuse_at(where, "not an integer");
  const long long n = v.get<long long>();
  if (n < lo || n > hi) refuse_at(where, "out of range");
  return static_cast<int>(n);
}

// Every text taken as a value goes through clean_text here. Names are therefore stored cleaned,
// and a name that comes as an object's key must be cleaned by the caller before it is looked up.
std::string text(const Doc& v, const std::string& where) {
  if (!v.is_string()) refuse_at(where, "not a string");
  return clean_text(v.get_ref<const std::string&>());
}

// A size of 0 stands for any length, so an empty list passes unless the caller tests for it.
const Doc& array(const Doc& v, const std::string& where, std::size_t size = 0) {
  if (!v.is_array()) refuse_at(where, "not a list");
  if (size != 0 && v.size() != size) refuse_at(where, "not a list of " + std::to_string(size));
  return v;
}

// Returns the reference and not a copy: the loops call items() on the result, which refers to the
// object and would outlive a temporary one.
const Doc& object(const Doc& v, const std::string& where) {
  if (!v.is_object()) refuse_at(where, "not an object");
  return v;
}

template <std::size_t N>
std::array<double, N> numbers(const Doc& v, const std::string& where) {
  // The length is checked before the loop, since v[k] past the end of a const list is undefined.
  array(v, where, N);
  std::array<double, N> out{};
  for (std::size_t k = 0; k < N; ++k) out[k] = number(v[k], at(where, k));
  return out;
}

Doc parse_file() {
  std::ifstream in("MODEL.JSON", std::ios::binary);
  if (!in) refuse("framereport: MODEL.JSON cannot be read");
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // The size is found by seeking to the end, so nothing has been read into memory yet; a file of
  // exactly the limit still passes. The seek back to the start below is needed before the contents
  // are copied.
  if (size > LARGEST_DOCUMENT)
    refuse("framereport: MODEL.JSON is larger than 64 MiB");
  in.seekg(0);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  try {
    // Besides bad syntax, a number too large for a double, such as 1e999, throws here and ends in
    // the same refusal.
    return Doc::parse(bytes.str());
  } catch (const Doc::exception& e) {
    refuse("framereport: MODEL.JSON is not JSON: " + std::string(std::string_view(e.what()).substr(0, 120)));
  }
}

// Names to elements, one name once.
struct Names {
  // The value is the node's element in Model::nodes, the key its cleaned name.
  std::map<std::string, int> of;
  int find(const std::string& name, const std::string& where) const {
    const auto it = of.find(name);
    if (it == of.end()) refuse_at(where, "no node \"" + name.substr(0, 40) + "\"");
    return it->second;
  }
};

// Turns one load into results::MemberLoad, positions along the bar in the same unit as length. A
// distributed load fills x1, x2, w1 and w2; a point load or moment fills x1 and w1 alone and
// leaves x2 and w2 as the type initialises them.
results::MemberLoad member_load(const Doc& l, const std::string& where, double length) {
  results::MemberLoad m;
  const std::string kind = text(member(l, "kind", where), at(where, "kind"));
  const std::string axis = text(member(l, "axis", where), at(where, "axis"));
  if (axis != "x" && axis != "y" && axis != "z") refuse_at(at(where, "axis"), "not x, y or z");
  // Gives 0, 1 or 2 for x, y or z; the test above makes sure there is exactly one such letter.
  m.axis = axis[0] - 'x';
  if (kind == "distributed") {
    m.kind = results::MemberLoad::Kind::distributed;
    m.x1 = number(member(l, "x1", where), at(where, "x1"));
    m.x2 = number(member(l, "x2", where), at(where, "x2"));
    m.w1 = number(member(l, "w1", where), at(where, "w1"));
    m.w2 = number(member(l, "w2", where), at(where, "w2"));
    if (m.x2 < m.x1) refuse_at(where, "x2 before x1");
  } else if (kind == "point" || kind == "moment") {
    m.kind = kind == "point" ? results::MemberLoad::Kind::point : results::MemberLoad::Kind::moment;
    m.x1 = number(member(l, "x", where), at(where, "x"));
    m.w1 = number(member(l, "value", where), at(where, "value"));
  } else {
    refuse_at(at(where, "kind"), "not distributed, point or moment");
  }
  // Positions may miss the bar's ends by a millionth of its length, for rounding: on a bar of 500
  // the slack is 0.0005, so 500.0004 passes and 500.001 is refused. x2 needs no lower test, as a
  // distributed load's x2 is already not before x1.
  const double slack = 1e-6 * length;
  if (m.x1 < -slack || m.x1 > length + slack || m.x2 > length + slack)
    refuse_at(where, "not within the bar");
  return m;
}

// Needs m.nodes and m.bars complete: their sizes set the length of each case's lists, and a bar's
// length bounds its loads. Load cases are read before combinations, which refer to them by name.
void read_cases(const Doc& doc, const Names& nodes, Model& m) {
  const Doc& list = array(member(doc, "load_cases", "MODEL.JSON"), "load_cases");
  if (list.empty()) refuse_at("load_cases", "no load case");
  const std::size_t nbars = m.bars.size();
  std::map<std::string, int> named;
  for (std::size_t k = 0; k < list.size(); ++k) {
    const std::string where = at("load_cases", k);
    const Doc& d = list[k];
    LoadCase c;
    c.name = text(member(d, "name", where), at(where, "name"));
    // k is also the case's element in m.cases, because each pass either adds one case or refuses.
    // The combinations below rely on that.
    if (!named.emplace(c.name, static_cast<int>(k)).second) refuse_at(at(where, "name"), "given twice");
    c.folder = text(member(d, "folder", where), at(where, "folder"));
    if (c.folder.empty() || c.folder.find('/') != std::string::npos || c.folder == "..")
      refuse_at(at(where, "folder"), "not a folder of this one");
    c.digest = text(member(d, "model_digest", where), at(where, "model_digest"));
    // Every bar and node gets an entry first, zero or empty, so those the document does not list
    // simply carry no load.
    c.member_loads.assign(nbars, {});
    c.fixed_end_forces.assign(nbars, Vec12{});
    c.nodal_loads.assign(m.nodes.size(), Vec6{});
    for (const auto& [name, load] : object(member(d, "nodal_loads", where), at(where, "nodal_loads")).items()) {
      const std::string w = at(where, "nodal_loads") + "." + name;
      c.nodal_loads[static_cast<std::size_t>(nodes.find(clean_text(name), w))] = numbers<6>(load, w);
    }
    // Turns a key, the bar's number from 1 as text, into its element from 0: "12" gives 11. stoi
    // stops at the first character that is no digit, so "3a" uses 1 of 2 characters and is
    // refused. Text without a number, or a number too large for int, throws, and used = 0 then
    // differs from the key's length; an empty key is caught by n < 1.
    auto bar_of = [&](const std::string& key, const std::string& w) {
      std::size_t used = 0;
      int n = 0;
      try {
        n = std::stoi(key, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != key.size() || n < 1 || static_cast<std::size_t>(n) > nbars) refuse_at(w, "no such bar");
      return static_cast<std::size_t>(n - 1);
    };
    for (const auto& [key, loads] : object(member(d, "member_loads", where), at(where, "member_loads")).items()) {
      const std::string w = at(where, "member_loads") + "." + key;
      const std::size_t b = bar_of(key, w);
      array(loads, w);
      for (std::size_t j = 0; j < loads.size(); ++j)
        c.member_loads[b].push_back(member_load(loads[j], at(w, j), m.bars[b].length));
    }
    for (const auto& [key, forces] : object(member(d, "fixed_end_forces", where), at(where, "fixed_end_forces")).items()) {
      const std::string w = at(where, "fixed_end_forces") + "." + key;
      c.fixed_end_forces[bar_of(key, w)] = numbers<12>(forces, w);
    }
    m.cases.push_back(std::move(c));
  }

  const Doc& combos = array(member(doc, "combinations", "MODEL.JSON"), "combinations");
  // Serves only to find a repeated name; the mapped 0 is not used.
  std::map<std::string, int> combined;
  for (std::size_t k = 0; k < combos.size(); ++k) {
    const std::string where = at("combinations", k);
    Combination c;
    c.name = text(member(combos[k], "name", where), at(where, "name"));
    if (!combined.emplace(c.name, 0).second) refuse_at(at(where, "name"), "given twice");
    const Doc& factors = array(member(combos[k], "factors", where), at(where, "factors"));
    for (std::size_t j = 0; j < factors.size(); ++j) {
      const std::string w = at(at(where, "factors"), j);
      const std::string name = text(member(factors[j], "case", w), at(w, "case"));
      const auto it = named.find(name);
      if (it == named.end()) refuse_at(at(w, "case"), "no load case \"" + name.substr(0, 40) + "\"");
      // The case's name is replaced by its element in m.cases. A case listed twice keeps both
      // entries, and an empty list of factors is accepted.
      c.factors.emplace_back(it->second, number(member(factors[j], "factor", w), at(w, "factor")));
    }
    m.combinations.push_back(std::move(c));
  }
}

}  // namespace

// The order of the sections matters: nodes give the names that numbering, supports and bars look
// up, neq bounds the unknowns and the bars' index numbers, and the cases need the finished bars.
Model read_model_json() {
  const Doc doc = parse_file();
  Model m;
  m.from_model_json = true;
  if (!doc.is_object()) refuse_at("MODEL.JSON", "not an object");
  m.title = text(member(doc, "title", "MODEL.JSON"), "title");

  const Doc& units = member(doc, "units", "MODEL.JSON");
  m.units.length = text(member(units, "length", "units"), "units.length");
  m.units.force = text(member(units, "force", "units"), "units.force");
  const Doc& scale = member(doc, "scale", "MODEL.JSON");
  m.units.length_cm = number(member(scale, "length", "scale"), "scale.length");
  m.units.force_kgf = number(member(scale, "force", "scale"), "scale.force");
  if (!(m.units.length_cm > 0.0) || !(m.units.force_kgf > 0.0)) refuse_at("scale", "not above 0");
  const Doc& plane = member(doc, "plane", "MODEL.JSON");
  // The key itself must be there; null leaves the plane empty.
  if (!plane.is_null()) m.plane = text(plane, "plane");

  Names names;
  const Doc& nodes = array(member(doc, "nodes", "MODEL.JSON"), "nodes");
  if (nodes.size() > static_cast<std::size_t>(MAX_NODES))
    refuse_at("nodes", "more than " + std::to_string(MAX_NODES));
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    const std::string where = at("nodes", k);
    Node n;
    n.name = text(member(nodes[k], "name", where), at(where, "name"));
    n.xyz = numbers<3>(member(nodes[k], "xyz", where), at(where, "xyz"));
    // The name is registered before n is moved into the list, which would leave n.name
    // unspecified.
    if (!names.of.emplace(n.name, static_cast<int>(k)).second) refuse_at(at(where, "name"), "given twice");
    m.nodes.push_back(std::move(n));
  }

  const Doc& numbering = member(doc, "numbering", "MODEL.JSON");
  m.neq = integer(member(numbering, "neq", "numbering"), "numbering.neq", 0, MAX_NEQ);
  m.half_band = integer(member(numbering, "half_band", "numbering"), "numbering.half_band", 0, MAX_NEQ);
  for (const auto& [name, row] : object(member(numbering, "unknowns", "numbering"), "numbering.unknowns").items()) {
    const std::string where = "numbering.unknowns." + name;
    Node& n = m.nodes[static_cast<std::size_t>(names.find(clean_text(name), where))];
    array(row, where, 6);
    for (std::size_t k = 0; k < 6; ++k) {
      // A component may be -1, 0 or an unknown up to neq. Only 0 counts as held: a row of 4, 5,
      // -1, 0, 0, 6 marks the fourth and fifth components.
      n.unknowns[k] = integer(row[k], at(where, k), -1, m.neq);
      n.held[k] = n.unknowns[k] == 0;
    }
  }
  for (const auto& [name, flags] : object(member(doc, "supports", "MODEL.JSON"), "supports").items()) {
    const std::string where = "supports." + name;
    Node& n = m.nodes[static_cast<std::size_t>(names.find(clean_text(name), where))];
    array(flags, where, 6);
    for (std::size_t k = 0; k < 6; ++k) {
      if (!flags[k].is_boolean()) refuse_at(at(where, k), "not true or false");
      // One true flag among the six is enough to make the node a support; a node listed with six
      // false flags is not one.
      n.support = n.support || flags[k].get<bool>();
    }
  }

  const Doc& bars = array(member(doc, "bars", "MODEL.JSON"), "bars");
  if (bars.empty() || bars.size() > static_cast<std::size_t>(MAX_BARS))
    refuse_at("bars", "not 1 to " + std::to_string(MAX_BARS) + " bars");
  for (std::size_t k = 0; k < bars.size(); ++k) {
    const std::string where = at("bars", k);
    const Doc& d = bars[k];
    Bar b;
    b.number = integer(member(d, "number", where), at(where, "number"), 1, MAX_BARS);
    // The list must run 1, 2, 3 and so on, because the cases name bars by number and bar_of takes
    // number - 1 as the element.
    if (b.number != static_cast<int>(k) + 1) refuse_at(at(where, "number"), "not the bar's place in the list");
    const Doc& ends = array(member(d, "nodes", where), at(where, "nodes"), 2);
    for (std::size_t e = 0; e < 2; ++e)
      b.nodes[e] = names.find(text(ends[e], at(at(where, "nodes"), e)), at(at(where, "nodes"), e));
    b.length = number(member(d, "length", where), at(where, "length"));
    if (!(b.length > 0.0)) refuse_at(at(where, "length"), "not above 0");
    b.rotation = numbers<9>(member(d, "rotation", where), at(where, "rotation"));
    b.EA = number(member(d, "EA", where), at(where, "EA"));
    b.EIy = number(member(d, "EIy", where), at(where, "EIy"));
    b.EIz = number(member(d, "EIz", where), at(where, "EIz"));
    const Doc& index = array(member(d, "index", where), at(where, "index"), 12);
    // Unlike a node's unknowns, a bar's index numbers may not be -1; 0 is the lowest allowed.
    for (std::size_t j = 0; j < 12; ++j) b.index[j] = integer(index[j], at(at(where, "index"), j), 0, m.neq);
    m.bars.push_back(b);
  }
  read_cases(doc, names, m);
  return m;
}

}  // namespace framereport
