//===- solve_alone.cpp - Wall time of framecalc's solve_band on one model -===//
//
//   solve_alone REPEATS      (in the folder of KARKp0.DAT)
//
// Reads the model as framecalc does, writing nothing, numbers and assembles
// it, and then times solve_band alone REPEATS times, each on a fresh copy of
// the assembled band and the loads (copied outside the timing, so its pages
// are resident as they are in a run), in the solver form framecalc would
// take (FRAME_CPU). Prints NEQ, JH, MM, the form and the median time in
// milliseconds.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"
#include "solver_forms.hpp"
#include "textio.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace framecalc;
using namespace stiffness;

namespace {

Model model;  // far too large for the stack

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  textio::begin_run();
  framecalc::choose_solver_form("solve_alone");
  textio::open_unit(package::MODEL_FILE.unit, package::MODEL_FILE.name, textio::Access::read);
  read_model(model, Echo::none);
  (void)check_index_matrix(model.JH, model.LAST_BAR_MAX, model.INDEX, model.NBARS);
  const std::int64_t MM = band_entries(model.NEQ, model.JH);
  if (MM > MAX_BAND || model.LAST_BAR_MAX > model.NEQ) {
    std::fprintf(stderr, "solve_alone: framecalc refuses this model\n");
    return 1;
  }
  model.MM = static_cast<int>(MM);
  number_nodes(model.NBARS, model.INDEX, model.NNODES, model.NODE_NUM_X, model.NODE_NUM_Y,
               model.NODE_NUM_Z);
  assemble_band_matrix(model.BAND, model.BARS, model.NBARS, model.NEQ, model.JH, model.MM,
                       model.INDEX);

  const std::vector<float> band(model.BAND.begin(), model.BAND.begin() + model.MM);
  const std::vector<float> load(model.LOAD.begin(), model.LOAD.begin() + model.NEQ);
  std::vector<double> ms;
  for (int r = 0; r < repeats; ++r) {
    std::copy(band.begin(), band.end(), model.BAND.begin());
    std::copy(load.begin(), load.end(), model.LOAD.begin());
    const auto start = std::chrono::steady_clock::now();
    model.SOLUTION = stiffness::solve_band(textio::elements(model.LOAD, 1, model.NEQ), textio::elements(model.BAND, 1, model.MM),
               model.NEQ, model.JH);
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  const std::string_view form = form_name(solver_form());
  std::printf("NEQ %d JH %d MM %d ERRPAR %d form %.*s solve_band %.4f ms\n", model.NEQ, model.JH,
              model.MM, stiffness::error_parameter(model.SOLUTION), static_cast<int>(form.size()),
              form.data(), ms[ms.size() / 2]);
  return 0;
}
