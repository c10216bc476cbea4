//===- hostile_test.cpp - The programs on broken and hostile input -------===//
//
// Each row runs framecalc, dircos, frameplot, framecheck or framereport as a
// real process
// in a scratch folder holding the row's files (plain files, directories,
// links, FIFOs fed or drained by the test), with the row's operator input,
// and the row's descriptors closed or limits set, and states how the run
// must end: exit status, the whole of standard error (a regex), the files
// that must keep their old content, and bytes outputs must hold. Every row
// also gets the checks that hold for any run: it ends within 10 seconds, a
// normal end (exit status 0, or 2 for an analysis that failed) shows the
// stop line, a failed one never does, and the folder holds exactly the row's
// files and the program's own, so no temporary file is left.
//
//===----------------------------------------------------------------------===//
#include "cp866.hpp"
#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::names_in;
using test_support::read_file;

enum class Program { framecalc, dircos, frameplot, framecheck, framereport };

// A file the user left in the folder: plain bytes, a directory, a symbolic
// link to `bytes`, a second hard link to the entry named `bytes` (made
// before), a FIFO: with nobody at the other end, with a writer that gives
// it `bytes` and closes, or with a reader that must get `bytes`; or a file
// of `size` zero bytes that takes no room (sparse). A file may have its own
// permission bits, and another owner and group (OTHER_OWNER, where the test
// runs as root and may give them). A name "../NAME" stands in the folder
// above the program's.
struct Entry {
  enum Kind { file, directory, link, hard_link, fifo, fifo_fed, fifo_read, sparse };
  std::string name;
  std::string bytes;
  Kind kind = file;
  unsigned mode = 0;         // 0: as the umask leaves it
  bool other_owner = false;
  std::uintmax_t size = 0;   // sparse
};

constexpr unsigned OTHER_OWNER = 4321;

// An output after the run, and the bytes it must hold; its permission bits
// (0: not checked), and whether it must belong to OTHER_OWNER (as root; the
// test's own user otherwise).
struct Holds {
  enum How { somewhere, exactly };  // anywhere in it, or all of it
  std::string name;
  std::string bytes;
  How how = somewhere;
  unsigned mode = 0;
  bool other_owner = false;
};

struct Row {
  std::string what;  // also the test name
  Program program;
  std::vector<Entry> files;
  std::string typed;                   // the operator's input (framecalc)
  int status;                          // exit status
  std::string err;                     // regex for all of standard error
  std::vector<std::string> unchanged;  // entries of `files` that must stay as they were
  std::vector<Holds> outputs = {};
  std::vector<std::string> args = {};
  std::vector<int> closed = {};        // descriptors closed when the program starts
  std::function<void()> setup = {};    // anything else done just before it starts
  bool closed_folder = false;          // the folder takes no new file (root too)
};

// --- expected messages -------------------------------------------------------

std::string quoted(const std::string& text) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(text, special, R"(\$&)");
}

// A failure's two lines, the line after them that names its place, and,
// for a read of the model, the one that names where its groups began.
std::string failure(const std::string& code, const std::string& statement, const std::string& name,
                    const std::string& cause, const std::string& place, const std::string& groups = "") {
  return quoted("\r\nrun-time error " + code + ": " + statement + "(" + name + ")\r\n- " + cause +
                "\r\n- " + place + "\r\n" + (groups.empty() ? "" : "- " + groups + "\r\n"));
}

std::string end_of_file(const std::string& name, const std::string& place, const std::string& groups = "") {
  return failure("F6501", "READ", name, "end of file encountered", place, groups);
}
std::string read_fault(const std::string& name, const std::string& place) {
  return failure("F6502", "READ", name, "cannot read file", place);
}
std::string bad_integer(const std::string& name, const std::string& place, const std::string& groups = "") {
  return failure("F6503", "READ", name, "invalid integer", place, groups);
}
std::string out_of_range(const std::string& name, const std::string& place, const std::string& groups = "") {
  return failure("F6504", "READ", name, "value out of range", place, groups);
}
std::string bad_real(const std::string& name, const std::string& place, const std::string& groups = "") {
  return failure("F6505", "READ", name, "invalid real", place, groups);
}
std::string bad_repeat(const std::string& name, const std::string& place, const std::string& groups = "") {
  return failure("F6506", "READ", name, "invalid repeat count", place, groups);
}
std::string open_fault(const std::string& name, const std::string& why) {
  return failure("F6401", "OPEN", name, "cannot open file", why);
}
std::string write_fault(const std::string& name, const std::string& why) {
  return failure("F6601", "WRITE", name, "cannot write file", why);
}
std::string invalid(const std::string& place) {
  return quoted("\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n- " + place + "\r\n");
}
std::string divide(const std::string& place) {
  return quoted("\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n- " + place +
                "\r\n");
}

// The place of a bad value: its line and column, its text, its item.
std::string at(int line, int column, const std::string& text, const std::string& item) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ", \"" + text +
         "\": " + item;
}
std::string ends_before(const std::string& item) { return "the file ends before " + item; }
const std::string TOO_LONG = "line 1 is longer than 16 MiB";
const std::string OPERATOR_I = "the first number (I) of the operator's answer";
const std::string OPERATOR_J = "the second number (J) of the operator's answer";
std::string refusal(const std::string& text) { return quoted(text + "\r\n"); }
const std::string NOTHING = "";

// The line after the stop line of an analysis that failed (exit status 2).
std::string not_positive_definite(int unknown) {
  return refusal(
      "framecalc: the stiffness matrix is not positive definite (a mechanism or a non-physical "
      "bar): the pivot of unknown " +
      std::to_string(unknown) + " is not positive; the displacements and end forces are meaningless");
}
std::string not_solvable(int NEQ, int JH) {
  return refusal("framecalc: NEQ = " + std::to_string(NEQ) + " unknowns with the half-band width JH = " +
                 std::to_string(JH) +
                 " cannot be solved (the band solver needs NEQ > JH); the displacements and end "
                 "forces are meaningless");
}

// --- models --------------------------------------------------------------------

const std::string MODEL = "KARKp0.DAT";
const std::string REPORT = "KARK00.RES";
const std::string SIDE = "st_S.DAT";
const std::string NODES = "st_DB.DAT";
const std::string COS_DAT = "COS.DAT";
const std::string COS_RES = "COS.RES";

// A four-bar portal, 18 unknowns, as a user types it (CR LF line ends).
const std::vector<std::string> PORTAL = {
    "PORTAL",
    "18 4",
    "2.1E6 2.1E6 2.1E6 2.1E6",
    "10 10 10 10",
    "8.1E5 8.1E5 8.1E5 8.1E5",
    "300 400 300 200",
    "90 90 0 90 0 90 180 90 90",
    "0 90 90 90 0 90 90 90 0",
    "90 90 0 90 0 90 180 90 90",
    "90 0 90 180 90 90 90 90 0",
    "100 200 300 100 200 300 100 200 300 50 5000 60",
    "0 0 0 0 0 0 1 2 3 4 5 6",
    "1 2 3 4 5 6 7 8 9 10 11 12",
    "0 0 0 0 0 0 7 8 9 10 11 12",
    "7 8 9 10 11 12 13 14 15 16 17 18",
    "20 0 0 0 0 0 0 0 0 0 0 0 0 0 -50 0 0 0",
};
const std::string QUERY = "1 18\r\n";

// Line (from 0) of PORTAL where each free-form group starts, and the item
// its first value is read for; group 9 is the record of the middle bar 2.
struct Group {
  int number;
  int line;
  bool integer;
  std::string first;
};
const Group GROUPS[] = {
    {2, 1, true, "the number of unknowns NEQ"},
    {3, 2, false, "the modulus of elasticity E of bar 1"},
    {4, 3, false, "the area A of bar 1"},
    {5, 4, false, "the shear modulus G of bar 1"},
    {6, 5, false, "the length L of bar 1"},
    {7, 6, false, "angle 1 (x-X) of bar 1"},
    {8, 10, false, "the torsion constant Jt of bar 1"},
    {9, 12, true, "index number 1 (end 1, translation along X) of bar 2"},
    {10, 15, false, "the load on unknown 1"},
};
// The line of a failing read of PORTAL that names where its groups began:
// those whose read had begun by line `line` (from 1), where the failing one
// began; none while the counts are read.
std::string portal_groups(int line) {
  const struct {
    const char* name;
    int line;
  } starts[] = {{"moduli E", 3}, {"areas A", 4},           {"shear moduli G", 5}, {"lengths", 6},
                {"angles", 7},   {"section constants", 11}, {"index matrix", 12},  {"loads", 16}};
  std::string text;
  for (const auto& g : starts)
    if (g.line <= line) text += (text.empty() ? "; " : ", ") + std::string(g.name) + " from line " + std::to_string(g.line);
  return text.empty() ? "" : "groups as read: counts on line 2 (NEQ 18, NBARS 4)" + text;
}

// What a cut of PORTAL after each of its lines leaves the reader waiting for.
const std::string PORTAL_NEXT[] = {
    "", "the number of unknowns NEQ", GROUPS[1].first, GROUPS[2].first, GROUPS[3].first,
    GROUPS[4].first, "angle 1 (x-X) of bar 1", "angle 1 (x-X) of bar 2", "angle 1 (x-X) of bar 3",
    "angle 1 (x-X) of bar 4", GROUPS[6].first,
    "index number 1 (end 1, translation along X) of bar 1", GROUPS[7].first,
    "index number 1 (end 1, translation along X) of bar 3",
    "index number 1 (end 1, translation along X) of bar 4", GROUPS[8].first};

std::string joined(const std::vector<std::string>& lines, std::size_t count) {
  std::string text;
  for (std::size_t k = 0; k < count && k < lines.size(); ++k) text += lines[k] + "\r\n";
  return text;
}
std::string joined(const std::vector<std::string>& lines) { return joined(lines, lines.size()); }

// PORTAL with line `line` changed: its first value replaced by `value`.
std::string portal_with(int line, const std::string& value) {
  std::vector<std::string> lines = PORTAL;
  std::string& l = lines[static_cast<std::size_t>(line)];
  if (line == 0) {
    l = value;
  } else {
    const std::size_t blank = l.find(' ');
    l = value + (blank == std::string::npos ? "" : l.substr(blank));
  }
  return joined(lines);
}
std::string portal_line(int line, const std::string& text) {
  std::vector<std::string> lines = PORTAL;
  lines[static_cast<std::size_t>(line)] = text;
  return joined(lines);
}

// `bars` identical cantilevers numbered 1..6 at their first end, NEQ 6.
std::string cantilevers(int bars) {
  const std::string n = std::to_string(bars);
  std::string text = "MANY BARS\r\n6 " + n + "\r\n" + n + "*2.1E6\r\n" + n + "*10\r\n" + n +
                     "*8.1E5\r\n" + n + "*100\r\n";
  text += std::to_string(9 * bars) + "*90\r\n" + std::to_string(3 * bars) + "*2.0\r\n";
  for (int k = 0; k < bars; ++k) text += "1 2 3 4 5 6 0 0 0 0 0 0\r\n";
  return text + "0 0 -100 0 0 0\r\n";
}

