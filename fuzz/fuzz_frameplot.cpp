//===- fuzz_frameplot.cpp - frameplot on any side files and report -------===//
//
// The input: one byte of flags, the sizes of st_S.DAT and st_DB.DAT as two
// little-endian 32-bit words (a 999-bar st_S.DAT is 110 KB), those two
// files, and KARK00.RES as the rest.
// Flags: bits 0-2 the view (1 iso, 2 xy, 3 xz, 4 yz, else none given),
// bit 3 no KARK00.RES at all, bit 4 old pictures already in the folder,
// bit 5 a case folder of MODEL.JSON: before KARK00.RES come MODEL.JSON and
// KARKp0.DAT, each as a 24-bit little-endian size and its bytes, and
// "@DIGEST@" in MODEL.JSON becomes the digest of that KARKp0.DAT, so that a
// run gets past that check to the member loads.
//
// Besides ending as a run may end, frameplot must never meet an arithmetic
// fault (it only draws), must leave old pictures as they were whenever it
// refuses (every file is read before a picture is written), must write
// MOMENTS.SVG exactly when there is a report, each picture it writes must
// be well-formed XML (expat), and it must change no input.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"
#include "harness.hpp"
#include "model_json.hpp"

#include <expat.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using namespace frameplot;

namespace {

std::array<const char*, 2> ARGS{};
std::size_t NARGS = 0;

void run_pictures() { run_frameplot(std::span<const char* const>(ARGS.data(), NARGS)); }

std::size_t word(std::string_view input, std::size_t at) {
  if (input.size() < at + 4) return 0;
  std::size_t w = 0;
  for (std::size_t k = 4; k-- > 0;) w = w << 8 | static_cast<unsigned char>(input[at + k]);
  return w;
}

// Whether `xml` is a well-formed XML document.
bool well_formed(const std::string& xml) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::set_up();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const unsigned flags = size > 0 ? static_cast<unsigned char>(input[0]) : 0u;
  std::string_view rest = input.substr(std::min<std::size_t>(size, 9));
  const std::string_view bars = rest.substr(0, std::min(word(input, 1), rest.size()));
  rest.remove_prefix(bars.size());
  const std::string_view nodes = rest.substr(0, std::min(word(input, 5), rest.size()));
  rest.remove_prefix(nodes.size());
  const bool has_model = (flags & 32u) != 0;
  std::string model_json;
  std::string_view model;
  if (has_model) {
    model_json = fuzz::take_file(rest);
    model = fuzz::take_file(rest);
    const std::string digest = results::model_digest(model);
    for (std::size_t at = model_json.find("@DIGEST@"); at != std::string::npos; at = model_json.find("@DIGEST@", at))
      model_json.replace(at, 8, digest);
  }
  const std::string_view report = rest;
  const bool has_report = (flags & 8u) == 0;
  const bool planted = (flags & 16u) != 0;

  constexpr const char* VIEWS[] = {"iso", "xy", "xz", "yz"};
  const unsigned view = flags & 7u;
  NARGS = 0;
  if (view >= 1 && view <= 4) {
    ARGS = {"--view", VIEWS[view - 1]};
    NARGS = 2;
  }
  fuzz::put_file("st_S.DAT", bars);
  fuzz::put_file("st_DB.DAT", nodes);
  if (has_model) {
    fuzz::put_file("MODEL.JSON", model_json);
    fuzz::put_file("KARKp0.DAT", model);
  } else {
    fuzz::remove_file("MODEL.JSON");
    fuzz::remove_file("KARKp0.DAT");
  }
  if (has_report)
    fuzz::put_file("KARK00.RES", report);
  else
    fuzz::remove_file("KARK00.RES");
  for (const char* name : {"FRAME.SVG", "MOMENTS.SVG"}) {
    if (planted)
      fuzz::plant_old_output(name);
    else
      fuzz::remove_file(name);
  }

  const fuzz::RunEnd end = fuzz::run(run_pictures);
  fuzz::check_end(end, {"st_S.DAT", "KARK00.RES", "KARKp0.DAT", "MODEL.JSON", "FRAME.SVG", "MOMENTS.SVG"},
                  "frameplot: ");
  // A quoted text of the input may hold those words; the message itself
  // starts the output.
  if (end.err.starts_with("\r\nrun-time error M61"))
    fuzz::finding("an arithmetic fault while drawing", end);
  const bool frame = fuzz::check_output("FRAME.SVG", true, planted, end);
  const bool moments = fuzz::check_output("MOMENTS.SVG", true, planted, end);
  if (end.status == 0) {
    const std::string svg = fuzz::get_file("FRAME.SVG");
    if (!frame || svg.size() < 8 || svg.compare(svg.size() - 8, 8, "</svg>\r\n") != 0)
      fuzz::finding("a normal run without a whole FRAME.SVG", end);
    if (!well_formed(svg)) fuzz::finding("FRAME.SVG is not well-formed XML", end);
    if (moments != has_report) fuzz::finding("MOMENTS.SVG written without a report, or not with one", end);
    if (moments && !well_formed(fuzz::get_file("MOMENTS.SVG")))
      fuzz::finding("MOMENTS.SVG is not well-formed XML", end);
  } else if (frame || moments) {
    fuzz::finding("a refused run that wrote a picture", end);
  }
  if (fuzz::get_file("st_S.DAT") != bars || fuzz::get_file("st_DB.DAT") != nodes)
    fuzz::finding("a side file was changed", end);
  if (has_model && (fuzz::get_file("MODEL.JSON") != model_json || fuzz::get_file("KARKp0.DAT") != model))
    fuzz::finding("MODEL.JSON or KARKp0.DAT was changed", end);
  if (has_report ? fuzz::get_file("KARK00.RES") != report : fuzz::file_exists("KARK00.RES"))
    fuzz::finding("KARK00.RES was changed or created", end);
  return 0;
}
