//===- program_test.cpp - framecheck as a process: status, console, files -===//
//
// framecheck runs as a real process in a scratch folder. Its exit status
// says 0 every check passes, 2 a check failed, 1 the model could not be
// read, with the text library's failure messages, the very ones framecalc
// gives for the same file. It writes no file, not even a missing input.
//
//===----------------------------------------------------------------------===//
#include "check_support.hpp"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using check_support::Files;
using test_support::ScratchDir;
using test_support::write_file;

struct Outcome {
  int status;
  std::string out, err;
};

// Runs `program` with `args` in the current folder; stdin is empty, and the
// console goes to files outside it.
Outcome run(const char* program, const std::vector<std::string>& args) {
  const test_support::RunResult r = test_support::run_program(program, "", args);
  return {r.status, r.out, r.err};
}

void put(const Files& files) {
  for (const auto& [name, bytes] : files) write_file(name, bytes);
}

TEST(Program, ExitStatusSaysWhetherEveryCheckPasses) {
  // No unknowns, with no bar or with a bar restrained at both ends: framecalc
  // ends without a result, and so nothing is checked.
  Files restrained = check_support::example_files("cantilever");
  restrained["KARKp0.DAT"] = check_support::with_line(
      check_support::with_line(restrained["KARKp0.DAT"], 2, "0 1"), 9, "0 0 0 0 0 0 0 0 0 0 0 0");
  const char* const no_unknowns =
      "\n1 warning:\n  data: check line 2 of KARKp0.DAT: the model has no unknowns (NEQ = 0): there "
      "is nothing to analyse, and framecalc ends without a result\n";
  const struct {
    Files files;
    int status;
    const char* says;
  } cases[] = {
      {check_support::example_files("portal-frame"), 0, "\nEvery check passes.\n"},
      {check_support::case_files("pinned-one-end"), 2, "\n3 warnings:\n  mechanism: "},
      {check_support::case_files("ill-conditioned"), 2, "  precision: framecalc's translations differ by"},
      {{{"KARKp0.DAT", "EMPTY\r\n0 0\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"}}, 2, no_unknowns},
      {restrained, 2, no_unknowns},
      // Unknowns and no bar: each is used by no bar.
      {{{"KARKp0.DAT", "NO BARS\r\n3 0\r\n\r\n\r\n\r\n\r\n\r\n\r\n1 2 3\r\n"}}, 2,
       "  input: unknowns 1-3 of 1..3 are used by no bar"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    put(c.files);
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--json"}}) {
      const Outcome o = run(FRAMECHECK_EXE, args);
      EXPECT_EQ(c.status, o.status) << o.out << o.err;
      EXPECT_EQ("", o.err);
      if (args.empty()) EXPECT_NE(std::string::npos, o.out.find(c.says)) << o.out;
      else EXPECT_EQ(0u, o.out.find(c.status ? "{\"status\":\"warnings\"" : "{\"status\":\"ok\""));
    }
    EXPECT_EQ(c.files, check_support::folder_files(dir.path()));  // nothing written
  }
}