// Old outputs of an earlier run, which a failing run may have to keep.
std::vector<Entry> old_outputs(Program p) {
  if (p == Program::dircos) return {{COS_RES, " old report\r\n"}};
  return {{REPORT, " old report\r\n"}, {SIDE, " old side file\r\n"}, {NODES, "\x01\x00old"}};
}

std::vector<Entry> framecalc_files(const std::string& model) {
  std::vector<Entry> files = old_outputs(Program::framecalc);
  files.push_back({MODEL, model});
  return files;
}
std::vector<Entry> framecalc_files_with(const Entry& model) {
  std::vector<Entry> files = old_outputs(Program::framecalc);
  files.push_back(model);
  return files;
}

// Two bars: along X from the origin, and along Y.
const std::vector<std::string> TWO_BARS = {
    "2",
    "0 2 0 0 0 1 0 0 0",
    "0 0 0 0 3 1 0 0 1",
};

std::vector<Entry> dircos_files(const std::string& cos) {
  std::vector<Entry> files = old_outputs(Program::dircos);
  files.push_back({COS_DAT, cos});
  return files;
}

// What framecalc writes for PORTAL with QUERY, from its end-to-end case.
const std::string PORTAL_REPORT = read_file(CASES_DIR "/framecalc/portal/expected/KARK00.RES");
const std::string PORTAL_SIDE = read_file(CASES_DIR "/framecalc/portal/expected/st_S.DAT");
const std::string PORTAL_NODES = read_file(CASES_DIR "/framecalc/portal/expected/st_DB.DAT");

// A file of a shipped example, or of its expected outputs.
std::string example(const std::string& name, const std::string& file) {
  return read_file(EXAMPLES_DIR "/" + name + "/" + file);
}

std::string megabyte(char c) { return std::string(1 << 20, c); }

// --- tables ------------------------------------------------------------------

// A valid model cut after every one of its lines: each shorter file ends in
// the end-of-file failure; outputs are replaced only from their first record.
std::vector<Row> truncated_files() {
  std::vector<Row> rows;
  for (std::size_t kept = 0; kept <= PORTAL.size(); ++kept) {
    const std::string place = kept == 0              ? MODEL + " is empty"
                              : kept < PORTAL.size() ? ends_before(PORTAL_NEXT[kept])
                                                     : "";
    Row r{"framecalc model cut after line " + std::to_string(kept), Program::framecalc,
          framecalc_files(joined(PORTAL, kept)), QUERY, 1,
          end_of_file(MODEL, place, portal_groups(static_cast<int>(kept) + 1)), {MODEL, NODES}};
    if (kept == PORTAL.size()) {
      r.status = 0;
      r.err = NOTHING;
      r.unchanged = {MODEL};
    }
    if (kept < 2) r.unchanged.push_back(SIDE);  // counts not read: nothing in st_S.DAT yet
    if (kept < 1) r.unchanged.push_back(REPORT);
    rows.push_back(r);
  }
  for (std::size_t kept = 0; kept <= TWO_BARS.size(); ++kept) {
    const std::string place = kept == 0 ? COS_DAT + " is empty"
                                        : ends_before("coordinate X1 (first end) of bar " + std::to_string(kept));
    Row r{"dircos input cut after line " + std::to_string(kept), Program::dircos,
          dircos_files(joined(TWO_BARS, kept)), "", 1, end_of_file(COS_DAT, place), {COS_DAT}};
    if (kept == TWO_BARS.size()) {
      r.status = 0;
      r.err = NOTHING;
    }
    if (kept < 2) r.unchanged.push_back(COS_RES);  // no bar read: no record written
    rows.push_back(r);
  }
  return rows;
}

// One bad value at the start of every group of the model; the cause follows
// from the kind of item the group reads, and the message names its line,
// its text and the item of the group.
std::vector<Row> bad_values() {
  using Cause = std::string (*)(const std::string&, const std::string&, const std::string&);
  struct Token {
    std::string text;
    std::string why;
    Cause integer_cause;  // null: not tried on integer groups
    Cause real_cause;     // null: not tried on real groups
  };
  const Token tokens[] = {
      {"x1", "non-numeric text", bad_integer, bad_real},
      {"0*5", "a repeat count of 0", bad_repeat, bad_repeat},
      {"3.4E39", "a value beyond single precision", bad_integer, out_of_range},
      {"-1E40", "a negative value beyond single precision", nullptr, out_of_range},
      {"6.0", "a decimal point", bad_integer, nullptr},
  };
  std::vector<Row> rows;
  for (const Group& g : GROUPS)
    for (const Token& t : tokens) {
      const Cause cause = g.integer ? t.integer_cause : t.real_cause;
      if (cause == nullptr) continue;
      rows.push_back({t.why + " in group " + std::to_string(g.number), Program::framecalc,
                      framecalc_files(portal_with(g.line, t.text)), QUERY, 1,
                      cause(MODEL, at(g.line + 1, 1, t.text, g.first), portal_groups(g.line + 1)),
                      {MODEL, NODES}});
    }
  // The range of each kind of integer item.
  const struct {
    std::string why;
    int line;
    std::string value;
    std::string item;
  } ranges[] = {
      {"index number 32768", 12, "32768", GROUPS[7].first},
      {"index number -32769", 12, "-32769", GROUPS[7].first},
      {"NEQ 2147483648", 1, "2147483648", GROUPS[0].first},
      {"NEQ -2147483649", 1, "-2147483649", GROUPS[0].first},
  };
  for (const auto& r : ranges)
    rows.push_back({r.why, Program::framecalc, framecalc_files(portal_with(r.line, r.value)), QUERY,
                    1, out_of_range(MODEL, at(r.line + 1, 1, r.value, r.item), portal_groups(r.line + 1)),
                    {MODEL, NODES}});
  // A value further on in its line, and one on the second line of its group.
  rows.push_back({"a letter in the third area", Program::framecalc,
                  framecalc_files(portal_line(3, "10 10 1O 10")), QUERY, 1,
                  bad_real(MODEL, at(4, 7, "1O", "the area A of bar 3"), portal_groups(4)), {MODEL, NODES}});
  rows.push_back({"the title's line given twice shifts every group", Program::framecalc,
                  framecalc_files("PORTAL\r\n" + joined(PORTAL)), QUERY, 1,
                  bad_integer(MODEL, at(2, 1, "PORTAL", GROUPS[0].first)), {MODEL, NODES}});
  // dircos: the bar count, then the coordinates of bar 2.
  auto cos_with = [](int line, const std::string& value) {
    std::vector<std::string> lines = TWO_BARS;
    std::string& l = lines[static_cast<std::size_t>(line)];
    const std::size_t blank = l.find(' ');
    l = value + (blank == std::string::npos ? "" : l.substr(blank));
    return joined(lines);
  };
  const std::string count = "the number of bars NBARS";
  const std::string x1 = "coordinate X1 (first end) of bar 2";
  const struct {
    std::string why;
    int line;
    std::string value;
    std::string err;
    bool report_kept;
  } cos_rows[] = {
      {"non-numeric bar count", 0, "two", bad_integer(COS_DAT, at(1, 1, "two", count)), true},
      {"bar count 2.0", 0, "2.0", bad_integer(COS_DAT, at(1, 1, "2.0", count)), true},
      {"bar count 0*2", 0, "0*2", bad_repeat(COS_DAT, at(1, 1, "0*2", count)), true},
      {"bar count 2147483648", 0, "2147483648", out_of_range(COS_DAT, at(1, 1, "2147483648", count)),
       true},
      {"non-numeric coordinate", 2, "O", bad_real(COS_DAT, at(3, 1, "O", x1)), false},
      {"coordinate 1E39", 2, "1E39", out_of_range(COS_DAT, at(3, 1, "1E39", x1)), false},
      {"coordinate repeat 0", 2, "0*0", bad_repeat(COS_DAT, at(3, 1, "0*0", x1)), false},
  };
  for (const auto& r : cos_rows) {
    Row row{"dircos " + r.why, Program::dircos, dircos_files(cos_with(r.line, r.value)), "", 1,
            r.err, {COS_DAT}};
    if (r.report_kept) row.unchanged.push_back(COS_RES);
    rows.push_back(row);
  }
  return rows;
}

// Counts and numbers the arrays cannot hold, and geometry that divides by 0.
std::vector<Row> counts_and_geometry() {
  std::vector<Row> rows = {
      // No bar: nothing resists unknown 1, and the analysis fails.
      {"NBARS 0", Program::framecalc,
       framecalc_files("NO BARS\r\n6 0\r\n\r\n\r\n\r\n\r\n\r\n\r\n1 2 3 4 5 6\r\n"), "1 1\r\n", 2,
       not_positive_definite(1), {MODEL}, {{REPORT, "     JH=  1MM=  11\r\n"}}},
      {"NBARS -1", Program::framecalc,
       framecalc_files("NO BARS\r\n6 -1\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n1 2 3 4 5 6\r\n"), "6 6\r\n",
       2, not_positive_definite(1), {MODEL}, {{SIDE, "  -1\r\n"}}},
      {"NEQ 0", Program::framecalc, framecalc_files(portal_with(1, "0")), QUERY, 1,
       refusal("KARKp0.DAT: bar 1, degree of freedom 7: displacement number 1 outside 0..0"),
       {MODEL, NODES}},
      {"NEQ -5", Program::framecalc, framecalc_files(portal_with(1, "-5")), QUERY, 1,
       refusal("KARKp0.DAT: bar 1, degree of freedom 7: displacement number 1 outside 0..-5"),
       {MODEL, NODES}},
      {"NEQ -5 with every bar restrained", Program::framecalc,
       framecalc_files("RESTRAINED\r\n-5 2\r\n2*2.1E6\r\n2*10\r\n2*8.1E5\r\n2*100\r\n18*90\r\n"
                       "6*1\r\n12*0\r\n12*0\r\n\r\n"),
       "1 1\r\n", 2, not_solvable(-5, 1), {MODEL}, {{REPORT, "     JH=  1MM= -11\r\n"}}},
      {"index number -1 in the middle bar", Program::framecalc,
       framecalc_files(portal_with(12, "-1")), QUERY, 1,
       refusal("KARKp0.DAT: bar 2, degree of freedom 1: displacement number -1 outside 0..18"),
       {MODEL, NODES}},
      {"index number NEQ+1 in the middle bar", Program::framecalc,
       framecalc_files(portal_line(12, "1 2 3 4 5 6 7 8 9 10 11 19")), QUERY, 1,
       refusal("KARKp0.DAT: bar 2, degree of freedom 12: displacement number 19 outside 0..18"),
       {MODEL, NODES}},
      {"a zero-length bar", Program::framecalc, framecalc_files(portal_line(5, "300 0 300 200")),
       QUERY, 1, divide("bar 2: its length is 0"), {MODEL, NODES}},
      {"dircos P2 on P1", Program::dircos,
       dircos_files(joined({"2", "0 2 0 0 0 1 0 0 0", "1 1 0 2 2 1 3 3 1"})), "", 1,
       invalid("bar 2: its two ends are the same point (length 0)"),
       {COS_DAT}, {{COS_RES, " 2     .1000E+01   .1000E+01   .0000E+00"}}},
      {"dircos P3 on P1", Program::dircos,
       dircos_files(joined({"2", "0 2 0 0 0 1 0 0 0", "1 1 1 2 2 2 3 4 3"})), "", 1,
       invalid("bar 2: the orientation point is its first end"),
       {COS_DAT}},
      {"dircos bar count 0", Program::dircos, dircos_files("0\r\n"), "", 0, NOTHING, {COS_DAT},
       {{COS_RES, "\r\n", Holds::exactly}}},
      {"dircos bar count -1", Program::dircos, dircos_files("-1\r\n"), "", 0, NOTHING, {COS_DAT}},
  };
  return rows;
}

