//===- command_line.cpp - framerun's command line: framemodel's ----------===//
//
// framerun takes framemodel's options and passes them on unchanged, so the
// two read one model the same way; framemodel judges their values.
//
//===----------------------------------------------------------------------===//
#include "framerun.hpp"

#include <string_view>

namespace framerun {

// Reads the command line into Options in one walk over the arguments. The model and the output
// folder are kept for framerun itself, while framemodel_args collects the options to pass on,
// without the model. A wrong argument ends the run through refuse, which uses the same help record
// as the answer to --help. The record is declared extern because a const at namespace scope is
// otherwise local to its file.
extern const textio::ProgramHelp FRAMERUN_HELP = {
    "framerun",
    "framerun MODEL [--units LENGTH,FORCE] [--numbering small-band|as-given] [-o FOLDER]"
    " [--help | --version]",
    "Runs a model from its description to its results in one command:\n"
    "framemodel on MODEL (MODEL.TOML or a Frame3DD .3dd file), then in every\n"
    "load case's folder framecalc (the operator's answer from ANSWER.TXT, its\n"
    "console kept in CONSOLE.TXT), framecheck --json (kept in CHECK.JSON) and\n"
    "frameplot, then framereport in the output folder, which leaves\n"
    "RESULTS.JSON and REPORT.HTML there. A case that fails does not stop the\n"
    "others. The options are framemodel's, passed on to it:\n"
    "\n"
    "  --units LENGTH,FORCE   the units of a .3dd file (m|cm|mm, kN|N|kgf|tf)\n"
    "  --numbering small-band|as-given\n"
    "                         the order of the unknowns\n"
    "  -o FOLDER              the output folder (default: the current one)\n"
    "\n"
    "The programs are looked for beside framerun, then in the build tree\n"
    "(build/PRESET/PROGRAM/PROGRAM), then on PATH.\n"
    "\n"
    "Exit status: 0 every case analysed and checked without a warning; 2 a\n"
    "case's stiffness matrix is not positive definite or framecheck warned\n"
    "(the case is named); 1 a program failed or the model was refused.\n"};

namespace {

// The callers rely on this not returning: after a refusal for a missing value the next step would
// read past the last argument.
[[noreturn]] void refuse(std::string_view why) { textio::refuse_command_line(FRAMERUN_HELP, why); }

}  // namespace

Options read_command_line(int argc, char** argv) {
  Options o;
  bool have_model = false, have_output = false, have_units = false, have_numbering = false;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    // Arguments are judged in order, so a wrong one before --help is refused first. In "--units
    // --help" the second word is taken as the value and never gets here.
    textio::answer_help_or_version(arg, FRAMERUN_HELP);
    // An option and its value, as --name VALUE or --name=VALUE.
    auto option = [&](std::string_view name, bool& seen) -> bool {
      // The name must be followed by = or by nothing, so --unitsX=m does not match and is refused
      // further down as unknown.
      if (arg != name && !(arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '='))
        return false;
      if (seen) refuse(std::string(name) + " given twice");
      seen = true;
      std::string value;
      if (arg == name) {
        if (k + 1 == argc) refuse(std::string(name) + " needs a value");
        // Moving the loop's own index keeps the value from being read again as an argument.
        value = argv[++k];
      } else {
        value = std::string(arg.substr(name.size() + 1));
      }
      // Covers both "--units=" and an empty argument after --units.
      if (value.empty()) refuse(std::string(name) + " needs a value");
      // Both spellings are passed on as two arguments: --units=m,kN becomes --units and m,kN.
      o.framemodel_args.push_back(std::string(name));
      o.framemodel_args.push_back(value);
      return true;
    };
    if (option("--units", have_units) || option("--numbering", have_numbering)) continue;
    // The folder is also needed in o.output, so -o is handled apart from option. It takes its
    // value just as the next argument: -o=OUT is refused as unknown.
    if (arg == "-o") {
      if (have_output) refuse("-o given twice");
      if (k + 1 == argc || std::string_view(argv[k + 1]).empty()) refuse("-o needs a folder");
      have_output = true;
      o.output = argv[++k];
      o.framemodel_args.push_back("-o");
      o.framemodel_args.push_back(o.output);
    } else if (arg.starts_with("-")) {
      refuse("unknown argument '" + std::string(arg.substr(0, 100)) + "'");
    } else if (have_model) {
      refuse("more than one model");
    } else {
      have_model = true;
      o.model = std::string(arg);
    }
  }
  if (!have_model) refuse("no model given");
  return o;
}

}  // namespace framerun
