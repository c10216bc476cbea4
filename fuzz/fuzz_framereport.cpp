//===- fuzz_framereport.cpp - framereport on any folder of results -------===//
//
// The input: one byte of flags, then the files, each as a 24-bit
// little-endian size and its bytes (cut where the input ends). Bit 0 of the
// flags: a model folder, whose files are MODEL.JSON, KARKp0.DAT, st_S.DAT,
// st_DB.DAT, KARK00.RES, CONSOLE.TXT and CHECK.JSON (the first case's folder
// is the folder itself; "@DIGEST@" in MODEL.JSON becomes the digest of the
// KARKp0.DAT given, so that a run gets past that check); otherwise a plain
// folder of st_S.DAT, st_DB.DAT, KARK00.RES, COS.DAT and CHECK.JSON. Bit 1:
// no COS.DAT or CONSOLE.TXT; bit 2: no CHECK.JSON; bit 3: old outputs
// already in the folder; bit 4, with bit 0: a second case, whose six files
// follow in folder LC2 ("@DIGEST2@" the digest of its KARKp0.DAT).
//
// Besides ending as a run may end and changing no input, framereport must
// write both outputs exactly when it ends normally, and they must be whole:
// RESULTS.JSON parses, the page's data parses, holds that very document and
// names every bar of every case with results, and nothing in it can end its
// <script> element. A refused run leaves the old outputs as they were.
//
//===----------------------------------------------------------------------===//
#include "framereport.hpp"
#include "harness.hpp"
#include "model_json.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

void framereport_run() { framereport::run_framereport(); }

// The text of the page's data, between its element's tags.
std::string_view page_data(std::string_view page) {
  constexpr std::string_view OPEN = "<script type=\"application/json\" id=\"report-data\">";
  const std::size_t at = page.find(OPEN);
  if (at == std::string_view::npos) return {};
  const std::size_t from = at + OPEN.size(), to = page.find("</script>", from);
  return to == std::string_view::npos ? std::string_view() : page.substr(from, to - from);
}

void check_outputs(const fuzz::RunEnd& end) {
  using Json = nlohmann::json;
  const std::string results = fuzz::get_file("RESULTS.JSON"), page = fuzz::get_file("REPORT.HTML");
  const Json doc = Json::parse(results, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) fuzz::finding("RESULTS.JSON does not parse", end);
  if (page.size() < 8 || page.compare(page.size() - 8, 8, "</html>\n") != 0)
    fuzz::finding("REPORT.HTML is not whole", end);
  const std::string_view text = page_data(page);
  if (text.find('<') != std::string_view::npos) fuzz::finding("a '<' in the page's data", end);
  const Json data = Json::parse(text, nullptr, false);
  if (data.is_discarded() || !data.contains("results") || !data.contains("drawing"))
    fuzz::finding("the page's data does not parse", end);
  if (data["results"] != doc) fuzz::finding("the page's data is not RESULTS.JSON", end);
  std::set<std::string> drawn;
  for (const Json& b : data["drawing"]["bars"]) drawn.insert(b["bar"].get<std::string>());
  for (const char* list : {"load_cases", "combinations"})
    for (const Json& c : doc[list]) {
      if (!c["valid"].get<bool>()) continue;
      std::set<std::string> bars;
      for (const auto& [bar, value] : c["bars"].items()) bars.insert(bar);
      if (bars != drawn) fuzz::finding("the page does not name every bar of a case", end);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::set_up();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const unsigned flags = size > 0 ? static_cast<unsigned char>(input[0]) : 0u;
  std::string_view rest = input.substr(std::min<std::size_t>(size, 1));
  const bool model = (flags & 1u) != 0, planted = (flags & 8u) != 0, second = model && (flags & 16u) != 0;

  std::vector<const char*> names =
      model ? std::vector<const char*>{"MODEL.JSON", "KARKp0.DAT", "st_S.DAT", "st_DB.DAT", "KARK00.RES",
                                       "CONSOLE.TXT", "CHECK.JSON"}
            : std::vector<const char*>{"st_S.DAT", "st_DB.DAT", "KARK00.RES", "COS.DAT", "CHECK.JSON"};
  const std::vector<const char*> second_case = {"LC2/KARKp0.DAT", "LC2/st_S.DAT", "LC2/st_DB.DAT",
                                                "LC2/KARK00.RES", "LC2/CONSOLE.TXT", "LC2/CHECK.JSON"};
  if (second) names.insert(names.end(), second_case.begin(), second_case.end());
  std::vector<std::pair<const char*, std::string>> given;
  for (const char* name : {"MODEL.JSON", "KARKp0.DAT", "st_S.DAT", "st_DB.DAT", "KARK00.RES", "CONSOLE.TXT",
                           "CHECK.JSON", "COS.DAT"})
    fuzz::remove_file(name);
  for (const char* name : second_case) fuzz::remove_file(name);
  if (second && ::mkdir("LC2", 0755) != 0 && errno != EEXIST) std::abort();
  for (const char* name : names) {
    const std::string_view file = fuzz::take_file(rest);
    const std::string_view n(name);
    if ((flags & 2u) && (n.ends_with("COS.DAT") || n.ends_with("CONSOLE.TXT"))) continue;
    if ((flags & 4u) && n.ends_with("CHECK.JSON")) continue;
    given.emplace_back(name, std::string(file));
  }
  if (model) {
    std::string& json = given[0].second;
    for (const auto& [mark, name] : {std::pair{"@DIGEST@", "KARKp0.DAT"}, std::pair{"@DIGEST2@", "LC2/KARKp0.DAT"}}) {
      const std::string_view wanted = name;
      const auto file =
          std::find_if(given.begin(), given.end(), [&](const auto& g) { return std::string_view(g.first) == wanted; });
      if (file == given.end()) continue;
      const std::string digest = results::model_digest(file->second);
      const std::string_view m(mark);
      for (std::size_t at = json.find(m); at != std::string::npos; at = json.find(m, at))
        json.replace(at, m.size(), digest);
    }
  }
  for (const auto& [name, bytes] : given) fuzz::put_file(name, bytes);
  for (const char* name : {"RESULTS.JSON", "REPORT.HTML"}) {
    if (planted)
      fuzz::plant_old_output(name);
    else
      fuzz::remove_file(name);
  }
  const std::string old_results = fuzz::get_file("RESULTS.JSON"), old_page = fuzz::get_file("REPORT.HTML");

  // A run may end inside a case folder's reader, in that folder.
  const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const fuzz::RunEnd end = fuzz::run(framereport_run);
  if (here < 0 || ::fchdir(here) != 0) std::abort();
  ::close(here);

  fuzz::check_end(end, {"st_S.DAT", "KARK00.RES", "COS.DAT", "KARKp0.DAT", "RESULTS.JSON", "REPORT.HTML"},
                  "framereport: ");
  if (end.status == 0) {
    check_outputs(end);
  } else if (fuzz::get_file("RESULTS.JSON") != old_results || fuzz::get_file("REPORT.HTML") != old_page) {
    fuzz::finding("a run that did not end normally changed an output", end);
  }
  for (const auto& [name, bytes] : given)
    if (fuzz::get_file(name) != bytes) fuzz::finding("an input was changed", end);
  return 0;
}
