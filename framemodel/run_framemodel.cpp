//===- run_framemodel.cpp - The command line, the files, the console ------===//
//
// The whole model is built in memory first (build.cpp); a refusal then ends
// the run with its one line, touching no file. The files are written as one
// set through the text library (file_set.hpp): every case folder's files and
// MODEL.JSON change together, or, when one cannot be written, none does.
// Everything the run holds lives in one static object: a run inside a test
// or a fuzz target may end at any call of the text library, and nothing it
// holds must then be lost.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"
#include "refusal.hpp"

#include "file_set.hpp"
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
    "refused, or a file cannot be written (one line says where and why), and no\n"
    "file is touched.\n"};

namespace {

[[noreturn]] void refuse_arguments(std::string_view why) { textio::refuse_command_line(FRAMEMODEL_HELP, why); }

struct Run {
  Options options;
  Built built;
  std::vector<std::string> paths;    // every file of the run
  std::vector<std::string> folders;  // the output folder and the case folders
  std::vector<std::string> made;     // the folders this run made, parents first
  std::vector<textio::FileBytes> files;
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

// `folder` and the parents it lacks made, each noted in RUN.made; false,
// with the refusal in RUN.refusal, when one cannot be.
bool make_folder(const std::filesystem::path& folder) {
  if (folder.empty() || std::filesystem::is_directory(folder)) return true;
  if (!make_folder(folder.parent_path())) return false;
  std::error_code ec;
  if (std::filesystem::create_directory(folder, ec)) RUN.made.push_back(folder.string());
  if (!ec) return true;
  RUN.refusal.clear();
  RUN.refusal << "framemodel: cannot make the folder " << folder.c_str() << " (" << ec.message().c_str() << ")";
  return false;
}

// The run ends with the refusal in RUN.refusal; the folders it made go.
[[noreturn]] void undo_folders() {
  std::error_code ec;
  for (auto folder = RUN.made.rbegin(); folder != RUN.made.rend(); ++folder) std::filesystem::remove(*folder, ec);
  textio::refuse_run(RUN.refusal.view());
}

// Every file of the run, put in place together; when one cannot be, the
// folders the run made go again and the run ends with one line.
void write_files() {
  const std::string& out = RUN.options.output;
  RUN.paths.clear();
  RUN.folders.clear();
  RUN.made.clear();
  RUN.folders.push_back(out);
  std::vector<textio::FileBytes>& files = RUN.files;
  files.clear();
  constexpr const char* NAMES[3] = {package::MODEL_FILE.name, package::GEOMETRY_FILE.name, package::ANSWER_FILE.name};
  for (const CaseFolder& f : RUN.built.folders) {
    if (f.folder != ".") RUN.folders.push_back(joined(out, f.folder));
    for (const char* name : NAMES) RUN.paths.push_back(joined(joined(out, f.folder), name));
  }
  RUN.paths.push_back(joined(out, package::MODEL_JSON_FILE.name));
  for (std::size_t c = 0; c < RUN.built.folders.size(); ++c) {
    const CaseFolder& f = RUN.built.folders[c];
    const std::string* bytes[3] = {&f.karkp0, &f.cos, &f.answer};
    for (std::size_t k = 0; k < 3; ++k) files.push_back({RUN.paths[3 * c + k].c_str(), *bytes[k]});
  }
  files.push_back({RUN.paths.back().c_str(), RUN.built.model_json});
  for (const std::string& folder : RUN.folders)
    if (folder != "." && !make_folder(folder)) undo_folders();
  const std::optional<textio::FileSetFailure> failed = textio::write_file_set(files);
  if (!failed) return;
  RUN.refusal.clear();
  if (failed->placed == 0)
    RUN.refusal << "framemodel: cannot write " << files[failed->file].name << " (" << failed->reason
                << "); no file is changed";
  else
    RUN.refusal << "framemodel: cannot put " << files[failed->file].name << " in place (" << failed->reason
                << ") after " << static_cast<int>(failed->placed) << " of the " << static_cast<int>(files.size())
                << " files";
  undo_folders();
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
  const std::vector<std::string> left = left_over(RUN.options.output, RUN.built.folders.size());
  if (left.empty()) return;
  constexpr std::size_t NAMED = 8;
  std::string names;
  for (std::size_t k = 0; k < left.size() && k < NAMED; ++k) names += (k == 0 ? "" : ", ") + left[k];
  if (left.size() > NAMED) names += " and " + std::to_string(left.size() - NAMED) + " more";
  say("left as found in " + in + ", not part of MODEL.JSON: " + names);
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