// One bar numbered 1..6 and from 1+JH on: that half-band width in 5994 unknowns.
std::string one_wide_bar(int JH) {
  std::string text = "WIDE\r\n5994 1\r\n2.1E6\r\n10\r\n8.1E5\r\n100\r\n0 90 90 90 0 90 90 90 0\r\n"
                     "1 2 3\r\n1 2 3 4 5 6";
  for (int n = JH - 4; n <= JH + 1; ++n) text += ' ' + std::to_string(n);
  return text + "\r\n5994*0\r\n";
}

// The capacities: 999 bars, 5994 unknowns, 4194304 band entries; dircos 999
// bars. At them a model runs, one beyond them is refused where the count
// is known.
std::vector<Row> capacities() {
  // Bar k a cantilever of its own, numbered 6k-5..6k at its free end.
  auto separate_cantilevers = [](int bars) {
    const std::string n = std::to_string(bars);
    std::string text = "APART\r\n" + std::to_string(6 * bars) + " " + n + "\r\n" + n + "*2.1E6\r\n" +
                       n + "*10\r\n" + n + "*8.1E5\r\n" + n + "*100\r\n" + std::to_string(9 * bars) +
                       "*90\r\n" + std::to_string(3 * bars) + "*2.0\r\n";
    for (int k = 1; k <= bars; ++k) {
      for (int d = 5; d >= 0; --d) text += std::to_string(6 * k - d) + " ";
      text += "6*0\r\n";
    }
    for (int k = 1; k <= bars; ++k) text += "0 0 -100 0 0 0 ";
    return text + "\r\n";
  };
  constexpr auto BAR_COUNT = textio::cp866("     ЧИCЛO CTEPЖHEЙ ПPEBЫШAET 30\r\n"
                                          "                                        BEKTOP HAГPУЗKИ\r\n");
  const std::string bars_999 = joined(std::vector<std::string>(999, TWO_BARS[1]));
  // The largest model in bytes, a braced building of 999 bars: the fuzz seed
  // that fuzz/run.sh cuts to 64 KiB, run here once at full size.
  const std::string building = read_file(CORPUS_DIR "/framecalc/building_999");
  const std::size_t nul = building.rfind('\0');
  std::string last_lengths = "\r\n ";
  for (int k = 0; k < 9; ++k) last_lengths += "  .200000E+01";
  return {
      // Analysed to the end; the bars' angles of 90 degrees all round leave
      // them a mechanism, which the run then says (exit status 2).
      {"NBARS 31 is analysed", Program::framecalc, framecalc_files(cantilevers(31)), "1 1\r\n", 2,
       not_positive_definite(2), {MODEL}, {{REPORT, std::string(BAR_COUNT.view())}}},
      {"NBARS 999 with NEQ 5994", Program::framecalc, framecalc_files(separate_cantilevers(999)),
       "1 1\r\n", 2, not_positive_definite(2), {MODEL},
       {{REPORT, " 997998999*********  0  0  0  0  0  0\r\n"}}},
      {"a braced building of 999 bars, 166 KB", Program::framecalc,
       framecalc_files(building.substr(0, nul)), building.substr(nul + 1), 0, NOTHING, {MODEL},
       {{REPORT, std::string(textio::cp866("     ПAPAMETP OШИБKИ= 0\r\n").view())},
        {SIDE, " 999\r\n"}}},
      {"NBARS 1000", Program::framecalc, framecalc_files(cantilevers(1000)), "1 1\r\n", 1,
       refusal("KARKp0.DAT: 1000 bars, more than the 999 that can be analysed"), {MODEL, NODES},
       {{SIDE, " ***\r\n", Holds::exactly}}},
      {"NEQ 5995", Program::framecalc, framecalc_files(portal_line(1, "5995 4")), QUERY, 1,
       refusal("KARKp0.DAT: 5995 unknown displacements, more than the 5994 that can be solved"),
       {MODEL, NODES}},
      // 4193639 entries: assembled; the operator's end of input then ends the run.
      {"MM 4193639 is assembled", Program::framecalc, framecalc_files(one_wide_bar(745)), "", 1,
       end_of_file("CON", "the console input ends before " + OPERATOR_I), {MODEL, NODES}, {{REPORT, "     JH=745MM=****\r\n"}}},
      {"MM 4198887", Program::framecalc, framecalc_files(one_wide_bar(746)), "1 1\r\n", 1,
       refusal("KARKp0.DAT: half-band width 746 needs 4198887 band entries, more than the 4194304 "
               "that can be stored"),
       {MODEL, NODES}},
      {"dircos bar count 999", Program::dircos, dircos_files("999\r\n" + bars_999), "", 0, NOTHING,
       {COS_DAT}, {{COS_RES, last_lengths + "\r\n"}}},
      {"dircos bar count 1000", Program::dircos, dircos_files("1000\r\n" + bars_999), "", 1,
       refusal("dircos: COS.DAT gives 1000 bars; at most 999 can be treated"), {COS_DAT, COS_RES}},
  };
}

// The operator's answer to the query.
std::vector<Row> operator_input() {
  return {
      {"operator 0 0", Program::framecalc, framecalc_files(joined(PORTAL)), "0 0\r\n", 0, NOTHING,
       {MODEL}, {{REPORT, " I=  0 J=  0 [K]=************\r\n"}}},
      {"operator 1000 1", Program::framecalc, framecalc_files(joined(PORTAL)), "1000 1\r\n", 0,
       NOTHING, {MODEL}, {{REPORT, " I=  1 J=*** [K]=************\r\n"}}},
      {"operator text", Program::framecalc, framecalc_files(joined(PORTAL)), "one two\r\n", 1,
       bad_integer("CON", "\"one\": " + OPERATOR_I), {MODEL, NODES}},
      {"operator end of input", Program::framecalc, framecalc_files(joined(PORTAL)), "", 1,
       end_of_file("CON", "the console input ends before " + OPERATOR_I), {MODEL, NODES}},
      {"operator one number then end of input", Program::framecalc,
       framecalc_files(joined(PORTAL)), "3\r\n", 1,
       end_of_file("CON", "the console input ends before " + OPERATOR_J), {MODEL, NODES}},
  };
}

// Odd bytes, huge lines, and files that are not what the programs expect.
std::vector<Row> hostile_files() {
  const std::string title = std::string("\x80\xA0\xEF\xFF\t\x01\x1B\x7F\rX\0Y", 12);
  const std::string long_title = "PORTAL" + megabyte('x');
  return {
      {"title with CP866 bytes and control characters", Program::framecalc,
       framecalc_files(portal_line(0, title)), QUERY, 0, NOTHING, {MODEL},
       {{REPORT, "          " + title + std::string(80 - title.size(), ' ') + "\r\n\r\n"}}},
      {"title line of one megabyte", Program::framecalc, framecalc_files(portal_line(0, long_title)),
       QUERY, 0, NOTHING, {MODEL}, {{REPORT, "          " + long_title.substr(0, 80) + "\r\n\r\n"}}},
      {"a megabyte of blanks before NEQ", Program::framecalc,
       framecalc_files(portal_line(1, megabyte(' ') + "18 4")), QUERY, 0, NOTHING, {MODEL}},
      {"a megabyte of leading zeros in NEQ", Program::framecalc,
       framecalc_files(portal_line(1, megabyte('0') + "18 4")), QUERY, 0, NOTHING, {MODEL},
       {{SIDE, "   4\r\n"}}},
      {"a modulus of a megabyte of digits", Program::framecalc,
       framecalc_files(portal_with(2, "21" + megabyte('0') + "E-1048571")), QUERY, 0, NOTHING,
       {MODEL}, {{REPORT, "   .2100E+07   .2100E+07"}}},
      {"a modulus with a megabyte of digits beyond single precision", Program::framecalc,
       framecalc_files(portal_with(2, "21" + megabyte('0'))), QUERY, 1,
       out_of_range(MODEL, at(3, 1, "21" + std::string(38, '0') + "...", GROUPS[1].first), portal_groups(3)),
       {MODEL, NODES}},
      {"dircos line of one megabyte after the count", Program::dircos,
       dircos_files(joined({"2 " + megabyte('#'), TWO_BARS[1], TWO_BARS[2]})), "", 0, NOTHING,
       {COS_DAT}},
      {"a model whose name differs in case", Program::framecalc,
       {{REPORT, " old report\r\n"}, {"KARKP0.DAT", joined(PORTAL)}}, QUERY, 1,
       end_of_file(MODEL, MODEL + " did not exist; an empty file was created; the folder holds "
                                  "KARKP0.DAT (names must match in case)"),
       {REPORT, "KARKP0.DAT"}, {{MODEL, "", Holds::exactly}}},
      {"model that is a directory", Program::framecalc,
       {{REPORT, " old report\r\n"}, {MODEL, "", Entry::directory}}, QUERY, 1,
       read_fault(MODEL, "Is a directory"),
       {REPORT, MODEL}},
      {"COS.DAT that is a directory", Program::dircos,
       {{COS_RES, " old report\r\n"}, {COS_DAT, "", Entry::directory}}, "", 1,
       read_fault(COS_DAT, "Is a directory"),
       {COS_RES, COS_DAT}},
      {"report that is a directory", Program::framecalc,
       {{SIDE, " old side file\r\n"}, {MODEL, joined(PORTAL)}, {REPORT, "", Entry::directory}}, QUERY,
       1, write_fault(REPORT, "Is a directory"), {SIDE, MODEL, REPORT}},
      {"side file that is a directory", Program::framecalc,
       {{MODEL, joined(PORTAL)}, {SIDE, "", Entry::directory}}, QUERY, 1,
       write_fault(SIDE, "Is a directory"),
       {MODEL, SIDE}, {{REPORT, "          PORTAL"}}},
      {"node file on a full device", Program::framecalc,
       {{MODEL, joined(PORTAL)}, {NODES, "/dev/full", Entry::link}}, QUERY, 1,
       write_fault(NODES, "No space left on device"),
       {MODEL}, {{REPORT, PORTAL_REPORT, Holds::exactly}}},
      {"report that cannot be created", Program::framecalc,
       {{MODEL, joined(PORTAL)}, {NODES, "\x01\x00old"}, {REPORT, "no/such/folder/KARK00.RES", Entry::link}},
       QUERY, 1, open_fault(REPORT, "No such file or directory"), {MODEL, NODES}},
      {"COS.RES that is a directory", Program::dircos,
       {{COS_DAT, joined(TWO_BARS)}, {COS_RES, "", Entry::directory}}, "", 1,
       write_fault(COS_RES, "Is a directory"),
       {COS_DAT, COS_RES}},
      {"COS.RES on a full device", Program::dircos,
       {{COS_DAT, joined(TWO_BARS)}, {COS_RES, "/dev/full", Entry::link}}, "", 1,
       write_fault(COS_RES, "No space left on device"), {COS_DAT}},
      {"COS.RES of 500 bars on a full device", Program::dircos,
       {{COS_DAT, "500\r\n" + joined(std::vector<std::string>(500, TWO_BARS[1]))},
        {COS_RES, "/dev/full", Entry::link}},
       "", 1, write_fault(COS_RES, "No space left on device"), {COS_DAT}},
      {"COS.RES that cannot be created", Program::dircos,
       {{COS_DAT, joined(TWO_BARS)}, {COS_RES, "no/such/folder/COS.RES", Entry::link}}, "", 1,
       open_fault(COS_RES, "No such file or directory"), {COS_DAT}},
  };
}

