//===- main.cpp - Entry point of frameplot -------------------------------===//
#include "frameplot.hpp"

#include "command_line.hpp"
#include "textio.hpp"

namespace {

constexpr textio::ProgramHelp HELP = {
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

}  // namespace

int main(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) textio::answer_help_or_version(argv[k], HELP);
  textio::begin_run();
  run_frameplot(std::span<const char* const>(argv + 1, argc > 0 ? static_cast<std::size_t>(argc - 1) : 0));
}
