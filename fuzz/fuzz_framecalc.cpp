//===- fuzz_framecalc.cpp - framecalc on any model and operator input ----===//
//
// The input is KARKp0.DAT up to its last 0x00 byte and the operator's input
// after it (no 0x00: the whole input is the model, the operator types
// nothing). An input of odd length also finds old output files, which the
// run must leave as they were or replace wholly.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"
#include "harness.hpp"

#include <cstdint>
#include <string_view>

using namespace framecalc;

namespace {

Model model;  // far too large for the stack

// As framecalc's main, after begin_run.
void run_model() {
  choose_solver_form("framecalc");
  zero_model(model);
  run_framecalc(model);
}

constexpr const char* TEXT_OUTPUTS[] = {"KARK00.RES", "st_S.DAT"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::set_up();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.rfind('\0');
  const std::string_view file = split == std::string_view::npos ? input : input.substr(0, split);
  const std::string_view typed =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  fuzz::put_file("KARKp0.DAT", file);
  const bool planted = size % 2 == 1;
  for (const char* name : {"KARK00.RES", "st_S.DAT", "st_DB.DAT"}) {
    if (planted)
      fuzz::plant_old_output(name);
    else
      fuzz::remove_file(name);
  }

  const fuzz::RunEnd end = fuzz::run(run_model, typed);
  fuzz::check_end(end, {"KARKp0.DAT", "CON"}, "KARKp0.DAT: ", "framecalc: ");
  bool all_written = true;
  for (const char* name : TEXT_OUTPUTS) all_written &= fuzz::check_output(name, true, planted, end);
  all_written &= fuzz::check_output("st_DB.DAT", false, planted, end);
  if (end.status == 0 || end.status == 2) {  // 2: the analysis failed, the run did not
    if (!all_written) fuzz::finding("a normal run that left an output unwritten", end);
    const std::size_t nodes_bytes = 2 + 12 * static_cast<std::size_t>(model.NNODES);
    if (fuzz::get_file("st_DB.DAT").size() != nodes_bytes)
      fuzz::finding("st_DB.DAT does not hold the translations of all nodes", end);
  }
  if (fuzz::get_file("KARKp0.DAT") != file) fuzz::finding("KARKp0.DAT was changed", end);
  return 0;
}
