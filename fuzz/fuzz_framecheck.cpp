//===- fuzz_framecheck.cpp - framecheck on any model and geometry --------===//
//
// The input is KARKp0.DAT up to its last 0x00 byte and COS.DAT after it (no
// 0x00: the whole input is the model, and there is no COS.DAT). A run that
// checks the model must give a JSON document that parses, whose status says
// what the exit status says; one that cannot ends with a run-time error
// message or a one-line refusal. framecheck writes no file.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"
#include "harness.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string document;  // the last run's JSON
std::string text;      // and its text

void run_check() {
  const framecheck::Findings& f = framecheck::check_model();
  document = framecheck::json_report(f);
  text = framecheck::text_report(f);
  textio::end_run(framecheck::exit_status(f));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::set_up();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.rfind('\0');
  const std::string_view model = split == std::string_view::npos ? input : input.substr(0, split);
  fuzz::put_file("KARKp0.DAT", model);
  if (split == std::string_view::npos)
    fuzz::remove_file("COS.DAT");
  else
    fuzz::put_file("COS.DAT", input.substr(split + 1));

  document.clear();
  text.clear();
  const fuzz::RunEnd end = fuzz::run(run_check);
  if (end.status == 1) {
    const std::string_view refusal = end.err.rfind("framecheck: ", 0) == 0 ? "framecheck: " : "KARKp0.DAT: ";
    fuzz::check_end(end, {"KARKp0.DAT", "COS.DAT"}, refusal);
  } else if (end.status == 0 || end.status == 2) {
    if (!end.err.empty()) fuzz::finding("a check that ended with text on standard error", end);
    const nlohmann::json doc = nlohmann::json::parse(document, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) fuzz::finding("a JSON document that does not parse", end);
    const bool ok = doc.value("status", "") == "ok";
    if (ok != (end.status == 0) || ok != doc.value("warnings", nlohmann::json::array()).empty())
      fuzz::finding("a JSON status that is not the exit status", end);
    if (text.rfind("framecheck: ", 0) != 0) fuzz::finding("a text report without its first line", end);
  } else {
    fuzz::finding("an exit status other than 0, 1 and 2", end);
  }
  for (const char* name : {"KARK00.RES", "st_S.DAT", "st_DB.DAT", "COS.RES"})
    if (fuzz::file_exists(name)) fuzz::finding("framecheck wrote a file", end);
  if (fuzz::get_file("KARKp0.DAT") != model) fuzz::finding("KARKp0.DAT was changed", end);
  return 0;
}
