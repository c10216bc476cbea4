//===- main.cpp - Entry point of dircos ---------------------------------===//
#include "command_line.hpp"
#include "run_dircos.hpp"
#include "textio.hpp"

namespace {

constexpr textio::ProgramHelp HELP = {
    "dircos", "dircos [--help | --version]",
    "The geometry pre-processor of framecalc. Run it in the folder of COS.DAT,\n"
    "which gives the bar count and, per bar, the X coordinates of its first end,\n"
    "its second end and a point that fixes the orientation of its section, then\n"
    "their Y, then their Z coordinates. It writes COS.RES: each bar's length, its\n"
    "direction cosines, their check and the nine angles between its local and\n"
    "the global axes, which go into KARKp0.DAT, then a table of all lengths.\n"
    "A missing COS.DAT is created empty. Text is code page 866 with CR LF line\n"
    "ends: iconv -f CP866 -t UTF-8 COS.RES shows it on a UTF-8 terminal.\n"
    "\n"
    "Exit status: 0 done; 1 a file could not be opened, read or written, a bar\n"
    "whose points make no local axes, or more bars than dircos treats.\n"};

}  // namespace

int main(int argc, char** argv) {
  textio::take_no_arguments(argc, argv, HELP);
  textio::begin_run();
  dircos::run_dircos();
}
