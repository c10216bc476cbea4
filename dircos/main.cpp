//===- main.cpp - Entry point of dircos ---------------------------------===//
#include "command_line.hpp"
#include "run_dircos.hpp"
#include "textio.hpp"

namespace {

// Three strings: the program's name, its usage line and one body joined from adjacent literals, so
// each line needs its own \n. The file names are spelled out here, while the run takes them from
// package::GEOMETRY_FILE and GEOMETRY_REPORT; a change there has to be repeated in this text.
constexpr textio::ProgramHelp HELP = {
    "dircos", "dircos [--utf8] [--help | --version]",
    "The geometry pre-processor of framecalc. Run it in the folder of COS.DAT,\n"
    "which gives the bar count and, per bar, the X coordinates of its first end,\n"
    "its second end and a point that fixes the orientation of its section, then\n"
    "their Y, then their Z coordinates. It writes COS.RES: each bar's length, its\n"
    "direction cosines, their check and the nine angles between its local and\n"
    "the global axes, which go into KARKp0.DAT, then a table of all lengths.\n"
    "A missing COS.DAT is created empty.\n"
    "\n"
    "  --utf8   the console's messages in UTF-8; COS.RES stays as it is\n"
    "\n"
    "Text is code page 866 with CR LF line ends: on a UTF-8 terminal run\n"
    "dircos --utf8, and read the report with iconv -f CP866 -t UTF-8 COS.RES.\n"
    "\n"
    "Exit status: 0 done; 1 a file could not be opened, read or written, a bar\n"
    "whose points make no local axes, or more bars than dircos treats.\n"};

}  // namespace

int main(int argc, char** argv) {
  const bool utf8 = textio::take_utf8_option(argc, argv, HELP);
  textio::begin_run();
  // Set before the run starts, so that a refusal, such as one for too many bars, already meets the
  // chosen console code.
  if (utf8) textio::set_console_code(textio::ConsoleCode::utf8);
  // Never returns: the run ends inside, through textio::stop_run or a refusal, so a statement
  // placed after this call would not execute.
  dircos::run_dircos();
}
