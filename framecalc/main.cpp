//===- main.cpp - framecalc: linear static analysis of a space frame -----===//
#include "framecalc.hpp"

#include "command_line.hpp"
#include "textio.hpp"

namespace {

// Far too large for the stack; zero at program start like every static.
framecalc::Model model;

// The exit statuses listed here are those stop_framecalc ends with: 0 also covers a solution that
// lost precision, 2 also a system whose NEQ does not exceed JH. Change the two together.
constexpr textio::ProgramHelp HELP = {
    "framecalc", "framecalc [--utf8] [--help | --version]",
    "Linear static analysis of a space frame. Run it in the folder of the model:\n"
    "it reads KARKp0.DAT and writes the report KARK00.RES and two side files,\n"
    "st_S.DAT (bar count, lengths, directions and index matrix; text) and\n"
    "st_DB.DAT (node translations; binary). A missing file is created empty.\n"
    "After the assembly it asks on the console for one coefficient of the\n"
    "stiffness matrix: type its row and column, such as 6 3.\n"
    "\n"
    "  --utf8   the console in UTF-8: the prompt, the warnings and the messages\n"
    "           shown in UTF-8, the answer typed in UTF-8; the files stay as\n"
    "           they are\n"
    "\n"
    "Text is code page 866 with CR LF line ends. On a UTF-8 terminal run\n"
    "  framecalc --utf8\n"
    "(or luit -encoding CP866 framecalc, where luit -list names CP866), and read\n"
    "the report with iconv -f CP866 -t UTF-8 KARK00.RES.\n"
    "\n"
    "Exit status: 0 the analysis succeeded; 2 the stiffness matrix is not\n"
    "positive definite (the displacements and end forces are meaningless);\n"
    "1 a file could not be opened, read or written, an arithmetic fault, or a\n"
    "model beyond what framecalc analyses.\n"};

}  // namespace

int main(int argc, char** argv) {
  // The option is only remembered here; the console code is switched after begin_run.
  const bool utf8 = textio::take_utf8_option(argc, argv, HELP);
  textio::begin_run();
  if (utf8) textio::set_console_code(textio::ConsoleCode::utf8);
  // A FRAME_CPU value that names no form, or one this CPU lacks, is refused here, before
  // run_framecalc opens its output files for writing.
  framecalc::choose_solver_form("framecalc");
  // The exit status comes from stop_framecalc, the last call in run_framecalc, not from a return
  // here.
  framecalc::run_framecalc(model);
}