// The same broken model ends framecheck and framecalc with the same message.
TEST(Program, ReadFailuresAreFramecalcs) {
  const std::string portal = check_support::example_files("portal-frame").at("KARKp0.DAT");
  const struct {
    const char* what;
    std::string model;
  } cases[] = {
      {"cut short in the loads", portal.substr(0, portal.rfind("0 0 0"))},
      {"a letter in a length", check_support::with_line(portal, 6, ".400000E+03 6OO .400000E+03")},
      {"a point in an index number", check_support::with_line(portal, 13, "0 0 0 0 0 0 1 0 2. 0 3 0")},
      {"an area out of range", check_support::with_line(portal, 4, "78.1 1e39 78.1")},
      {"only a title", "PORTAL\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string framecalc_err;
    {
      ScratchDir dir;
      write_file("KARKp0.DAT", c.model);
      const Outcome o = run(FRAMECALC_EXE, {});
      EXPECT_EQ(1, o.status);
      framecalc_err = o.err;
    }
    ScratchDir dir;
    write_file("KARKp0.DAT", c.model);
    const Outcome o = run(FRAMECHECK_EXE, {});
    EXPECT_EQ(1, o.status);
    EXPECT_EQ("", o.out);
    EXPECT_EQ(framecalc_err, o.err);
    EXPECT_EQ(0u, o.err.find("\r\nrun-time error F65")) << o.err;
    EXPECT_EQ((Files{{"KARKp0.DAT", c.model}}), check_support::folder_files(dir.path()));
  }
}

// Under --json a run that ends with exit status 1 still gives one document,
// whose error is the message of standard error, its lines joined by LF.
TEST(Program, UnderJsonAFailureIsADocumentToo) {
  std::string bars_1000 = "MANY\r\n6 1000\r\n";
  const struct {
    const char* what;
    Files files;
    std::vector<std::string> args;
  } cases[] = {
      {"no model", {}, {"--json"}},
      {"a cut model", {{"KARKp0.DAT", "PORTAL\r\n6 3\r\n2.1E6\r\n"}}, {"--json"}},
      {"a model beyond the capacities", {{"KARKp0.DAT", bars_1000}}, {"--json"}},
      {"an argument it does not know", {}, {"--json", "--jsn"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    put(c.files);
    const Outcome o = run(FRAMECHECK_EXE, c.args);
    EXPECT_EQ(1, o.status);
    std::string message;
    for (char ch : o.err)
      if (ch != '\r') message += ch;
    while (!message.empty() && message.front() == '\n') message.erase(0, 1);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    const nlohmann::json doc = nlohmann::json::parse(o.out);
    EXPECT_EQ((nlohmann::json{{"status", "error"}, {"error", message}}), doc) << o.out;
  }
}

TEST(Program, AMissingModelIsNotCreated) {
  ScratchDir dir;
  write_file("COS.DAT", check_support::example_files("portal-frame").at("COS.DAT"));
  const Outcome o = run(FRAMECHECK_EXE, {});
  EXPECT_EQ(1, o.status);
  EXPECT_EQ(
      "\r\nrun-time error F6501: READ(KARKp0.DAT)\r\n- end of file encountered\r\n"
      "- KARKp0.DAT does not exist in this folder\r\n",
      o.err);
  EXPECT_EQ(1u, check_support::folder_files(dir.path()).size());
}

// The model is read in bounded memory, whatever its size: through the text
// library's bounded input, its lines as typed too. Each row runs framecheck
// --json and takes its peak memory and its document.
TEST(Program, LargeModelsAreReadInBoundedMemory) {
  // The rows write their files straight to disk: the child's peak memory
  // counts the test's own before the exec.
  const std::string portal = check_support::example_files("portal-frame").at("KARKp0.DAT");
  const auto up_to_line = [&portal](int line) {
    std::size_t at = 0;
    for (int k = 1; k < line; ++k) at = portal.find('\n', at) + 1;
    return at;
  };
  const struct {
    const char* what;
    std::function<void(std::ofstream&)> model;
    int status;
    const char* says;  // in the document
  } cases[] = {
      // Sixteen million empty lines (16 MB) before the loads: a store of the
      // lines would take some 500 MB.
      {"sixteen million empty lines",
       [&](std::ofstream& out) {
         out << portal.substr(0, up_to_line(16)) << std::string(16000000, '\n') << portal.substr(up_to_line(16));
       },
       0, "\"status\":\"ok\""},
      // The loads' last line goes on for 16 MiB (as long as a line may be) of
      // " 1,2": 4194296 words that look like decimal commas, which a store of
      // each word would keep.
      {"16 MiB of words that look like decimal commas",
       [&](std::ofstream& out) {
         out << portal.substr(0, up_to_line(18) - 2);
         for (int k = 0; k < (1 << 22) - 8; ++k) out << " 1,2";
         out << "\r\n";
       },
       2, "check line 17 of KARKp0.DAT (loads): 1,2 1,2 1,2 … and 4194293 more look like decimal commas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;  // the document here, the model in case/
    std::filesystem::create_directory("case");
    {
      std::ofstream model("case/KARKp0.DAT", std::ios::binary);
      c.model(model);
    }
    const pid_t pid = fork();
    if (pid == 0) {
      const int out = open("framecheck.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      if (chdir("case") != 0) _exit(127);
      execl(FRAMECHECK_EXE, FRAMECHECK_EXE, "--json", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(pid, wait4(pid, &status, 0, &usage));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status;
    EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "kB at most";
    const std::string doc = test_support::read_file("framecheck.out");
    EXPECT_LT(doc.size(), 64u * 1024) << doc.substr(0, 2000);
    EXPECT_NE(std::string::npos, doc.find(c.says)) << doc.substr(0, 2000);
  }
}

TEST(Program, HelpAndArguments) {
  ScratchDir dir;
  Outcome o = run(FRAMECHECK_EXE, {"--help"});
  EXPECT_EQ(0, o.status);
  for (const char* part : {"usage: framecheck [--json] [--help | --version]", "double precision",
                           "mechanisms", "reactions", "COS.DAT", "decimal commas", "Exit status",
                           "framecheck(1)", "model-file.md"})
    EXPECT_NE(std::string::npos, o.out.find(part)) << part;
  EXPECT_TRUE(check_support::folder_files(dir.path()).empty());
  o = run(FRAMECHECK_EXE, {"--jsn"});
  EXPECT_EQ(1, o.status);
  EXPECT_EQ("framecheck: unknown argument '--jsn'; usage: framecheck [--json] [--help | --version]\r\n",
            o.err);
  EXPECT_TRUE(check_support::folder_files(dir.path()).empty());
}

}  // namespace