// Standard descriptors closed, and standard input that never ends: console
// text must not reach the files, and no file may take the console's place.
std::vector<Row> console() {
  const std::string cos = example("portal-frame", "COS.DAT");
  const std::string cos_res = example("portal-frame", "expected/COS.RES");
  std::vector<Row> rows = {
      {.what = "dircos with standard output closed", .program = Program::dircos,
       .files = dircos_files(cos), .typed = "", .status = 0, .err = NOTHING,
       .unchanged = {COS_DAT}, .outputs = {{COS_RES, cos_res, Holds::exactly}}, .closed = {1}},
      {.what = "framecalc with standard input, output and error closed",
       .program = Program::framecalc, .files = framecalc_files(joined(PORTAL)), .typed = QUERY,
       .status = 1, .err = NOTHING, .unchanged = {MODEL, NODES},
       .outputs = {{SIDE, PORTAL_SIDE, Holds::exactly}}, .closed = {0, 1, 2}},
      {.what = "framecalc with standard input closed", .program = Program::framecalc,
       .files = framecalc_files(joined(PORTAL)), .typed = QUERY, .status = 1,
       .err = end_of_file("CON", "the console input ends before " + OPERATOR_I),
       .unchanged = {MODEL, NODES},
       .outputs = {{SIDE, PORTAL_SIDE, Holds::exactly}}, .closed = {0}},
      {.what = "framecalc with standard output closed", .program = Program::framecalc,
       .files = framecalc_files(joined(PORTAL)), .typed = QUERY, .status = 0, .err = NOTHING,
       .unchanged = {MODEL},
       .outputs = {{REPORT, PORTAL_REPORT, Holds::exactly},
                   {SIDE, PORTAL_SIDE, Holds::exactly},
                   {NODES, PORTAL_NODES, Holds::exactly}},
       .closed = {1}},
      {.what = "operator input from /dev/zero", .program = Program::framecalc,
       .files = framecalc_files(joined(PORTAL)), .typed = "", .status = 1,
       .err = read_fault("CON", TOO_LONG), .unchanged = {MODEL, NODES},
       .setup = [] { ::dup2(::open("/dev/zero", O_RDONLY), 0); }},
      {"model that is /dev/zero", Program::framecalc,
       {{MODEL, "/dev/zero", Entry::link}, {REPORT, " old report\r\n"}, {SIDE, " old side file\r\n"}},
       QUERY, 1, read_fault(MODEL, TOO_LONG), {MODEL, REPORT, SIDE}},
      {"COS.DAT that is /dev/zero", Program::dircos,
       {{COS_DAT, "/dev/zero", Entry::link}, {COS_RES, " old report\r\n"}}, "", 1,
       read_fault(COS_DAT, TOO_LONG), {COS_DAT, COS_RES}},
  };
  // The report that a run cut at the query leaves: the model's echo and the
  // lines before the query's answer.
  const std::string before_query = PORTAL_REPORT.substr(0, PORTAL_REPORT.find(textio::cp866("     КОЭФФИЦИЕНТ").view()));
  for (Row& r : rows)
    if (r.program == Program::framecalc && r.status == 1 && r.what != "model that is /dev/zero")
      r.outputs.push_back({REPORT, before_query, Holds::exactly});
  // A console that cannot be written: the files are whole, and the run
  // ends in a write failure instead of its stop line.
  const auto full_console = [] { ::dup2(::open("/dev/full", O_WRONLY), 1); };
  const std::string full = "No space left on device";
  rows.push_back({.what = "framecalc with standard output on a full device", .program = Program::framecalc,
                  .files = framecalc_files(joined(PORTAL)), .typed = QUERY, .status = 1,
                  .err = write_fault("CON", full), .unchanged = {MODEL},
                  .outputs = {{REPORT, PORTAL_REPORT, Holds::exactly},
                              {SIDE, PORTAL_SIDE, Holds::exactly},
                              {NODES, PORTAL_NODES, Holds::exactly}},
                  .setup = full_console});
  rows.push_back({.what = "dircos with standard output on a full device", .program = Program::dircos,
                  .files = dircos_files(cos), .typed = "", .status = 1, .err = write_fault("CON", full),
                  .unchanged = {COS_DAT}, .outputs = {{COS_RES, cos_res, Holds::exactly}},
                  .setup = full_console});
  return rows;
}

// How an old output is replaced: by a new file with the old one's bits, and
// its owner and group where the process may give them; a file with other
// hard links gets a new file under its name, the other names keeping the old
// content; in a folder closed to new files the old file itself is rewritten,
// as its other names show.
std::vector<Row> replaced_files() {
  const std::string cos = example("portal-frame", "COS.DAT");
  const std::string cos_res = example("portal-frame", "expected/COS.RES");
  return {
      {"outputs keep their bits, owner and group", Program::framecalc,
       {{REPORT, " old report\r\n", Entry::file, 0640, true},
        {SIDE, " old side file\r\n", Entry::file, 0600},
        {NODES, "old", Entry::file, 02754, true},
        {MODEL, joined(PORTAL)}},
       QUERY, 0, NOTHING, {MODEL},
       {{REPORT, PORTAL_REPORT, Holds::exactly, 0640, true},
        {SIDE, PORTAL_SIDE, Holds::exactly, 0600},
        {NODES, PORTAL_NODES, Holds::exactly, 02754, true}}},
      {"COS.RES keeps its bits, owner and group", Program::dircos,
       {{COS_RES, " old report\r\n", Entry::file, 0604, true}, {COS_DAT, cos}}, "", 0, NOTHING,
       {COS_DAT}, {{COS_RES, cos_res, Holds::exactly, 0604, true}}},
      {"a report with another hard link gets a new file", Program::framecalc,
       {{"old.RES", " old report\r\n"}, {REPORT, "old.RES", Entry::hard_link}, {MODEL, joined(PORTAL)}},
       QUERY, 0, NOTHING, {MODEL, "old.RES"}, {{REPORT, PORTAL_REPORT, Holds::exactly}}},
      {.what = "a folder closed to new files has the outputs rewritten in place",
       .program = Program::framecalc,
       .files = {{REPORT, " old report\r\n"}, {"old.RES", REPORT, Entry::hard_link},
                 {SIDE, " old side file\r\n"}, {NODES, "old"}, {MODEL, joined(PORTAL)}},
       .typed = QUERY, .status = 0, .err = NOTHING, .unchanged = {MODEL},
       .outputs = {{REPORT, PORTAL_REPORT, Holds::exactly}, {"old.RES", PORTAL_REPORT, Holds::exactly},
                   {SIDE, PORTAL_SIDE, Holds::exactly}, {NODES, PORTAL_NODES, Holds::exactly}},
       .closed_folder = true},
      {.what = "a folder closed to new files has COS.RES rewritten in place", .program = Program::dircos,
       .files = {{COS_RES, " old report\r\n"}, {"old.RES", COS_RES, Entry::hard_link}, {COS_DAT, cos}},
       .typed = "", .status = 0, .err = NOTHING, .unchanged = {COS_DAT},
       .outputs = {{COS_RES, cos_res, Holds::exactly}, {"old.RES", cos_res, Holds::exactly}},
       .closed_folder = true},
  };
}

// Inputs and outputs that are FIFOs, links and devices.
std::vector<Row> fifos_and_links() {
  return {
      {"model through a FIFO whose writer closes after a cut model", Program::framecalc,
       framecalc_files_with({MODEL, joined(PORTAL, 5), Entry::fifo_fed}), QUERY, 1,
       end_of_file(MODEL, ends_before(GROUPS[4].first), portal_groups(6)), {NODES}},
      {"model through a FIFO", Program::framecalc,
       framecalc_files_with({MODEL, joined(PORTAL), Entry::fifo_fed}), QUERY, 0, NOTHING, {},
       {{REPORT, PORTAL_REPORT, Holds::exactly}}},
      {"report into a FIFO with a reader", Program::framecalc,
       {{MODEL, joined(PORTAL)}, {REPORT, PORTAL_REPORT, Entry::fifo_read}}, QUERY, 0, NOTHING,
       {MODEL}, {{SIDE, PORTAL_SIDE, Holds::exactly}, {NODES, PORTAL_NODES, Holds::exactly}}},
      {"report into a FIFO without a reader", Program::framecalc,
       {{MODEL, joined(PORTAL)}, {SIDE, " old side file\r\n"}, {NODES, "\x01\x00old"},
        {REPORT, "", Entry::fifo}},
       QUERY, 1, open_fault(REPORT, "no program has this FIFO open for reading"),
       {MODEL, SIDE, NODES, REPORT}},
      {"report that is a link to /dev/null", Program::framecalc,
       {{MODEL, joined(PORTAL)}, {REPORT, "/dev/null", Entry::link}}, QUERY, 0, NOTHING,
       {MODEL, REPORT}, {{SIDE, PORTAL_SIDE, Holds::exactly}, {NODES, PORTAL_NODES, Holds::exactly}}},
      {"report that is a link to an old report", Program::framecalc,
       {{MODEL, joined(PORTAL)}, {"old.RES", " old report\r\n"}, {REPORT, "old.RES", Entry::link}},
       QUERY, 0, NOTHING, {MODEL, REPORT}, {{"old.RES", PORTAL_REPORT, Holds::exactly}}},
  };
}

// In the child: writes to files stop at `bytes`; SIGXFSZ as a shell leaves
// it, so the program must turn it into EFBIG itself.
std::function<void()> file_size_limit(rlim_t bytes) {
  return [bytes] {
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);  // the programs themselves must not be killed by it
  };
}

// The results of a shipped example, with pictures of an earlier run.
std::vector<Entry> pictures_of(const std::string& name) {
  return {{SIDE, example(name, "expected/st_S.DAT")}, {NODES, example(name, "expected/st_DB.DAT")},
          {REPORT, example(name, "expected/KARK00.RES")}, {"FRAME.SVG", " old frame\r\n"},
          {"MOMENTS.SVG", " old moments\r\n"}};
}

