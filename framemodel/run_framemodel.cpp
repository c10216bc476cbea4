//===- run_framemodel.cpp - The command line, the files, the console ------===//
//
// The whole model is built in memory first (build.cpp); a refusal then ends
// the run with its one line, touching no file. The files are written through
// the text library's output units, so each replaces its old file whole.
// Everything the run holds lives in one static object: a run inside a test
// or a fuzz target may end at any call of the text library, and nothing it
// holds must then be lost.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"
#include "refusal.hpp"

#include "package/files.hpp"
#include "textio.hpp"

#include <cfenv>
#include <filesystem>
#include <system_error>

namespace framemodel {

extern const textio::ProgramHelp FRAMEMODEL_HELP = {
    "framemodel",
    "framemodel MODEL [--units LENGTH,FORCE] [--numbering small-band|as-given] [-o FOLDER] [--help | --version]",
    "Reads a frame described by its nodes, bars, supports and loads, MODEL.TOML\n"
    "(docs/model-toml.md) or a Frame3DD .3dd file, and writes the package's files\n"
    "for it: per load case KARKp0.DAT (the model, numbered and loaded, for\n"
    "framecalc), COS.DAT (its geometry, for dircos and framecheck) and ANSWER.TXT\n"
    "(framecalc's query answered), in FOLDER itself for one case and in FOLDER/LC1,\n"
    "LC2, ... for several; and FOLDER/MODEL.JSON (docs/model-json.md): node names,\n"
    "the numbering, the fixed-end forces of the member loads, the combinations.\n"
    "\n"
    "  MODEL                   name.toml or name.3dd (either case)\n"
    "  --units LENGTH,FORCE    the units of a .3dd file's numbers (m, cm, mm;\n"
    "                          kN, N, kgf, tf); without it they are cm and kgf.\n"
    "                          A MODEL.TOML names its own: --units must agree\n"
    "  --numbering small-band  the nodes reordered for a small half-band (default)\n"
    "  --numbering as-given    the unknowns numbered in the file's order of nodes\n"
    "  -o FOLDER               where the files go (default: this folder)\n"
    "\n"
    "Exit status: 0 the files are written; 1 the model or the command line is\n"
    "refused (one line says where and why), and no file is touched.\n"};

namespace {

[[noreturn]] void refuse_arguments(std::string_view why) { textio::refuse_command_line(FRAMEMODEL_HELP, why); }

struct Run {
  Options options;
  Built built;
  std::vector<std::string> paths;  // the units keep pointers to these names
  std::vector<std::string> folders;
  std::vector<std::array<char, 1>> line;
  textio::LineText refusal;
};

Run RUN;

void emit(std::string_view record) {
  constexpr auto LINE = textio::layout("1X, 78A1");
  RUN.line.resize(record.size());
  for (std::size_t k = 0; k < record.size(); ++k) RUN.line[k][0] = record[k];
  textio::write_layout(textio::CONSOLE, LINE, std::span<const std::array<char, 1>>(RUN.line));
}

// One console note (UTF-8) after "framemodel: ", broken between words into
// lines of at most 78 columns; a continued line is indented.
void say(std::string_view text) {
  constexpr std::size_t WIDTH = 78;
  std::string rest = "framemodel: " + to_cp866(text);
  for (std::string indent;; indent = "  ") {
    const std::size_t room = WIDTH - indent.size();
    if (rest.size() <= room) return emit(indent + rest);
    std::size_t cut = rest.rfind(' ', room);
    if (cut == std::string::npos || cut == 0) cut = room;
    emit(indent + rest.substr(0, cut));
    rest.erase(0, rest.find_first_not_of(' ', cut));
  }
}

std::string joined(const std::string& folder, const std::string& name) {
  if (name == ".") return folder;
  return folder == "." ? name : folder + "/" + name;
}

[[noreturn]] void refuse_folder(const std::string& folder, const std::error_code& ec) {
  RUN.refusal.clear();
  RUN.refusal << "framemodel: cannot make the folder " << folder << " (" << ec.message().c_str() << ")";
  textio::refuse_run(RUN.refusal.view());
}

// Names first, then folders, then the files: once a text library call may
// end the run, every name it needs is in RUN.
void write_files() {
  const std::string& out = RUN.options.output;
  RUN.paths.clear();
  RUN.folders.clear();
  RUN.folders.push_back(out);
  constexpr package::File FILES[3] = {package::MODEL_FILE, package::GEOMETRY_FILE, package::ANSWER_FILE};
  for (const CaseFolder& f : RUN.built.folders) {
    if (f.folder != ".") RUN.folders.push_back(joined(out, f.folder));
    for (const package::File& file : FILES) RUN.paths.push_back(joined(joined(out, f.folder), file.name));
  }
  RUN.paths.push_back(joined(out, package::MODEL_JSON_FILE.name));
  for (const std::string& folder : RUN.folders) {
    std::error_code ec;
    if (folder != "." && !std::filesystem::is_directory(folder) && !std::filesystem::create_directories(folder, ec) && ec)
      refuse_folder(folder, ec);
  }
  for (std::size_t c = 0; c < RUN.built.folders.size(); ++c) {
    const CaseFolder& f = RUN.built.folders[c];
    const std::string* bytes[3] = {&f.karkp0, &f.cos, &f.answer};
    for (std::size_t k = 0; k < 3; ++k) {
      textio::open_binary_unit(FILES[k].unit, RUN.paths[3 * c + k].c_str());
      textio::write_bytes(FILES[k].unit, bytes[k]->data(), bytes[k]->size());
    }
  }
  const int json = package::MODEL_JSON_FILE.unit;
  textio::open_binary_unit(json, RUN.paths.back().c_str());
  textio::write_bytes(json, RUN.built.model_json.data(), RUN.built.model_json.size());
}

// The console's account of the run; its texts are gone before the run ends.
void tell() {
  for (const std::string& line : RUN.built.console) say(line);
  const std::string in = RUN.options.output == "." ? "this folder" : RUN.options.output;
  if (RUN.built.folders.size() == 1) {
    say("wrote KARKp0.DAT, COS.DAT, ANSWER.TXT and MODEL.JSON in " + in);
  } else {
    say("wrote MODEL.JSON and, per load case, KARKp0.DAT, COS.DAT, ANSWER.TXT in " + in + ":");
    for (const CaseFolder& f : RUN.built.folders) say("  " + f.folder + ": " + in_quotes(f.name));
  }
}

}  // namespace

Options read_command_line(std::span<const char* const> args) {
  Options o;
  bool model = false, units = false, numbering = false, output = false;
  auto value = [&](std::size_t& k, std::string_view arg, std::string_view option) -> std::string {
    if (arg.size() > option.size() && arg.substr(0, option.size()) == option && arg[option.size()] == '=')
      return std::string(arg.substr(option.size() + 1));
    if (k + 1 == args.size()) refuse_arguments(std::string(option) + " needs a value");
    return args[++k];
  };
  auto is = [](std::string_view arg, std::string_view option) {
    return arg == option || (arg.substr(0, option.size()) == option && arg.size() > option.size() && arg[option.size()] == '=');
  };
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string_view arg = args[k];
    textio::answer_help_or_version(arg, FRAMEMODEL_HELP);
    if (is(arg, "--units")) {
      if (units) refuse_arguments("--units given twice");
      units = true;
      const std::string v = value(k, arg, "--units");
      if (!parse_units(v, o.units))
        refuse_arguments("--units needs LENGTH,FORCE (" + std::string(LENGTH_UNITS) + "; " + std::string(FORCE_UNITS) +
                         "), not '" + v.substr(0, 100) + "'");
      o.units_given = true;
    } else if (is(arg, "--numbering")) {
      if (numbering) refuse_arguments("--numbering given twice");
      numbering = true;
      const std::string v = value(k, arg, "--numbering");
      if (v == "small-band") o.order = NumberingOrder::small_band;
      else if (v == "as-given") o.order = NumberingOrder::as_given;
      else refuse_arguments("--numbering is small-band or as-given, not '" + v.substr(0, 100) + "'");
    } else if (arg == "-o") {
      if (output) refuse_arguments("-o given twice");
      output = true;
      o.output = value(k, arg, "-o");
      if (o.output.empty()) refuse_arguments("-o needs a folder");
    } else if (!arg.empty() && arg[0] == '-') {
      refuse_arguments("unknown argument '" + std::string(arg.substr(0, 100)) + "'");
    } else {
      if (model) refuse_arguments("one model at a time, not also '" + std::string(arg.substr(0, 100)) + "'");
      model = true;
      o.model = arg;
      const auto dot = o.model.rfind('.');
      std::string ext = dot == std::string::npos ? "" : o.model.substr(dot);
      for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (ext != ".toml" && ext != ".3dd")
        refuse_arguments("the model '" + o.model.substr(0, 100) + "' is neither a .toml nor a .3dd file");
    }
  }
  if (!model) refuse_arguments("no model named");
  return o;
}

void run_framemodel(std::span<const char* const> args) {
  RUN.options = read_command_line(args);
  // Every value is checked where it is read; the arithmetic needs no traps.
  std::feclearexcept(FE_ALL_EXCEPT);
  fedisableexcept(FE_ALL_EXCEPT);
  bool refused = false;
  try {
    RUN.built = build(RUN.options);
  } catch (const Refused& r) {
    RUN.refusal.clear();
    RUN.refusal << r.line;
    refused = true;
  }
  if (refused) {
    RUN.built = Built();
    textio::refuse_run(RUN.refusal.view());
  }
  write_files();
  tell();
  textio::stop_run();
}

}  // namespace framemodel
