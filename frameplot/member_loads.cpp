//===- member_loads.cpp - The member loads of MODEL.JSON along each bar --===//
//
// framemodel writes MODEL.JSON in its output folder: the case folder itself
// for one load case ("." in MODEL.JSON), the folder above the case folders
// for several. framecalc's end forces hold the equivalent nodal loads of a
// bar's member loads alone; the bar's true end forces add its fixed-end
// forces, and with its loads they give the internal forces and the
// deflection along it (results/bar_diagrams.hpp). A MODEL.JSON whose case
// is not the model of this folder's KARKp0.DAT (its digest differs), and
// results that are not those of that KARKp0.DAT (the report's echo of the
// model, results/model_file.hpp), are an earlier run's, and refused, as
// side files of another model are.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

#include "bar_rotation.hpp"
#include "console_line.hpp"
#include "model_file.hpp"
#include "model_json.hpp"
#include "refusal.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace frameplot {

namespace {

namespace fs = std::filesystem;

// Kept for the whole run: the pictures point into them, and the run may end
// while they are drawn.
results::ModelJson MODEL;
std::vector<results::BarDiagrams> DIAGRAMS;
// The texts of a refusal: held here, as the run ends without unwinding.
std::string SHOWN, FAULT;

bool exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// This folder's case of the MODEL.JSON here or above, or nullptr. One that
// cannot be read (no regular file, too large, not such a document) is
// refused.
const results::ModelLoadCase* case_of_folder(const fs::path& json, const std::string& folder) {
  bool read = true;
  try {
    MODEL = results::read_model_json(json);
  } catch (const results::ModelJsonError& e) {
    SHOWN = textio::console_line(e.what(), 300);
    read = false;
  }
  if (!read) (textio::Refusal() << "frameplot: " << SHOWN).refuse();
  for (const results::ModelLoadCase& c : MODEL.load_cases)
    if (c.folder == folder) return &c;
  return nullptr;
}

// The case's KARKp0.DAT must be here, and the results here its own.
void check_case(const Plot& P, const results::ModelLoadCase& c) {
  FAULT = results::model_file_fault(".", c.model_digest);
  if (!FAULT.empty()) {
    SHOWN = textio::console_line(c.name, 60);
    (textio::Refusal() << "frameplot: MODEL.JSON's load case " << SHOWN << ": " << FAULT << "; run framemodel again")
        .refuse();
  }
  if (static_cast<int>(MODEL.bars.size()) != P.BARS.NBARS)
    (textio::Refusal() << "frameplot: MODEL.JSON gives " << static_cast<int>(MODEL.bars.size())
                       << " bars, st_S.DAT " << P.BARS.NBARS)
        .refuse();
  if (!P.REPORT.PRESENT) return;
  FAULT = results::model_file_difference(P);
  if (!FAULT.empty())
    (textio::Refusal() << "frameplot: the results here are not those of KARKp0.DAT (an earlier run's?): the "
                          "report echoes another model: "
                       << FAULT << " differs; run framecalc here again")
        .refuse();
}

results::BarInput bar_input(const Plot& P, const results::ModelLoadCase& c, int I) {
  const results::ModelBar& bar = MODEL.bars[I - 1];
  results::BarCase of_case{.length = bar.length, .EA = bar.EA, .EIy = bar.EIy, .EIz = bar.EIz,
                           .rotation = bar.rotation, .end_forces = {}, .fixed_end_forces = {},
                           .displacements = {}, .loads = c.member_loads.at(I)};
  for (int k = 0; k < 12; ++k) of_case.end_forces[k] = P.REPORT.FORCE[12 * (I - 1) + k];
  if (const auto fixed = c.fixed_end_forces.find(I); fixed != c.fixed_end_forces.end())
    of_case.fixed_end_forces = fixed->second;
  for (int L = 1; L <= 2; ++L) {
    const Point u = results::end_translation(P, L, I), r = results::end_rotation(P.BARS, P.REPORT, L, I);
    for (int K = 0; K < 3; ++K) {
      of_case.displacements[6 * (L - 1) + K] = u[K];
      of_case.displacements[6 * (L - 1) + 3 + K] = r[K];
    }
  }
  return results::bar_input(of_case);
}

}  // namespace

const std::vector<Point>& deflected_axis(const Plot& P, int I) {
  static std::vector<Point> points;  // kept, as the diagrams are
  points.clear();
  const results::BarDiagrams& along = *P.LOADS.ALONG[I - 1];
  const Point& A = P.POS[P.END_NODE[2 * I - 2] - 1];
  const Point& B = P.POS[P.END_NODE[2 * I - 1] - 1];
  const double L = along.length();
  for (const results::Station& st : along.stations(24)) {
    const double s = L > 0 ? st.x / L : 0.0;
    const Point u = results::to_global(MODEL.bars[I - 1].rotation,
                                       {st.values[static_cast<int>(results::Quantity::ux)],
                                        st.values[static_cast<int>(results::Quantity::uy)],
                                        st.values[static_cast<int>(results::Quantity::uz)]});
    Point p{};
    for (int K = 0; K < 3; ++K) p[K] = A[K] + s * (B[K] - A[K]) + P.DEF.SCALE * u[K];
    points.push_back(p);
  }
  return points;
}

void scale_for_member_loads(Plot& P) {
  for (int I = 1; I <= P.BARS.NBARS; ++I) {
    const results::BarDiagrams* along = P.LOADS.ALONG[I - 1];
    if (along == nullptr) continue;
    for (const results::Station& st : along->stations(8)) {
      const double u = std::hypot(st.values[static_cast<int>(results::Quantity::ux)],
                                  st.values[static_cast<int>(results::Quantity::uy)],
                                  st.values[static_cast<int>(results::Quantity::uz)]);
      if (u > std::max(P.DEF.LARGEST, P.DEF.WITHIN)) {
        P.DEF.WITHIN = u;
        P.DEF.WITHIN_BAR = I;
      }
    }
  }
  const double size = frame_size(P.POS, P.NNODES);
  if (P.DEF.WITHIN_BAR > 0 && size > 0.0) P.DEF.SCALE = round_number(0.1 * size / P.DEF.WITHIN);
}

void find_member_loads(Plot& P) {
  P.LOADS = MemberLoads{};
  DIAGRAMS.clear();
  const results::ModelLoadCase* c = nullptr;
  if (exists("MODEL.JSON")) c = case_of_folder("MODEL.JSON", ".");
  if (c == nullptr && exists("../MODEL.JSON"))
    c = case_of_folder("../MODEL.JSON", fs::current_path().filename().string());
  if (c == nullptr) return;
  check_case(P, *c);
  P.LOADS.MODEL_JSON = true;
  if (!P.REPORT.PRESENT) return;  // chords: no end forces to add the loads to
  DIAGRAMS.reserve(c->member_loads.size());
  for (const auto& [I, loads] : c->member_loads) {
    if (loads.empty()) continue;
    DIAGRAMS.emplace_back(bar_input(P, *c, I));
    P.LOADS.ALONG[I - 1] = &DIAGRAMS.back();
    ++P.LOADS.LOADED_BARS;
  }
}

}  // namespace frameplot
