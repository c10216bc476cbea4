//===- model_folder.cpp - The model of a folder framemodel wrote ---------===//
//
// MODEL.JSON is read and checked by its one reader (results/model_json);
// here it becomes what framereport works with: nodes and bars by their
// place in the model, every name made text that may be shown anywhere, and
// what only framereport needs checked: the capacities, case folders that
// are folders of this one, and no two names alike once made safe.
//
//===----------------------------------------------------------------------===//
#include "framereport.hpp"

#include "model_json.hpp"
#include "package/capacities.hpp"

#include <map>

namespace framereport {

namespace {

[[noreturn]] void refuse_model(const std::string& what) { refuse("framereport: MODEL.JSON: " + what); }

// Names, made safe, to their elements; two names alike once made safe are refused.
struct Names {
  std::map<std::string, int> of;
  void add(const std::string& name, int k, const char* what) {
    if (!of.emplace(name, k).second) refuse_model("two " + std::string(what) + " named \"" + name.substr(0, 40) + "\"");
  }
  int operator[](const std::string& raw) const { return of.at(clean_text(raw)); }
};

}  // namespace

Model read_model_folder() {
  results::ModelJson doc;
  try {
    doc = results::read_model_json("MODEL.JSON");
  } catch (const results::ModelJsonError& e) {
    refuse(std::string("framereport: ") + e.what());
  }
  if (doc.bars.empty() || doc.bars.size() > static_cast<std::size_t>(package::MAX_BARS))
    refuse_model("not 1 to " + std::to_string(package::MAX_BARS) + " bars");
  if (doc.nodes.size() > static_cast<std::size_t>(package::MAX_NODES))
    refuse_model("more than " + std::to_string(package::MAX_NODES) + " nodes");
  if (doc.numbering.neq > package::MAX_NEQ) refuse_model("more than " + std::to_string(package::MAX_NEQ) + " unknowns");
  if (doc.load_cases.empty()) refuse_model("no load case");

  Model m;
  m.from_model_json = true;
  m.title = clean_text(doc.title);
  m.units = {clean_text(doc.units.length), clean_text(doc.units.force), doc.scale.length, doc.scale.force};
  if (doc.plane) m.plane = clean_text(*doc.plane);
  m.neq = doc.numbering.neq;
  m.half_band = doc.numbering.half_band;

  Names nodes;
  for (const results::ModelNode& d : doc.nodes) {
    Node n;
    n.name = clean_text(d.name);
    n.xyz = d.xyz;
    nodes.add(n.name, static_cast<int>(m.nodes.size()), "nodes");
    const auto unknowns = doc.numbering.unknowns.find(d.name);
    if (unknowns != doc.numbering.unknowns.end()) n.unknowns = unknowns->second;
    for (int k = 0; k < 6; ++k) n.held[k] = n.unknowns[k] == 0;
    const auto support = doc.supports.find(d.name);
    if (support != doc.supports.end())
      for (bool held : support->second) n.support = n.support || held;
    m.nodes.push_back(n);
  }
  for (const results::ModelBar& d : doc.bars) {
    Bar b;
    b.number = d.number;
    b.nodes = {nodes[d.nodes[0]], nodes[d.nodes[1]]};
    b.length = d.length;
    b.rotation = d.rotation;
    b.EA = d.EA;
    b.EIy = d.EIy;
    b.EIz = d.EIz;
    b.index = d.index;
    m.bars.push_back(b);
  }

  Names cases;
  for (const results::ModelLoadCase& d : doc.load_cases) {
    LoadCase c;
    c.name = clean_text(d.name);
    cases.add(c.name, static_cast<int>(m.cases.size()), "load cases");
    c.folder = clean_text(d.folder);
    if (c.folder.empty() || c.folder.find('/') != std::string::npos || c.folder == ".." || c.folder != d.folder)
      refuse_model("load case \"" + c.name.substr(0, 40) + "\": its folder is not a folder of this one");
    c.digest = d.model_digest;
    c.member_loads.assign(m.bars.size(), {});
    c.fixed_end_forces.assign(m.bars.size(), Vec12{});
    c.nodal_loads.assign(m.nodes.size(), Vec6{});
    for (const auto& [node, loads] : d.nodal_loads) c.nodal_loads[static_cast<std::size_t>(nodes[node])] = loads;
    for (const auto& [bar, loads] : d.member_loads) c.member_loads[static_cast<std::size_t>(bar - 1)] = loads;
    for (const auto& [bar, forces] : d.fixed_end_forces)
      c.fixed_end_forces[static_cast<std::size_t>(bar - 1)] = forces;
    m.cases.push_back(std::move(c));
  }
  Names combinations;
  for (const results::Combination& d : doc.combinations) {
    Combination c;
    c.name = clean_text(d.name);
    combinations.add(c.name, static_cast<int>(m.combinations.size()), "combinations");
    for (const results::CombinationFactor& f : d.factors) c.factors.emplace_back(cases[f.load_case], f.factor);
    m.combinations.push_back(std::move(c));
  }
  return m;
}

}  // namespace framereport