// Writes that stop part-way, under a limit on the size of any file the run
// writes: the output whose write fails keeps its old bytes, the first to
// fail is named, the others are replaced whole.
std::vector<Row> cut_writes() {
  // The building frame: report 17859 bytes, st_S.DAT 3315, st_DB.DAT 218.
  const std::string model = example("building-frame", "KARKp0.DAT");
  const std::string typed = example("building-frame", "stdin.txt");
  const std::string side = example("building-frame", "expected/st_S.DAT");
  const std::string nodes = example("building-frame", "expected/st_DB.DAT");
  std::vector<Entry> in_place = framecalc_files(model);
  auto to_null = [&](std::initializer_list<std::string> names) {
    std::vector<Entry> files = {{MODEL, model}};
    for (const Entry& e : old_outputs(Program::framecalc)) {
      const bool nulled = std::find(names.begin(), names.end(), e.name) != names.end();
      files.push_back(nulled ? Entry{e.name, "/dev/null", Entry::link} : e);
    }
    return files;
  };
  return {
      {.what = "report cut by the file size limit", .program = Program::framecalc,
       .files = in_place, .typed = typed, .status = 1, .err = write_fault(REPORT, "File too large"),
       .unchanged = {MODEL, REPORT},
       .outputs = {{SIDE, side, Holds::exactly}, {NODES, nodes, Holds::exactly}},
       .setup = file_size_limit(10000)},
      {.what = "st_S.DAT cut by the file size limit", .program = Program::framecalc,
       .files = to_null({REPORT}), .typed = typed, .status = 1, .err = write_fault(SIDE, "File too large"),
       .unchanged = {MODEL, SIDE}, .outputs = {{NODES, nodes, Holds::exactly}},
       .setup = file_size_limit(1000)},
      {.what = "st_DB.DAT cut by the file size limit", .program = Program::framecalc,
       .files = to_null({REPORT, SIDE}), .typed = typed, .status = 1, .err = write_fault(NODES, "File too large"),
       .unchanged = {MODEL, NODES}, .setup = file_size_limit(150)},
      {.what = "every output cut by the file size limit", .program = Program::framecalc,
       .files = in_place, .typed = typed, .status = 1, .err = write_fault(NODES, "File too large"),
       .unchanged = {MODEL, REPORT, SIDE, NODES}, .setup = file_size_limit(150)},
      // The echo of 999 bars fills the report's buffer long before the end.
      {.what = "report cut by the file size limit while the model is echoed",
       .program = Program::framecalc, .files = framecalc_files(cantilevers(999)),
       .typed = "1 1\r\n", .status = 1, .err = write_fault(REPORT, "File too large"),
       .unchanged = {MODEL, REPORT, NODES}, .setup = file_size_limit(30000)},
      {.what = "COS.RES cut by the file size limit", .program = Program::dircos,
       .files = dircos_files(joined(TWO_BARS)), .typed = "", .status = 1,
       .err = write_fault(COS_RES, "File too large"), .unchanged = {COS_DAT, COS_RES},
       .setup = file_size_limit(300)},
      // frameplot's pictures: FRAME.SVG of the portal takes 6.6 KB, MOMENTS.SVG 4.7 KB.
      {.what = "FRAME.SVG cut by the file size limit", .program = Program::frameplot,
       .files = pictures_of("portal-frame"), .typed = "", .status = 1,
       .err = write_fault("FRAME.SVG", "File too large"),
       .unchanged = {SIDE, NODES, REPORT, "FRAME.SVG"}, .outputs = {{"MOMENTS.SVG", "</svg>\r\n"}},
       .setup = file_size_limit(5000)},
      {.what = "both pictures cut by the file size limit", .program = Program::frameplot,
       .files = pictures_of("portal-frame"), .typed = "", .status = 1,
       .err = write_fault("MOMENTS.SVG", "File too large"),
       .unchanged = {SIDE, NODES, REPORT, "FRAME.SVG", "MOMENTS.SVG"}, .setup = file_size_limit(2000)},
      {.what = "COS.RES of 500 bars cut by the file size limit while it is written",
       .program = Program::dircos,
       .files = dircos_files("500\r\n" + joined(std::vector<std::string>(500, TWO_BARS[1]))),
       .typed = "", .status = 1, .err = write_fault(COS_RES, "File too large"), .unchanged = {COS_DAT, COS_RES},
       .setup = file_size_limit(40000)},
  };
}

// Analyses whose matrix is not positive definite: the report as always,
// the stop line, then the line that says so, and exit status 2.
std::vector<Row> failed_analyses() {
  const std::string pinned =
      "COLUMN PINNED AT THE FOOT, FREE AT THE TOP\r\n9 1\r\n2.1E6\r\n78.1\r\n8.1E5\r\n400\r\n"
      "90 90 0 90 0 90 180 90 90\r\n59.3 5696. 2003.\r\n0 0 0 1 2 3 4 5 6 7 8 9\r\n"
      "0 0 0 100 0 0 0 0 0\r\n";
  const std::string failed(textio::cp866("     ПAPAMETP OШИБKИ=-1\r\n").view());
  return {
      {"a mechanism: a column pinned at its foot", Program::framecalc, framecalc_files(pinned),
       "1 1\r\n", 2, not_positive_definite(7), {MODEL}, {{REPORT, failed}}},
      {"a bar of negative length", Program::framecalc,
       framecalc_files(portal_line(5, "300 -400 300 200")), QUERY, 2, not_positive_definite(1),
       {MODEL}, {{REPORT, failed}}},
  };
}

// frameplot on side files and reports that are cut, damaged, or of another
// model: every refusal leaves the old pictures as they were.
std::vector<Row> frameplot_files() {
  const std::string side = example("portal-frame", "expected/st_S.DAT");
  const std::string nodes = example("portal-frame", "expected/st_DB.DAT");
  const std::string report = example("portal-frame", "expected/KARK00.RES");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < report.size();) {
    const std::size_t end = report.find("\r\n", at);
    lines.push_back(report.substr(at, end - at));
    at = end + 2;
  }
  auto report_with = [&](std::size_t line, const std::string& text) {
    std::vector<std::string> changed = lines;
    changed[line] = text;
    return joined(changed);
  };
  auto node_file_with = [&](std::size_t at, const std::string& bytes) {
    std::string changed = nodes;
    changed.replace(at, bytes.size(), bytes);
    return changed;
  };
  const float x2 = std::bit_cast<float>(std::uint32_t(0x3ea4e1dc));  // node 2 along X
  const std::uint32_t doubled = std::bit_cast<std::uint32_t>(2 * x2);
  const std::string other_loads = node_file_with(
      6, std::string{char(doubled & 0xFF), char(doubled >> 8 & 0xFF), char(doubled >> 16 & 0xFF),
                     char(doubled >> 24)});
  auto files = [&](const std::string& s, const std::string& n, const std::string& r) {
    return std::vector<Entry>{{SIDE, s}, {NODES, n}, {REPORT, r}, {"FRAME.SVG", " old frame\r\n"},
                              {"MOMENTS.SVG", " old moments\r\n"}};
  };
  const std::vector<std::string> all = {SIDE, NODES, REPORT, "FRAME.SVG", "MOMENTS.SVG"};
  auto plot = [&](const std::string& what, std::vector<Entry> entries, const std::string& err) {
    return Row{what, Program::frameplot, std::move(entries), "", 1, err, all};
  };
  const std::string not_its = "frameplot: KARK00.RES is not the report of st_S.DAT and st_DB.DAT: ";
  std::vector<Row> rows = {
      plot("frameplot st_S.DAT cut", files(side.substr(0, side.find("     0")), nodes, report),
           end_of_file(SIDE, ends_before("index number 1 of bar 1"))),
      plot("frameplot st_S.DAT with a letter",
           files(side.substr(0, side.rfind(" 4 ")) + " x " + side.substr(side.rfind(" 4 ") + 3),
                 nodes, report),
           bad_integer(SIDE, at(8, 36, "x", "index number 7 of bar 3"))),
      plot("frameplot st_DB.DAT cut", files(side, nodes.substr(0, 46), report),
           refusal("frameplot: st_DB.DAT holds 46 bytes, but the 4 nodes of st_S.DAT need 50")),
      plot("frameplot st_DB.DAT with the wrong lead word",
           files(side, node_file_with(0, std::string("\x00\x01", 2)), report),
           refusal("frameplot: st_DB.DAT does not begin with the word 1")),
      plot("frameplot st_DB.DAT holding a NaN",
           files(side, node_file_with(2, std::string("\x00\x00\xc0\x7f", 4)), report),
           refusal("frameplot: st_DB.DAT holds a translation of node 1 that is not a finite number")),
      plot("frameplot st_DB.DAT from other loads", files(side, other_loads, report),
           refusal(not_its + "the translations of node 2 differ")),
      plot("frameplot KARK00.RES empty", files(side, nodes, ""),
           end_of_file(REPORT, "KARK00.RES is empty")),
      plot("frameplot KARK00.RES cut in the echo", files(side, nodes, joined(lines, 12)),
           end_of_file(REPORT, ends_before("angle 1 of bar 3"))),
      plot("frameplot KARK00.RES cut before the results", files(side, nodes, joined(lines, 21)),
           end_of_file(REPORT, ends_before("the heading of the results"))),
      plot("frameplot KARK00.RES cut in the end forces", files(side, nodes, joined(lines, 34)),
           end_of_file(REPORT, ends_before("the number of end force 7 of bar 2"))),
      plot("frameplot KARK00.RES with a letter in a force",
           files(side, nodes, report_with(30, std::string(lines[30]).replace(lines[30].find(".28460E"), 7, ".2846OE"))),
           bad_real(REPORT, at(31, 10, "-.2846OE+03", "end force 1 of bar 1"))),
      plot("frameplot KARK00.RES with blanks for the loads",
           files(side, nodes, report_with(20, std::string(200, ' '))),
           bad_real(REPORT, at(21, 2, "", "the load on unknown 1"))),
      plot("frameplot KARK00.RES without the first bar's heading",
           files(side, nodes, report_with(29, "")),
           bad_integer(REPORT, at(30, 1, "", "the heading of the end forces of bar 1"))),
      plot("frameplot the table frame's report beside the portal's side files",
           files(side, nodes, example("table-frame", "expected/KARK00.RES")),
           refusal(not_its + "it has another bar count")),
  };
  // Titles that would be markup, and bytes XML cannot hold: text on both
  // pictures (check_titles.py parses and renders them).
  const struct {
    const char* what;
    std::string title, shown;
  } titles[] = {
      {"a closing script tag", "</script><script>", "&lt;/script&gt;&lt;script&gt;"},
      {"an attribute break-out", "\"><svg onload=alert(1)>", "\"&gt;&lt;svg onload=alert(1)&gt;"},
      {"an ampersand", "A & B &amp;", "A &amp; B &amp;amp;"},
      {"control bytes", std::string("A\x01" "B\x1b" "\x7f\t" "C\0" "D", 9), "A?B??&#9;C?D"},
      {"ten thousand letters", std::string(10000, '\x86'), [] {
         std::string s;
         for (int k = 0; k < 80; ++k) s += "&#x416;";
         return s;
       }()},
  };
  for (const auto& t : titles) {
    std::vector<std::string> titled = lines;
    titled[0] = std::string(10, ' ') + t.title + std::string(t.title.size() < 80 ? 80 - t.title.size() : 0, ' ');
    const std::string shown = ">" + t.shown + "</text>";
    rows.push_back(Row{std::string("frameplot title with ") + t.what, Program::frameplot,
                       files(side, nodes, joined(titled)), "", 0, NOTHING, {SIDE, NODES, REPORT},
                       {{"FRAME.SVG", shown}, {"MOMENTS.SVG", shown}}});
  }
  std::vector<Entry> bad_geometry = files(side, nodes, report);
  bad_geometry.push_back({COS_DAT, "3\r\n0. 0. -100.  0. 0. 0.  0. 400. 0.\r\n0. 6x0. 0.  0. 0. 0.  400. 400. 500.\r\n"});
  rows.push_back(plot("frameplot COS.DAT with a letter", bad_geometry,
                      bad_real(COS_DAT, at(3, 4, "6x0.", "coordinate X2 (second end) of bar 2"))));
  std::vector<Entry> report_folder = files(side, nodes, "");
  report_folder[2] = {REPORT, "", Entry::directory};
  rows.push_back(plot("frameplot KARK00.RES that is a directory", report_folder,
                      read_fault(REPORT, "Is a directory")));
  std::vector<Entry> frame_folder = files(side, nodes, report);
  frame_folder[3] = {"FRAME.SVG", "", Entry::directory};
  rows.push_back(plot("frameplot FRAME.SVG that is a directory", frame_folder,
                      write_fault("FRAME.SVG", "Is a directory")));
  Row top = plot("frameplot --view top", files(side, nodes, report),
                 refusal("frameplot: no such view; usage: frameplot [--view iso|xy|xz|yz] "
                         "[--labels none|bars|nodes|all] [--help | --version]"));
  top.args = {"--view", "top"};
  rows.push_back(top);
  return rows;
}

