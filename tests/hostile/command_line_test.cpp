//===- command_line_test.cpp - --help, --version and other arguments -----===//
//
// Every program answers --help and --version on standard output with exit
// status 0, and refuses any other argument it does not know with one line
// on standard error and exit status 1; neither touches a file of the folder,
// which holds a model the program would otherwise read.
//
//===----------------------------------------------------------------------===//
#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

std::map<std::string, std::string> folder(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    files[e.path().filename()] = read_file(e.path());
  return files;
}

struct Row {
  const char* program;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> out_has;  // parts of standard output
  std::string err;                   // all of standard error
};

const std::string VERSION = " (frame) 1.0\n";

TEST(CommandLine, HelpVersionAndRefusalsTouchNoFile) {
  const Row rows[] = {
      {FRAMECALC_EXE, {"--help"}, 0,
       {"usage: framecalc [--utf8] [--help | --version]\n", "KARKp0.DAT", "KARK00.RES", "st_S.DAT",
        "st_DB.DAT", "  framecalc --utf8\n", "luit -encoding CP866 framecalc", "framecalc(1)",
        "model-file.md"},
       ""},
      {FRAMECALC_EXE, {"--utf8", "--version"}, 0, {"framecalc" + VERSION}, ""},
      {FRAMECALC_EXE, {"KARKp0.DAT"}, 1, {},
       "framecalc: unknown argument 'KARKp0.DAT' (framecalc takes no arguments but --utf8); "
       "usage: framecalc [--utf8] [--help | --version]\r\n"},
      {FRAMECALC_EXE, {"--utf8", "--UTF8"}, 1, {},
       "framecalc: unknown argument '--UTF8' (framecalc takes no arguments but --utf8); "
       "usage: framecalc [--utf8] [--help | --version]\r\n"},
      {DIRCOS_EXE, {"--help"}, 0,
       {"usage: dircos [--utf8] [--help | --version]\n", "COS.DAT", "COS.RES", "dircos --utf8",
        "dircos(1)", "model-file.md"},
       ""},
      {DIRCOS_EXE, {"--version"}, 0, {"dircos" + VERSION}, ""},
      {DIRCOS_EXE, {"-h"}, 1, {},
       "dircos: unknown argument '-h' (dircos takes no arguments but --utf8); usage: dircos "
       "[--utf8] [--help | --version]\r\n"},
      {FRAMEPLOT_EXE, {"--view", "xy", "--help"}, 0,
       {"usage: frameplot [--view iso|xy|xz|yz] [--labels none|bars|nodes|all] [--help | --version]\n",
        "FRAME.SVG", "MOMENTS.SVG", "--labels none|bars|nodes|all", "frameplot(1)"},
       ""},
      {FRAMEPLOT_EXE, {"--version"}, 0, {"frameplot" + VERSION}, ""},
      {FRAMEPLOT_EXE, {"--size"}, 1, {},
       "frameplot: unknown argument '--size'; usage: frameplot [--view iso|xy|xz|yz] "
       "[--labels none|bars|nodes|all] [--help | --version]\r\n"},
      {FRAMECHECK_EXE, {"--help"}, 0,
       {"usage: framecheck [--json] [--help | --version]\n", "framecheck(1)"}, ""},
      {FRAMECHECK_EXE, {"--json", "--version"}, 0, {"framecheck" + VERSION}, ""},
      {FRAMEMODEL_EXE, {"KARKp0.toml", "--help"}, 0,
       {"usage: framemodel MODEL [--units LENGTH,FORCE] [--numbering small-band|as-given] [-o FOLDER] [--help | "
        "--version]\n",
        "MODEL.TOML", "KARKp0.DAT", "COS.DAT", "ANSWER.TXT", "MODEL.JSON", "framemodel(1)"},
       ""},
      {FRAMEMODEL_EXE, {"--version"}, 0, {"framemodel" + VERSION}, ""},
      {FRAMEMODEL_EXE, {"KARKp0.DAT"}, 1, {},
       "framemodel: the model 'KARKp0.DAT' is neither a .toml nor a .3dd file; usage: framemodel MODEL [--units "
       "LENGTH,FORCE] [--numbering small-band|as-given] [-o FOLDER] [--help | --version]\r\n"},
      {FRAMEREPORT_EXE, {"--help"}, 0,
       {"usage: framereport [--help | --version]\n", "RESULTS.JSON", "REPORT.HTML", "MODEL.JSON",
        "framereport(1)", "results-json.md"},
       ""},
      {FRAMEREPORT_EXE, {"--version"}, 0, {"framereport" + VERSION}, ""},
      {FRAMEREPORT_EXE, {"--all"}, 1, {},
       "framereport: unknown argument '--all' (framereport takes no arguments); usage: "
       "framereport [--help | --version]\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.program << " " << (row.args.empty() ? "" : row.args[0]));
    test_support::ScratchDir dir;
    write_file("KARKp0.DAT", "NOT A MODEL\r\n");
    write_file("COS.DAT", "1\r\n");
    write_file("st_S.DAT", "x\r\n");
    const auto before = folder(dir.path());
    const test_support::RunResult r = test_support::run_program(row.program, "6 3\r\n", row.args);
    EXPECT_EQ(row.status, r.status);
    for (const std::string& part : row.out_has) EXPECT_NE(std::string::npos, r.out.find(part)) << part;
    if (row.out_has.empty()) {
      EXPECT_EQ("", r.out);
    }
    EXPECT_EQ(row.err, r.err);
    EXPECT_EQ(before, folder(dir.path()));
    // The console in UTF-8 is offered before luit, which not every luit can do.
    if (r.out.find("luit") != std::string::npos) {
      EXPECT_LT(r.out.find("--utf8"), r.out.find("luit"));
    }
  }
}

// An answer that cannot be written is a failure, not a normal end.
TEST(CommandLine, HelpThatCannotBeWrittenFails) {
  for (const char* exe : {FRAMECALC_EXE, DIRCOS_EXE}) {
    SCOPED_TRACE(exe);
    const test_support::RunResult r = test_support::run_program(
        exe, "", {"--help"}, ".", [] { ::dup2(::open("/dev/full", O_WRONLY), 1); });
    EXPECT_EQ(1, r.status);
  }
}

// --help names the documentation as it is found: in the source tree for a
// program run from the build tree.
TEST(CommandLine, HelpSaysWhereTheDocumentationIs) {
  const test_support::RunResult r = test_support::run_program(FRAMECALC_EXE, "", {"--help"});
  EXPECT_NE(std::string::npos, r.out.find("  " SOURCE_DIR "/docs/model-file.md (in the source tree)\n"))
      << r.out;
}

}  // namespace
