//===- main.cpp - framereport: the results of an analysis on one page ----===//
#include "framereport.hpp"

#include "command_line.hpp"
#include "textio.hpp"

namespace {

// Hands the whole job to run_framereport after the command line has been dealt with and the run
// begun. The text here is the program's help, a constant that main passes to the argument handling
// together with argc and argv. The three calls in main run in a fixed order, and no model or
// result data passes through this code.
constexpr textio::ProgramHelp HELP = {
    "framereport", "framereport [--help | --version]",
    "Gathers the results of a finished analysis. Run it in the folder where\n"
    "framecalc has run (KARK00.RES, st_S.DAT, st_DB.DAT; COS.DAT when it is\n"
    "there), or in the folder framemodel wrote (MODEL.JSON and one folder per\n"
    "load case, each with its CHECK.JSON when framecheck has run there). It\n"
    "writes RESULTS.JSON (every node's displacements, every bar's end forces\n"
    "with its member loads, the reactions, the combinations and their\n"
    "envelopes, in the model's units) and REPORT.HTML (one page with all of it,\n"
    "a drawing to turn, cut and inspect, and the force diagrams; open it in a\n"
    "browser, or print it: chromium --headless --print-to-pdf=REPORT.PDF\n"
    "REPORT.HTML). It changes no other file. Both are described key by key in\n"
    "results-json.md, beside model-file.md.\n"
    "\n"
    "Exit status: 0 written; 1 a file is missing or damaged, or the results of\n"
    "a case folder are not those of MODEL.JSON (the old outputs are then left\n"
    "as they were).\n"};

}  // namespace

int main(int argc, char** argv) {
  // The arguments come first, before any folder is read. main has no return statement because
  // run_framereport is declared noreturn.
  textio::take_no_arguments(argc, argv, HELP);
  textio::begin_run();
  framereport::run_framereport();
}