// The side files that frameplot and framereport read whole (MODEL.JSON,
// here or in the folder above, a case's KARKp0.DAT for its digest,
// framecheck's CHECK.JSON, framecalc's console in CONSOLE.TXT): a FIFO that
// nobody writes, a link to a device that never ends and a file larger than
// the programs write end the read at once, and the run as the file's place
// in it says (refused, or a page that says the verdict cannot be read).
std::vector<Row> side_files_read_whole() {
  const std::string model = example("cantilever", "KARKp0.DAT");
  // framemodel's MODEL.JSON of the cantilever, its case in the folder itself.
  const std::string model_json = [&] {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const unsigned char c : model) h = (h ^ c) * 0x100000001b3ull;
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(h));
    return std::string(R"({"format":"frame MODEL.JSON","version":1,"title":"CANTILEVER","source":{"file":"MODEL.TOML","format":"toml"},)"
                       R"("units":{"length":"cm","force":"kgf"},"scale":{"length":1,"force":1},"plane":null,)"
                       R"("nodes":[{"name":"wall","xyz":[0,0,0]},{"name":"tip","xyz":[250,0,0]}],)"
                       R"("bars":[{"number":1,"name":null,"nodes":["wall","tip"],"section":"RHS","material":"steel","length":250,)"
                       R"("rotation":[1,0,0,0,1,0,0,0,1],"EA":75180000,"EIy":3840900000,"EIz":1287300000,"GJ":1232820000,)"
                       R"("index":[0,0,0,0,0,0,1,2,3,4,5,6]}],"supports":{"wall":[true,true,true,true,true,true]},)"
                       R"("numbering":{"order":"small-band","neq":6,"half_band":5,"half_band_as_given":5,)"
                       R"("unknowns":{"tip":[1,2,3,4,5,6],"wall":[0,0,0,0,0,0]}},)"
                       R"("load_cases":[{"name":"tip load","folder":".","answer":[5,3],"model_digest":")") +
           digest +
           R"(","nodal_loads":{"tip":[0,0,-800,-4000,0,0]},"member_loads":{},"fixed_end_forces":{},"held_loads":{}}],"combinations":[]})";
  }();
  auto fifo = [](const std::string& name) { return Entry{name, "", Entry::fifo}; };
  auto zero = [](const std::string& name) { return Entry{name, "/dev/zero", Entry::link}; };
  auto sparse = [](const std::string& name, std::uintmax_t size) { return Entry{name, "", Entry::sparse, 0, false, size}; };
  // The cantilever's results in a case folder of its MODEL.JSON, or in a
  // plain folder (the portal's); `odd` takes the place of one file.
  const std::vector<std::string> results = {SIDE, NODES, REPORT};
  auto folder = [&](const std::string& name, const std::string& with, Entry odd) {
    std::vector<Entry> files = {{SIDE, example(name, "expected/st_S.DAT")},
                                {NODES, example(name, "expected/st_DB.DAT")},
                                {REPORT, example(name, "expected/KARK00.RES")}};
    if (name == "cantilever") files.push_back({MODEL, model});
    if (with == "MODEL.JSON") files.push_back({"MODEL.JSON", model_json});
    for (Entry& e : files)
      if (e.name == odd.name) e = odd;
    if (std::none_of(files.begin(), files.end(), [&](const Entry& e) { return e.name == odd.name; }))
      files.push_back(odd);
    return files;
  };
  const std::vector<Entry> old_pictures = {{"FRAME.SVG", " old frame\r\n"}, {"MOMENTS.SVG", " old moments\r\n"}};
  const std::vector<Entry> old_pages = {{"RESULTS.JSON", "old\n"}, {"REPORT.HTML", "old\n"}};
  auto plot = [&](const std::string& what, const std::string& with, const Entry& odd, const std::string& err) {
    std::vector<Entry> files = folder("cantilever", with, odd);
    files.insert(files.end(), old_pictures.begin(), old_pictures.end());
    std::vector<std::string> unchanged = {SIDE, NODES, REPORT, "FRAME.SVG", "MOMENTS.SVG"};
    if (odd.kind != Entry::sparse) unchanged.push_back(odd.name);  // not read back: 64 MiB
    return Row{what, Program::frameplot, files, "", 1, refusal(err), unchanged};
  };
  auto report = [&](const std::string& what, const std::string& example_name, const std::string& with,
                    const Entry& odd, int status, const std::string& err, std::vector<Holds> outputs = {}) {
    std::vector<Entry> files = folder(example_name, with, odd);
    files.insert(files.end(), old_pages.begin(), old_pages.end());
    std::vector<std::string> unchanged = {SIDE, NODES, REPORT};
    if (odd.kind != Entry::sparse) unchanged.push_back(odd.name);
    if (status != 0) unchanged.insert(unchanged.end(), {"RESULTS.JSON", "REPORT.HTML"});
    return Row{what, Program::framereport, files, "", status, err, unchanged, std::move(outputs)};
  };
  const std::string case_json = "MODEL.JSON";
  const std::string tip = "frameplot: MODEL.JSON's load case tip load: ";
  const std::string verdict = "unreadable</span> CHECK.JSON: ";
  return {
      plot("frameplot KARKp0.DAT through a FIFO", case_json, fifo(MODEL),
           tip + "KARKp0.DAT: not a regular file; run framemodel again"),
      plot("frameplot KARKp0.DAT a link to /dev/zero", case_json, zero(MODEL),
           tip + "KARKp0.DAT: not a regular file; run framemodel again"),
      plot("frameplot MODEL.JSON larger than framemodel writes", case_json,
           sparse("MODEL.JSON", (std::uintmax_t{64} << 20) + 1), "frameplot: MODEL.JSON: larger than 64 MiB"),
      plot("frameplot MODEL.JSON above a link to /dev/zero", "", zero("../MODEL.JSON"),
           "frameplot: ../MODEL.JSON: not a regular file"),
      // A number beyond a double overflows in the JSON parser's strtod: a
      // refused document, not an arithmetic fault of frameplot's.
      plot("frameplot MODEL.JSON with a number beyond a double", case_json,
           Entry{"MODEL.JSON", std::regex_replace(model_json, std::regex("\"length\":250"), "\"length\":1e9999")},
           "frameplot: MODEL.JSON: not JSON: number overflow parsing '1e9999'"),
      report("framereport CHECK.JSON through a FIFO", "portal-frame", "", fifo("CHECK.JSON"), 0, NOTHING,
             {{"REPORT.HTML", verdict + "not a regular file"}}),
      report("framereport CHECK.JSON a link to /dev/zero", "portal-frame", "", zero("CHECK.JSON"), 0, NOTHING,
             {{"REPORT.HTML", verdict + "not a regular file"}}),
      report("framereport CHECK.JSON larger than framecheck writes", "portal-frame", "",
             sparse("CHECK.JSON", (std::uintmax_t{16} << 20) + 1), 0, NOTHING,
             {{"REPORT.HTML", verdict + "larger than 16 MiB"}}),
      report("framereport CONSOLE.TXT through a FIFO", "cantilever", case_json, fifo("CONSOLE.TXT"), 1,
             refusal("framereport: CONSOLE.TXT: not a regular file")),
      report("framereport CONSOLE.TXT larger than framecalc writes", "cantilever", case_json,
             sparse("CONSOLE.TXT", (std::uintmax_t{1} << 20) + 1), 1,
             refusal("framereport: CONSOLE.TXT: larger than 1 MiB")),
      report("framereport KARKp0.DAT a link to /dev/zero", "cantilever", case_json, zero(MODEL), 1,
             refusal("framereport: KARKp0.DAT: not a regular file; run framemodel again")),
      report("framereport KARKp0.DAT larger than framemodel writes", "cantilever", case_json,
             sparse(MODEL, (std::uintmax_t{16} << 20) + 1), 1,
             refusal("framereport: KARKp0.DAT: larger than 16 MiB; run framemodel again")),
      report("framereport MODEL.JSON through a FIFO", "cantilever", case_json, fifo("MODEL.JSON"), 1,
             refusal("framereport: MODEL.JSON: not a regular file")),
      report("framereport MODEL.JSON larger than framemodel writes", "cantilever", case_json,
             sparse("MODEL.JSON", (std::uintmax_t{64} << 20) + 1), 1,
             refusal("framereport: MODEL.JSON: larger than 64 MiB")),
  };
}

// In the child: standard output onto `device`.
std::function<void()> stdout_to(const char* device) {
  return [device] {
    const int fd = ::open(device, O_WRONLY | O_CLOEXEC);
    if (fd >= 0) ::dup2(fd, 1);
  };
}

