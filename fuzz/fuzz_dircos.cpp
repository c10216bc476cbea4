//===- fuzz_dircos.cpp - dircos on any COS.DAT ---------------------------===//
//
// The input is COS.DAT. An input of odd length also finds an old COS.RES,
// which the run must leave as it was or replace wholly.
//
//===----------------------------------------------------------------------===//
#include "harness.hpp"
#include "run_dircos.hpp"

#include <cstdint>
#include <string_view>

using namespace dircos;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::set_up();
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  fuzz::put_file("COS.DAT", file);
  const bool planted = size % 2 == 1;
  if (planted)
    fuzz::plant_old_output("COS.RES");
  else
    fuzz::remove_file("COS.RES");

  const fuzz::RunEnd end = fuzz::run(run_dircos);
  fuzz::check_end(end, {"COS.DAT"}, "dircos: COS.DAT gives ");
  const bool written = fuzz::check_output("COS.RES", true, planted, end);
  if (end.status == 0 && !written) fuzz::finding("a normal run without COS.RES", end);
  if (fuzz::get_file("COS.DAT") != file) fuzz::finding("COS.DAT was changed", end);
  return 0;
}
