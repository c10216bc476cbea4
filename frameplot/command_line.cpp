//===- command_line.cpp - The one option of frameplot --------------------===//
//
// frameplot takes no arguments but the view, given as --view NAME or
// --view=NAME. Anything else is refused before a file is opened.
//
//===----------------------------------------------------------------------===//
#include "frameplot.hpp"

#include "command_line.hpp"
#include "line_text.hpp"

#include <string_view>
#include <utility>

namespace frameplot {

extern const textio::ProgramHelp FRAMEPLOT_HELP = {
    "frameplot", "frameplot [--view iso|xy|xz|yz] [--help | --version]",
    "Draws a finished analysis. Run it in the folder where framecalc has run: it\n"
    "reads st_S.DAT, st_DB.DAT and KARK00.RES and writes FRAME.SVG (the frame and\n"
    "its deformed shape, supports, node and bar numbers) and MOMENTS.SVG (the\n"
    "bending moments of every bar and the bars coloured by axial force). Without\n"
    "KARK00.RES the deformed bars are chords and MOMENTS.SVG is not drawn.\n"
    "\n"
    "  --view iso|xy|xz|yz   the view; by default a plane frame is drawn square\n"
    "                        on to its plane, any other frame in isometric view\n"
    "\n"
    "Exit status: 0 drawn; 1 a file is missing, damaged or not of one analysis\n"
    "(the old pictures are then left as they were).\n"};


namespace {

[[noreturn]] void refuse_arguments(std::string_view what) {
  textio::refuse_command_line(FRAMEPLOT_HELP, what);
}

bool view_named(std::string_view name, ViewChoice& CHOICE) {
  constexpr std::pair<std::string_view, ViewChoice> NAMES[] = {
      {"iso", ViewChoice::iso}, {"xy", ViewChoice::xy}, {"xz", ViewChoice::xz},
      {"yz", ViewChoice::yz}};
  for (const auto& [text, choice] : NAMES) {
    if (name == text) {
      CHOICE = choice;
      return true;
    }
  }
  return false;
}

}  // namespace

void read_view_option(std::span<const char* const> ARGS, ViewChoice& CHOICE) {
  CHOICE = ViewChoice::automatic;
  constexpr std::string_view OPTION = "--view";
  bool given = false;
  for (std::size_t k = 0; k < ARGS.size(); ++k) {
    const std::string_view arg = ARGS[k];
    std::string_view name;
    if (arg == OPTION) {
      if (k + 1 == ARGS.size()) refuse_arguments("--view needs a view");
      name = ARGS[++k];
    } else if (arg.starts_with("--view=")) {
      name = arg.substr(OPTION.size() + 1);
    } else {
      textio::LineText what;
      what << "unknown argument '" << arg.substr(0, 100) << "'";
      refuse_arguments(what.view());
    }
    if (given) refuse_arguments("--view given twice");
    if (!view_named(name, CHOICE)) refuse_arguments("no such view");
    given = true;
  }
}

}  // namespace frameplot