// framecheck never writes or creates a file, and reads its model twice, so
// the model must be a regular file. Its report goes out whole or ends with
// the write's failure; beyond framecalc's capacities and its own band it
// refuses the model.
std::vector<Row> framecheck_files() {
  const std::string not_regular =
      read_fault(MODEL, "KARKp0.DAT is not a regular file, and framecheck reads it twice");
  const std::string portal = example("portal-frame", "KARKp0.DAT");
  const std::string largest = read_file(CORPUS_DIR "/framecheck/largest_band");
  std::vector<Row> rows = {
      {.what = "framecheck --json onto a full device", .program = Program::framecheck,
       .files = {{MODEL, portal}}, .typed = "", .status = 1,
       .err = write_fault("CON", "No space left on device"), .unchanged = {MODEL}, .args = {"--json"},
       .setup = stdout_to("/dev/full")},
      {.what = "framecheck --json cut by the file size limit", .program = Program::framecheck,
       .files = {{MODEL, portal}}, .typed = "", .status = 1, .err = write_fault("CON", "File too large"),
       .unchanged = {MODEL}, .args = {"--json"}, .setup = file_size_limit(200)},
      {.what = "framecheck's text cut by the file size limit", .program = Program::framecheck,
       .files = {{MODEL, portal}}, .typed = "", .status = 1, .err = write_fault("CON", "File too large"),
       .unchanged = {MODEL}, .setup = file_size_limit(200)},
      {"framecheck on 1000 bars", Program::framecheck, {{MODEL, cantilevers(1000)}}, "", 1,
       refusal("KARKp0.DAT: 1000 bars, more than the 999 that can be analysed"), {MODEL}},
      {"framecheck on a band beyond its own bound", Program::framecheck, {{MODEL, one_wide_bar(5988)}}, "", 1,
       refusal("framecheck: the band of 5994 unknowns and half-band 5988 is more than 16777216 entries"), {MODEL}},
      // The fuzz target's largest seed, which its runs take only in part.
      {.what = "framecheck --json on the largest model, at full size", .program = Program::framecheck,
       .files = {{MODEL, largest}}, .typed = "", .status = 0, .err = NOTHING, .unchanged = {MODEL},
       .args = {"--json"}},
  };
  const std::vector<Row> more = {
      {"framecheck on a model without COS.DAT", Program::framecheck,
       {{MODEL, example("portal-frame", "KARKp0.DAT")}}, "", 0, NOTHING, {MODEL}},
      {"framecheck on a cut model", Program::framecheck, {{MODEL, joined(PORTAL, 7)}}, "", 1,
       end_of_file(MODEL, ends_before("angle 1 (x-X) of bar 2"), portal_groups(7)), {MODEL}},
      {"framecheck on a model through a FIFO", Program::framecheck,
       {{MODEL, joined(PORTAL), Entry::fifo_fed}}, "", 1, not_regular, {}},
      {"framecheck on /dev/zero as the model", Program::framecheck,
       {{MODEL, "/dev/zero", Entry::link}}, "", 1, not_regular, {MODEL}},
      {"framecheck on COS.DAT that is /dev/zero", Program::framecheck,
       {{MODEL, example("portal-frame", "KARKp0.DAT")}, {COS_DAT, "/dev/zero", Entry::link}}, "", 1,
       read_fault(COS_DAT, TOO_LONG), {MODEL, COS_DAT}},
      // A MODEL.JSON of 600 MB (made sparse just before the run) is none of
      // framemodel's: it is not read, and the text says why.
      {.what = "framecheck beside a MODEL.JSON of 600 MB", .program = Program::framecheck,
       .files = {{MODEL, portal}, {COS_DAT, example("portal-frame", "COS.DAT")}, {"MODEL.JSON", ""}, {"out.txt", ""}},
       .typed = "", .status = 0, .err = NOTHING, .unchanged = {MODEL, COS_DAT},
       .outputs = {{"out.txt", "Member loads: MODEL.JSON cannot be read (larger than 64 MiB)"}},
       .setup = [] {
         if (::truncate("MODEL.JSON", 600LL << 20) != 0) _exit(126);
         const int fd = ::open("out.txt", O_WRONLY | O_CLOEXEC);
         if (fd >= 0) ::dup2(fd, 1);
       }},
  };
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// --- running a row -----------------------------------------------------------

using test_support::write_file;

// What an entry is after the run, for comparison with what it was.
std::string state_of(const fs::path& p) {
  std::error_code ec;
  const fs::file_status s = fs::symlink_status(p, ec);
  if (ec || s.type() == fs::file_type::not_found) return "missing";
  if (s.type() == fs::file_type::symlink) return "link to " + fs::read_symlink(p).string();
  if (s.type() == fs::file_type::directory) return fs::is_empty(p) ? "empty directory" : "directory";
  if (s.type() == fs::file_type::fifo) return "fifo";
  return "file " + read_file(p);
}

std::string shown(const std::string& bytes) {
  std::string s;
  for (unsigned char c : bytes.substr(0, 400)) {
    if (c == '\r') s += "\\r";
    else if (c == '\n') s += "\\n";
    else s += static_cast<char>(c);
  }
  return s;
}

// All of `got` against all of `want`; a difference is shown where it begins.
testing::AssertionResult same_bytes(const std::string& want, const std::string& got) {
  if (want == got) return testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
  const std::size_t from = at < 40 ? 0 : at - 40;
  return testing::AssertionFailure() << "differs from byte " << at << " of " << got.size()
                                     << " (" << want.size() << " wanted): \"" << shown(got.substr(from, 120))
                                     << "\" where \"" << shown(want.substr(from, 120)) << "\" was wanted";
}

// Test names carry the row's own words rather than its bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

class Hostile : public testing::TestWithParam<Row> {};

const char* program_file(Program p) {
  switch (p) {
    case Program::framecalc: return FRAMECALC_EXE;
    case Program::dircos: return DIRCOS_EXE;
    case Program::frameplot: return FRAMEPLOT_EXE;
    case Program::framecheck: return FRAMECHECK_EXE;
    case Program::framereport: return FRAMEREPORT_EXE;
  }
  return "";
}

// The files a program creates when they are missing (framecheck: none).
std::set<std::string> own_files(Program p) {
  switch (p) {
    case Program::framecalc: return {MODEL, REPORT, SIDE, NODES};
    case Program::dircos: return {COS_DAT, COS_RES};
    case Program::frameplot: return {SIDE, "FRAME.SVG", "MOMENTS.SVG"};
    case Program::framecheck: return {};
    case Program::framereport: return {"RESULTS.JSON", "REPORT.HTML"};
  }
  return {};
}

// The far ends of the row's FIFOs. A writer thread feeds each fed FIFO once
// the program opens it; each read FIFO is opened here, before the run, and
// what the run wrote into it is taken afterwards (it must fit the 64 KiB
// of a pipe).
class FifoEnds {
 public:
  FifoEnds(const fs::path& dir, const std::vector<Entry>& files) {
    for (const Entry& e : files) {
      const fs::path p = dir / e.name;
      if (e.kind == Entry::fifo_fed) {
        fed_.push_back(p);
        writers_.emplace_back([p, bytes = e.bytes] {
          const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
          if (fd < 0) return;
          if (::write(fd, bytes.data(), bytes.size()) < 0) ADD_FAILURE() << "cannot feed " << p;
          ::close(fd);
        });
      } else if (e.kind == Entry::fifo_read) {
        read_.push_back({e.name, ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), e.bytes});
      }
    }
  }
  // After the run: a writer the program never met is let go, and each read
  // FIFO must have got its bytes.
  void finish() {
    std::vector<int> let_go;
    for (const fs::path& p : fed_) let_go.push_back(::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    for (std::thread& t : writers_) t.join();
    for (int fd : let_go) ::close(fd);
    for (const Read& r : read_) {
      std::string got;
      char chunk[4096];
      ssize_t n;
      while ((n = ::read(r.fd, chunk, sizeof chunk)) > 0) got.append(chunk, static_cast<std::size_t>(n));
      ::close(r.fd);
      EXPECT_TRUE(same_bytes(r.bytes, got)) << "read from the FIFO " << r.name;
    }
  }

 private:
  struct Read {
    std::string name;
    int fd;
    std::string bytes;
  };
  std::vector<fs::path> fed_;
  std::vector<std::thread> writers_;
  std::vector<Read> read_;
};

TEST_P(Hostile, EndsAsStated) {
  const Row& row = GetParam();
  char tmpl[] = "/tmp/frame-hostile-XXXXXX";
  const fs::path root = mkdtemp(tmpl);
  const fs::path dir = root / "run";
  fs::create_directory(dir);
  std::set<std::string> expected_names = own_files(row.program);
  for (const Entry& e : row.files) {
    if (!e.name.starts_with("../")) expected_names.insert(e.name);
    if (e.kind == Entry::directory) fs::create_directory(dir / e.name);
    else if (e.kind == Entry::link) fs::create_symlink(e.bytes, dir / e.name);
    else if (e.kind == Entry::hard_link) fs::create_hard_link(dir / e.bytes, dir / e.name);
    else if (e.kind == Entry::file) write_file(dir / e.name, e.bytes);
    else if (e.kind == Entry::sparse) {
      write_file(dir / e.name, "");
      fs::resize_file(dir / e.name, e.size);
    } else ASSERT_EQ(0, ::mkfifo((dir / e.name).c_str(), 0644));
    if (e.other_owner && ::geteuid() == 0) {
      ASSERT_EQ(0, ::chown((dir / e.name).c_str(), OTHER_OWNER, OTHER_OWNER));
    }
    if (e.mode != 0) {
      ASSERT_EQ(0, ::chmod((dir / e.name).c_str(), e.mode));
    }
  }
  // Root writes anywhere: its child gives up that right before the program
  // starts, so that the folder's bits bind it too.
  if (row.closed_folder) {
    ASSERT_EQ(0, ::chmod(dir.c_str(), 0555));
  }
  const bool as_root = ::geteuid() == 0;
  std::vector<std::string> before;
  for (const std::string& name : row.unchanged) before.push_back(state_of(dir / name));

  FifoEnds fifos(dir, row.files);
  const test_support::RunResult o =
      test_support::run_program(program_file(row.program), row.typed, row.args, dir, [&row, as_root] {
        for (int fd : row.closed) ::close(fd);
        if (row.setup) row.setup();
        if (row.closed_folder && as_root && ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE) != 0) _exit(126);
      });
  fifos.finish();
  if (row.closed_folder) ::chmod(dir.c_str(), 0755);

  ASSERT_FALSE(o.hung) << "no end within 30 s";
  EXPECT_LT(o.seconds, 10.0);
  EXPECT_EQ(row.status, o.status) << "stderr: " << shown(o.err);
  EXPECT_TRUE(std::regex_match(o.err, std::regex(row.err))) << "stderr: " << shown(o.err);
  const bool console_shown = std::find(row.closed.begin(), row.closed.end(), 1) == row.closed.end();
  if (row.program != Program::framecheck && console_shown) {
    const std::string stop = "Stop - Program terminated.\r\n";
    const bool stopped = o.out.size() >= stop.size() && o.out.ends_with(stop);
    EXPECT_EQ(o.status == 0 || o.status == 2, stopped) << "stdout: " << shown(o.out);
  }
  if (!console_shown) {
    EXPECT_EQ("", o.out);
  }
  for (std::size_t k = 0; k < row.unchanged.size(); ++k)
    EXPECT_EQ(before[k], state_of(dir / row.unchanged[k])) << row.unchanged[k] << " was changed";
  for (const Holds& h : row.outputs) {
    const std::string now = read_file(dir / h.name);
    if (h.how == Holds::exactly)
      EXPECT_TRUE(same_bytes(h.bytes, now)) << h.name;
    else
      EXPECT_NE(std::string::npos, now.find(h.bytes))
          << h.name << " lacks \"" << shown(h.bytes) << "\"; it holds: " << shown(now);
    struct stat st {};
    ASSERT_EQ(0, ::stat((dir / h.name).c_str(), &st)) << h.name;
    if (h.mode != 0) {
      EXPECT_EQ(h.mode, st.st_mode & 07777u) << h.name;
    }
    if (h.other_owner) {
      EXPECT_EQ(as_root ? OTHER_OWNER : ::geteuid(), st.st_uid) << h.name;
      EXPECT_EQ(as_root ? OTHER_OWNER : ::getegid(), st.st_gid) << h.name;
    }
  }
  // Nothing left behind, nothing created that the program does not own.
  EXPECT_EQ(expected_names, names_in(dir));
  fs::remove_all(root);
}

