//===- fuzz_framemodel.cpp - framemodel on any model file ----------------===//
//
// Built twice: fuzz_model_toml with MODEL_FILE "MODEL.TOML", fuzz_model_3dd
// with "model.3dd". The input is the model; the run writes into out/.
//
// Besides ending as a run may end, a refused model must leave no file at
// all, and a model that is written must leave in out/ a MODEL.JSON that the
// MODEL.JSON reader takes, whose every case folder holds the three files,
// the KARKp0.DAT being the one its digest names.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"
#include "harness.hpp"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace {

constexpr const char* ARGS[] = {MODEL_FILE, "-o", "out"};

void framemodel_run() { framemodel::run_framemodel(ARGS); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::set_up();
  const std::string_view model(reinterpret_cast<const char*>(data), size);
  std::error_code ec;
  std::filesystem::remove_all("out", ec);
  fuzz::put_file(MODEL_FILE, model);

  const fuzz::RunEnd end = fuzz::run(framemodel_run);
  fuzz::check_end(end, {"out/KARKp0.DAT", "out/COS.DAT", "out/ANSWER.TXT", "out/MODEL.JSON"}, "framemodel: ");
  if (fuzz::get_file(MODEL_FILE) != model) fuzz::finding("the model file was changed", end);
  if (end.status != 0) {
    if (std::filesystem::exists("out")) fuzz::finding("a refused model left files", end);
    return 0;
  }
  results::ModelJson json;
  try {
    json = results::read_model_json("out/MODEL.JSON");
  } catch (const results::ModelJsonError& e) {
    fuzz::finding(e.what(), end);
  }
  for (const results::ModelLoadCase& c : json.load_cases) {
    const std::filesystem::path folder = std::filesystem::path("out") / c.folder;
    for (const char* name : {"KARKp0.DAT", "COS.DAT", "ANSWER.TXT"}) {
      const std::string bytes = fuzz::get_file((folder / name).c_str());
      if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
        fuzz::finding("a case file that is not whole records", end);
    }
    if (results::model_digest(fuzz::get_file((folder / "KARKp0.DAT").c_str())) != c.model_digest)
      fuzz::finding("a KARKp0.DAT that is not the one MODEL.JSON names", end);
  }
  for (const auto& e : std::filesystem::recursive_directory_iterator("out"))
    if (e.path().filename().string()[0] == '.') fuzz::finding("a temporary file left behind", end);
  return 0;
}
