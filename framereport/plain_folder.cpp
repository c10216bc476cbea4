//===- plain_folder.cpp - A model typed by hand: nodes by their places ---===//
//
// Without MODEL.JSON the nodes are those the reader of a finished run
// numbers by position (results/results.hpp: COS.DAT's bar ends, or the bars
// placed from st_S.DAT), named by their numbers. A node's displacements are
// those of the first bar end there; a component held at any bar end there
// is held, and a node holding a component other than the plane frame's own
// condition (results/plane_condition.hpp) is a support, whose reactions are
// reported. Units are cm and kgf.
//
// A case folder of a MODEL.JSON above is no plain folder: read as one, its
// member loads would be lost. It is refused.
//
//===----------------------------------------------------------------------===//
#include "folder_files.hpp"

#include "bar_rotation.hpp"
#include "cp866_text.hpp"
#include "model_json.hpp"
#include "package/files.hpp"
#include "plane_condition.hpp"

#include <filesystem>
#include <string_view>

namespace framereport {

namespace {

// Whether a MODEL.JSON in the folder above names this one as a case's.
bool case_folder_of_model_above() {
  std::error_code ec;
  const std::string here = std::filesystem::current_path(ec).filename().string();
  if (ec || here.empty()) return false;
  try {
    for (const results::ModelLoadCase& c : results::read_model_json("../MODEL.JSON").load_cases)
      if (c.folder == here) return true;
  } catch (const results::ModelJsonError&) {
    // None there, or not one framemodel wrote: this folder is no case of it.
  }
  return false;
}

}  // namespace

void read_plain_folder(Model& model, CaseFiles& files) {
  if (case_folder_of_model_above())
    refuse("framereport: this is a case folder of ../MODEL.JSON: run framereport in the folder of MODEL.JSON");
  const results::Run& P = read_folder_results(".");
  const int NBARS = P.BARS.NBARS;

  model = Model{};
  // The report's title field, without the blanks that fill it.
  std::string_view title(P.REPORT.TITLE.data(), P.REPORT.TITLE.size());
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  model.title = clean_text(textio::utf8_from_cp866(title));
  model.neq = P.REPORT.NDISP;
  int last = 0;
  (void)stiffness::check_index_matrix(model.half_band, last, P.BARS.INDEX, NBARS);

  model.nodes.assign(static_cast<std::size_t>(P.NNODES), Node{});
  std::vector<bool> named(model.nodes.size(), false);
  for (int k = 0; k < 2 * NBARS; ++k) {
    Node& n = model.nodes[static_cast<std::size_t>(P.END_NODE[k] - 1)];
    const std::int16_t* index = &P.BARS.INDEX[6 * k];
    if (!named[P.END_NODE[k] - 1]) {
      named[P.END_NODE[k] - 1] = true;
      n.name = std::to_string(P.END_NODE[k]);
      n.xyz = P.POS[P.END_NODE[k] - 1];
      for (int c = 0; c < 6; ++c) n.unknowns[c] = index[c];
    }
    for (int c = 0; c < 6; ++c) n.held[c] = n.held[c] || index[c] == 0;
  }
  std::vector<std::array<double, 3>> places;
  std::vector<std::array<bool, 6>> held;
  for (const Node& n : model.nodes) {
    places.push_back(n.xyz);
    held.push_back(n.held);
  }
  const std::array<bool, 6> plane = results::plane_condition(places, held);
  for (Node& n : model.nodes)
    for (int c = 0; c < 6; ++c) n.support = n.support || (n.held[c] && !plane[c]);

  for (int I = 0; I < NBARS; ++I) {
    Bar b;
    b.number = I + 1;
    b.nodes = {P.END_NODE[2 * I] - 1, P.END_NODE[2 * I + 1] - 1};
    b.length = P.BARS.BLEN[I];
    b.rotation = results::bar_rotation(std::span<const float, 9>(&P.REPORT.ANGLE[9 * static_cast<std::size_t>(I)], 9));
    for (int k = 0; k < 12; ++k) b.index[k] = P.BARS.INDEX[12 * I + k];
    model.bars.push_back(b);
  }

  LoadCase c;
  c.name = package::MODEL_FILE.name;
  c.folder = ".";
  model.cases.push_back(c);
  files = CaseFiles{};
  take_results(P, files);
  files.verdict = read_verdict(".");
  files.why = meaningless(files);
  files.valid = files.why.empty();
}

}  // namespace framereport
