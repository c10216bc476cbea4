//===- model_json_out.cpp - MODEL.JSON's description of a built model ----===//
#include "framemodel.hpp"

namespace framemodel {

// Gathers a built model's results into one record, joining parallel lists by position: axes and
// records follow m.bars, and folders follows cases, so each pair must agree in length and order.
// Nodes appear under their names, not their indices; those names key the supports, unknowns and
// loads, so two nodes of one name would share an entry.
results::ModelJson describe_model(const Model& m, const std::string& file, const std::vector<BarAxes>& axes,
                                  const std::vector<BarRecord>& records, const Numbering& n,
                                  const std::vector<CaseLoads>& cases, const std::vector<CaseFolder>& folders) {
  results::ModelJson j;
  j.title = m.title;
  j.source.file = file;
  j.source.format = m.format == SourceFormat::toml ? "toml" : "3dd";
  j.units.length = m.units.length;
  j.units.force = m.units.force;
  j.scale.length = m.units.length_cm;
  j.scale.force = m.units.force_kgf;
  // Needs the guard, since plane_name gives "yz" for Plane::none as well.
  if (m.plane != Plane::none) j.plane = plane_name(m.plane);
  for (const Node& node : m.nodes) j.nodes.push_back({node.name, node.xyz_model});
  for (std::size_t i = 0; i < m.bars.size(); ++i) {
    const Bar& b = m.bars[i];
    const BarRecord& r = records[i];
    results::ModelBar out;
    out.number = b.number;
    if (!b.name.empty()) out.name = b.name;
    out.nodes = {m.nodes[b.nodes[0]].name, m.nodes[b.nodes[1]].name};
    out.section = b.section;
    out.material = b.material;
    out.length = r.L;
    out.rotation = axes[i].rotation;
    // The stiffness products use the bar's record, from which karkp0_text also prints, rather than
    // the Bar as read.
    out.EA = r.E * r.A;
    out.EIy = r.E * r.Iy;
    out.EIz = r.E * r.Iz;
    out.GJ = r.G * r.Jt;
    out.index = r.index;
    j.bars.push_back(std::move(out));
  }
  for (const Support& s : m.supports) {
    std::array<bool, 6>& held = j.supports[m.nodes[s.node].name];
    // Several supports may name one node, and their held components add up: one holding ux and
    // another holding uz leave both held.
    for (int k = 0; k < 6; ++k) held[k] = held[k] || s.held[k];
  }
  j.numbering.order = n.order == NumberingOrder::small_band ? "small-band" : "as-given";
  j.numbering.neq = n.neq;
  j.numbering.half_band = n.half_band;
  j.numbering.half_band_as_given = n.half_band_as_given;
  // Positive entries are numbers of unknowns; 0 marks a held component and -1 one that no bar
  // stiffens.
  for (std::size_t k = 0; k < m.nodes.size(); ++k) j.numbering.unknowns[m.nodes[k].name] = n.node_unknowns[k];
  for (std::size_t c = 0; c < cases.size(); ++c) {
    results::ModelLoadCase out;
    out.name = folders[c].name;
    out.folder = folders[c].folder;
    out.answer = m.answer;
    // Taken over the case's own KARKp0 content, so the digest differs between cases whose loads
    // differ there.
    out.model_digest = results::model_digest(folders[c].karkp0);
    for (const auto& [node, loads] : cases[c].nodal) out.nodal_loads[m.nodes[node].name] = loads;
    out.member_loads = cases[c].member_loads;
    out.fixed_end_forces = cases[c].fixed_end_forces;
    for (const auto& [node, held] : cases[c].held) out.held_loads[m.nodes[node].name] = held;
    j.load_cases.push_back(std::move(out));
  }
  for (const Combination& c : m.combinations) {
    results::Combination out;
    out.name = c.name;
    for (const CombinationFactor& f : c.factors) out.factors.push_back({m.cases[f.load_case].name, f.factor});
    j.combinations.push_back(std::move(out));
  }
  return j;
}

}  // namespace framemodel