std::string test_name(const testing::TestParamInfo<Row>& info) {
  std::string name;
  for (char c : info.param.what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Truncated, Hostile, testing::ValuesIn(truncated_files()), test_name);
INSTANTIATE_TEST_SUITE_P(BadValues, Hostile, testing::ValuesIn(bad_values()), test_name);
INSTANTIATE_TEST_SUITE_P(Counts, Hostile, testing::ValuesIn(counts_and_geometry()), test_name);
INSTANTIATE_TEST_SUITE_P(Capacities, Hostile, testing::ValuesIn(capacities()), test_name);
INSTANTIATE_TEST_SUITE_P(Operator, Hostile, testing::ValuesIn(operator_input()), test_name);
INSTANTIATE_TEST_SUITE_P(Files, Hostile, testing::ValuesIn(hostile_files()), test_name);
INSTANTIATE_TEST_SUITE_P(Console, Hostile, testing::ValuesIn(console()), test_name);
INSTANTIATE_TEST_SUITE_P(Replaced, Hostile, testing::ValuesIn(replaced_files()), test_name);
INSTANTIATE_TEST_SUITE_P(Fifos, Hostile, testing::ValuesIn(fifos_and_links()), test_name);
INSTANTIATE_TEST_SUITE_P(CutWrites, Hostile, testing::ValuesIn(cut_writes()), test_name);
INSTANTIATE_TEST_SUITE_P(FailedAnalyses, Hostile, testing::ValuesIn(failed_analyses()), test_name);
INSTANTIATE_TEST_SUITE_P(Frameplot, Hostile, testing::ValuesIn(frameplot_files()), test_name);
INSTANTIATE_TEST_SUITE_P(Framecheck, Hostile, testing::ValuesIn(framecheck_files()), test_name);
INSTANTIATE_TEST_SUITE_P(SideFiles, Hostile, testing::ValuesIn(side_files_read_whole()), test_name);

}  // namespace

// A run abandoned at the operator's prompt by a signal: the temporary the
// report's echo already filled goes, the old files stay, and the signal ends
// the process as it would any other.
class Interrupted : public testing::TestWithParam<int> {};

bool has_report_temporary(const fs::path& dir) {
  for (const std::string& name : names_in(dir))
    if (name.rfind(".KARK00.RES.", 0) == 0) return true;
  return false;
}

// framecalc started in `dir`, on a model whose echo fills the report's
// buffer, with `ignored` (unless 0) ignored from the start; returned once
// the report's temporary is there and the run waits at the prompt for the
// answer that `answer` would give.
struct AtPrompt {
  pid_t pid;
  int answer;
};
AtPrompt start_at_prompt(const fs::path& dir, int ignored) {
  int operator_pipe[2];
  if (::pipe(operator_pipe) != 0) return {-1, -1};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(operator_pipe[0], 0);
    ::close(operator_pipe[1]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (ignored != 0) std::signal(ignored, SIG_IGN);
    if (::chdir(dir.c_str()) != 0) _exit(127);
    ::execl(FRAMECALC_EXE, FRAMECALC_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(operator_pipe[0]);
  for (int k = 0; k < 2000 && !has_report_temporary(dir); ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(has_report_temporary(dir)) << "the report's temporary never appeared";
  return {pid, operator_pipe[1]};
}

TEST_P(Interrupted, LeavesTheOldFilesAndNoTemporary) {
  const int signal = GetParam();
  char tmpl[] = "/tmp/frame-interrupted-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  const std::vector<Entry> files = framecalc_files(cantilevers(999));  // echo beyond one buffer
  std::set<std::string> names;
  std::vector<std::string> before;
  for (const Entry& e : files) {
    write_file(dir / e.name, e.bytes);
    names.insert(e.name);
    before.push_back(state_of(dir / e.name));
  }
  const AtPrompt run = start_at_prompt(dir, 0);
  const pid_t pid = run.pid;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::kill(pid, signal);
  int status = 0;
  ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
  ::close(run.answer);

  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
  EXPECT_EQ(names, names_in(dir));
  for (std::size_t k = 0; k < files.size(); ++k)
    EXPECT_EQ(before[k], state_of(dir / files[k].name)) << files[k].name;
  fs::remove_all(dir);
}

// A signal ignored from the start (nohup, a background job) stays ignored:
// sent while the run waits at the prompt, it changes nothing, and the run
// ends as it would have once the answer comes.
TEST_P(Interrupted, IgnoredFromTheStartStaysIgnored) {
  const int signal = GetParam();
  char tmpl[] = "/tmp/frame-ignored-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  const std::string model = cantilevers(999);  // the echo fills the report's buffer
  write_file(dir / MODEL, model);
  const AtPrompt run = start_at_prompt(dir, signal);
  const pid_t pid = run.pid;
  ::kill(pid, signal);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int status = 0;
  EXPECT_EQ(0, ::waitpid(pid, &status, WNOHANG)) << "the ignored signal ended the run";
  EXPECT_TRUE(has_report_temporary(dir));
  ASSERT_EQ(5, ::write(run.answer, "1 1\r\n", 5));
  ::close(run.answer);
  ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
  // Bars whose angles are all 90 degrees make no stiffness: exit status 2,
  // the end of an analysis that failed, with every output written.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "status " << status;
  EXPECT_EQ((std::set<std::string>{MODEL, REPORT, SIDE, NODES}), names_in(dir));
  EXPECT_NE(std::string::npos, read_file(dir / REPORT).find(textio::cp866("ПAPAMETP OШИБKИ").view()));
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// Runs killed by SIGINT, SIGTERM or SIGHUP after random short delays, from
// before the first temporary exists to after the last rename: every run
// leaves no temporary, and the outputs of one run are either all as they were
// or all new, each whole; a run that ended by itself left them all new.
struct Killed {
  const char* name;
  const char* exe;
  const char* example;
  std::vector<std::string> inputs;   // files of the example the run reads (in it, or in expected/)
  std::vector<std::string> outputs;  // what it writes (framemodel's in case folders too)
  bool typed;                        // the operator's answer is the example's stdin.txt
  std::vector<std::string> args = {};
};

void PrintTo(const Killed& k, std::ostream* os) { *os << k.name; }

class KilledAtRandom : public testing::TestWithParam<Killed> {};

TEST_P(KilledAtRandom, LeavesAllOldOrAllNewAndNoTemporary) {
  const Killed& k = GetParam();
  char tmpl[] = "/tmp/frame-killed-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  struct Removed {
    const fs::path& dir;
    ~Removed() { fs::remove_all(dir); }
  } removed{dir};  // also when a round fails
  for (const std::string& name : k.inputs) {
    const fs::path source = fs::path(EXAMPLES_DIR) / k.example / name;
    write_file(dir / name, read_file(fs::exists(source) ? source : source.parent_path() / "expected" / name));
  }
  const fs::path typed = dir / "typed";
  write_file(typed, k.typed ? example(k.example, "stdin.txt") : "");
  std::set<std::string> names = names_in(dir);
  for (const std::string& name : k.outputs) names.insert(fs::path(name).begin()->string());

  // One run in a child, killed by `signal` `delay` after its start unless
  // it ends first; its wait status.
  auto run = [&](std::chrono::microseconds delay, int signal) {
    for (const std::string& name : k.outputs) {
      fs::create_directories((dir / name).parent_path());
      write_file(dir / name, "OLD " + name + "\r\n");
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int in = ::open(typed.c_str(), O_RDONLY);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(in, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      if (::chdir(dir.c_str()) != 0) _exit(127);
      std::vector<const char*> argv = {k.exe};
      for (const std::string& a : k.args) argv.push_back(a.c_str());
      argv.push_back(nullptr);
      ::execv(k.exe, const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    if (delay.count() >= 0) {
      std::this_thread::sleep_for(delay);
      ::kill(pid, signal);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  };
  // How long a whole run takes here: the median of three.
  std::vector<std::chrono::microseconds> runs;
  for (int k = 0; k < 3; ++k) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(0, run(std::chrono::microseconds(-1), 0)) << "a run that is not interrupted";
    runs.push_back(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
  }
  std::sort(runs.begin(), runs.end());
  const std::chrono::microseconds whole = runs[1];
  std::vector<std::string> fresh;  // the outputs of a whole run
  for (const std::string& name : k.outputs) fresh.push_back(read_file(dir / name));

  std::mt19937 random(20240607);
  std::uniform_int_distribution<long> moment(0, whole.count() * 3 / 2);
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  int interrupted = 0, completed = 0;
  for (int round = 0; round < 300; ++round) {
    const long delay = moment(random);
    const int status = run(std::chrono::microseconds(delay), signals[round % 3]);
    SCOPED_TRACE(testing::Message() << "round " << round << ", killed after " << delay << " us of "
                                    << whole.count() << ", wait status " << status);
    ASSERT_EQ(names, names_in(dir)) << "a temporary was left";
    for (const auto& e : fs::recursive_directory_iterator(dir))
      ASSERT_NE('.', e.path().filename().string()[0]) << "a temporary was left: " << e.path();
    int kept = 0, replaced = 0;
    for (std::size_t o = 0; o < k.outputs.size(); ++o) {
      const std::string now = read_file(dir / k.outputs[o]);
      kept += now == "OLD " + k.outputs[o] + "\r\n";
      replaced += now == fresh[o];
    }
    ASSERT_EQ(k.outputs.size(), static_cast<std::size_t>(kept + replaced)) << "an output cut or lost";
    ASSERT_TRUE(kept == 0 || replaced == 0) << kept << " outputs old, " << replaced << " new";
    if (WIFEXITED(status)) {
      ASSERT_EQ(0, WEXITSTATUS(status));
      ASSERT_EQ(0, kept) << "a run that ended by itself kept an old output";
      ++completed;
    } else {
      ++interrupted;
    }
  }
  // The delays reach from the start of the run to after its end.
  EXPECT_GT(interrupted, 30);
  EXPECT_GT(completed, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, KilledAtRandom,
    testing::Values(Killed{"framecalc", FRAMECALC_EXE, "office-building", {"KARKp0.DAT"},
                           {"KARK00.RES", "st_S.DAT", "st_DB.DAT"}, true},
                    Killed{"dircos", DIRCOS_EXE, "office-building", {"COS.DAT"}, {"COS.RES"}, false},
                    Killed{"frameplot", FRAMEPLOT_EXE, "office-building",
                           {"st_S.DAT", "st_DB.DAT", "KARK00.RES"}, {"FRAME.SVG", "MOMENTS.SVG"}, false},
                    // Three load cases: ten files in four places.
                    Killed{"framemodel", FRAMEMODEL_EXE, "two-storey-frame", {"MODEL.TOML"},
                           {"LC1/KARKp0.DAT", "LC1/COS.DAT", "LC1/ANSWER.TXT", "LC2/KARKp0.DAT", "LC2/COS.DAT",
                            "LC2/ANSWER.TXT", "LC3/KARKp0.DAT", "LC3/COS.DAT", "LC3/ANSWER.TXT", "MODEL.JSON"},
                           false, {"MODEL.TOML"}}),
    [](const testing::TestParamInfo<Killed>& info) { return std::string(info.param.name); });
