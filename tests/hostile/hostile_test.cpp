//===- hostile_test.cpp - Both programs on broken and hostile input ------===//
//
// Each row runs framecalc or dircos as a real process in a scratch folder
// holding the row's files, with the row's operator input, and states how the
// run must end: exit status, the whole of standard error (a regex), the
// files that must keep their old content, and optionally bytes an output
// must hold. Every row also gets the checks that hold for any run: it ends
// within the time limit, a normal end shows the stop line and nothing on
// standard error, a failed one never shows the stop line.
//
//===----------------------------------------------------------------------===//
#include "cp866.hpp"
#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Program { framecalc, dircos };

// A file the user left in the folder: plain bytes, a directory, or a
// symbolic link to `bytes`.
struct Entry {
  enum Kind { file, directory, link };
  std::string name;
  std::string bytes;
  Kind kind = file;
};

struct Row {
  std::string what;  // also the test name
  Program program;
  std::vector<Entry> files;
  std::string typed;                   // the operator's input (framecalc)
  int status;                          // exit status
  std::string err;                     // regex for all of standard error
  std::vector<std::string> unchanged;  // entries of `files` that must stay as they were
  std::string output = {};             // an output that must hold ...
  std::string holds = {};              // ... these bytes
  bool exactly = false;                // ... and nothing else
};

// --- expected messages -------------------------------------------------------

std::string quoted(const std::string& text) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(text, special, R"(\$&)");
}

std::string failure(const std::string& code, const std::string& statement, const std::string& name,
                    const std::string& cause) {
  return quoted("\r\nrun-time error " + code + ": " + statement + "(" + name + ")\r\n- " + cause +
                "\r\n");
}

std::string end_of_file(const std::string& name) {
  return failure("F6501", "READ", name, "end of file encountered");
}
std::string read_fault(const std::string& name) { return failure("F6502", "READ", name, "cannot read file"); }
std::string bad_integer(const std::string& name) { return failure("F6503", "READ", name, "invalid integer"); }
std::string out_of_range(const std::string& name) { return failure("F6504", "READ", name, "value out of range"); }
std::string bad_real(const std::string& name) { return failure("F6505", "READ", name, "invalid real"); }
std::string bad_repeat(const std::string& name) { return failure("F6506", "READ", name, "invalid repeat count"); }
std::string open_fault(const std::string& name) { return failure("F6401", "OPEN", name, "cannot open file"); }
std::string write_fault(const std::string& name) { return failure("F6601", "WRITE", name, "cannot write file"); }
const std::string INVALID = quoted("\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n");
const std::string DIVIDE = quoted("\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n");
std::string refusal(const std::string& text) { return quoted(text + "\r\n"); }
const std::string NOTHING = "";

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

// Line (from 0) of PORTAL where each free-form group starts; group 9 is the
// record of the middle bar 2.
struct Group {
  int number;
  int line;
  bool integer;
};
const Group GROUPS[] = {{2, 1, true},  {3, 2, false},  {4, 3, false},  {5, 4, false}, {6, 5, false},
                        {7, 6, false}, {8, 10, false}, {9, 12, true}, {10, 15, false}};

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

// The report of PORTAL with QUERY, from its end-to-end case.
const std::string PORTAL_REPORT = [] {
  std::ifstream f(CASES_DIR "/framecalc/portal/expected/KARK00.RES", std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}();

std::string megabyte(char c) { return std::string(1 << 20, c); }

// --- tables ------------------------------------------------------------------

// A valid model cut after every one of its lines: each shorter file ends in
// the end-of-file failure; outputs are replaced only from their first record.
std::vector<Row> truncated_files() {
  std::vector<Row> rows;
  for (std::size_t kept = 0; kept <= PORTAL.size(); ++kept) {
    Row r{"framecalc model cut after line " + std::to_string(kept), Program::framecalc,
          framecalc_files(joined(PORTAL, kept)), QUERY, 1, end_of_file(MODEL), {MODEL, NODES}};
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
    Row r{"dircos input cut after line " + std::to_string(kept), Program::dircos,
          dircos_files(joined(TWO_BARS, kept)), "", 1, end_of_file(COS_DAT), {COS_DAT}};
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
// from the kind of item the group reads.
std::vector<Row> bad_values() {
  struct Token {
    std::string text;
    std::string why;
    std::string integer_cause;  // empty: not tried on integer groups
    std::string real_cause;     // empty: not tried on real groups
  };
  const Token tokens[] = {
      {"x1", "non-numeric text", bad_integer(MODEL), bad_real(MODEL)},
      {"0*5", "a repeat count of 0", bad_repeat(MODEL), bad_repeat(MODEL)},
      {"3.4E39", "a value beyond single precision", bad_integer(MODEL), out_of_range(MODEL)},
      {"-1E40", "a negative value beyond single precision", "", out_of_range(MODEL)},
      {"6.0", "a decimal point", bad_integer(MODEL), ""},
  };
  std::vector<Row> rows;
  for (const Group& g : GROUPS)
    for (const Token& t : tokens) {
      const std::string& cause = g.integer ? t.integer_cause : t.real_cause;
      if (cause.empty()) continue;
      rows.push_back({t.why + " in group " + std::to_string(g.number), Program::framecalc,
                      framecalc_files(portal_with(g.line, t.text)), QUERY, 1, cause, {MODEL, NODES}});
    }
  // The range of each kind of integer item.
  const struct {
    std::string why;
    int line;
    std::string value;
    std::string err;
  } ranges[] = {
      {"index number 32768", 12, "32768", out_of_range(MODEL)},
      {"index number -32769", 12, "-32769", out_of_range(MODEL)},
      {"NEQ 2147483648", 1, "2147483648", out_of_range(MODEL)},
      {"NEQ -2147483649", 1, "-2147483649", out_of_range(MODEL)},
  };
  for (const auto& r : ranges)
    rows.push_back({r.why, Program::framecalc, framecalc_files(portal_with(r.line, r.value)), QUERY,
                    1, r.err, {MODEL, NODES}});
  // dircos: the bar count, then the coordinates of bar 2.
  auto cos_with = [](int line, const std::string& value) {
    std::vector<std::string> lines = TWO_BARS;
    std::string& l = lines[static_cast<std::size_t>(line)];
    const std::size_t blank = l.find(' ');
    l = value + (blank == std::string::npos ? "" : l.substr(blank));
    return joined(lines);
  };
  const struct {
    std::string why;
    int line;
    std::string value;
    std::string err;
    bool report_kept;
  } cos_rows[] = {
      {"non-numeric bar count", 0, "two", bad_integer(COS_DAT), true},
      {"bar count 2.0", 0, "2.0", bad_integer(COS_DAT), true},
      {"bar count 0*2", 0, "0*2", bad_repeat(COS_DAT), true},
      {"bar count 2147483648", 0, "2147483648", out_of_range(COS_DAT), true},
      {"non-numeric coordinate", 2, "O", bad_real(COS_DAT), false},
      {"coordinate 1E39", 2, "1E39", out_of_range(COS_DAT), false},
      {"coordinate repeat 0", 2, "0*0", bad_repeat(COS_DAT), false},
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
      {"NBARS 0", Program::framecalc,
       framecalc_files("NO BARS\r\n6 0\r\n\r\n\r\n\r\n\r\n\r\n\r\n1 2 3 4 5 6\r\n"), "1 1\r\n", 0,
       NOTHING, {MODEL}, REPORT, "     JH=  1MM=  11\r\n"},
      {"NBARS -1", Program::framecalc,
       framecalc_files("NO BARS\r\n6 -1\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n1 2 3 4 5 6\r\n"), "6 6\r\n",
       0, NOTHING, {MODEL}, SIDE, "  -1\r\n"},
      {"NEQ 0", Program::framecalc, framecalc_files(portal_with(1, "0")), QUERY, 1,
       refusal("KARKp0.DAT: bar 1, degree of freedom 7: displacement number 1 outside 0..0"),
       {MODEL, NODES}},
      {"NEQ -5", Program::framecalc, framecalc_files(portal_with(1, "-5")), QUERY, 1,
       refusal("KARKp0.DAT: bar 1, degree of freedom 7: displacement number 1 outside 0..-5"),
       {MODEL, NODES}},
      {"NEQ -5 with every bar restrained", Program::framecalc,
       framecalc_files("RESTRAINED\r\n-5 2\r\n2*2.1E6\r\n2*10\r\n2*8.1E5\r\n2*100\r\n18*90\r\n"
                       "6*1\r\n12*0\r\n12*0\r\n\r\n"),
       "1 1\r\n", 0, NOTHING, {MODEL}, REPORT, "     JH=  1MM= -11\r\n"},
      {"index number -1 in the middle bar", Program::framecalc,
       framecalc_files(portal_with(12, "-1")), QUERY, 1,
       refusal("KARKp0.DAT: bar 2, degree of freedom 1: displacement number -1 outside 0..18"),
       {MODEL, NODES}},
      {"index number NEQ+1 in the middle bar", Program::framecalc,
       framecalc_files(portal_line(12, "1 2 3 4 5 6 7 8 9 10 11 19")), QUERY, 1,
       refusal("KARKp0.DAT: bar 2, degree of freedom 12: displacement number 19 outside 0..18"),
       {MODEL, NODES}},
      {"a zero-length bar", Program::framecalc, framecalc_files(portal_line(5, "300 0 300 200")),
       QUERY, 1, DIVIDE, {MODEL, NODES}},
      {"dircos P2 on P1", Program::dircos,
       dircos_files(joined({"2", "0 2 0 0 0 1 0 0 0", "1 1 0 2 2 1 3 3 1"})), "", 1, INVALID,
       {COS_DAT}, COS_RES, " 2     .1000E+01   .1000E+01   .0000E+00"},
      {"dircos P3 on P1", Program::dircos,
       dircos_files(joined({"2", "0 2 0 0 0 1 0 0 0", "1 1 1 2 2 2 3 4 3"})), "", 1, INVALID,
       {COS_DAT}},
      {"dircos bar count 0", Program::dircos, dircos_files("0\r\n"), "", 0, NOTHING, {COS_DAT},
       COS_RES, "\r\n", true},
      {"dircos bar count -1", Program::dircos, dircos_files("-1\r\n"), "", 0, NOTHING, {COS_DAT}},
  };
  return rows;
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
  // One bar numbered 1..6 and from 1+JH on: that half-band width in 5994 unknowns.
  auto one_wide_bar = [](int JH) {
    std::string text = "WIDE\r\n5994 1\r\n2.1E6\r\n10\r\n8.1E5\r\n100\r\n0 90 90 90 0 90 90 90 0\r\n"
                       "1 2 3\r\n1 2 3 4 5 6";
    for (int n = JH - 4; n <= JH + 1; ++n) text += ' ' + std::to_string(n);
    return text + "\r\n5994*0\r\n";
  };
  constexpr auto BAR_COUNT = textio::cp866("     ЧИCЛO CTEPЖHEЙ ПPEBЫШAET 30\r\n"
                                          "                                        BEKTOP HAГPУЗKИ\r\n");
  const std::string bars_999 = joined(std::vector<std::string>(999, TWO_BARS[1]));
  std::string last_lengths = "\r\n ";
  for (int k = 0; k < 9; ++k) last_lengths += "  .200000E+01";
  return {
      {"NBARS 31 is analysed", Program::framecalc, framecalc_files(cantilevers(31)), "1 1\r\n", 0,
       NOTHING, {MODEL}, REPORT, std::string(BAR_COUNT.view())},
      {"NBARS 999 with NEQ 5994", Program::framecalc, framecalc_files(separate_cantilevers(999)),
       "1 1\r\n", 0, NOTHING, {MODEL}, REPORT, " 997998999*********  0  0  0  0  0  0\r\n"},
      {"NBARS 1000", Program::framecalc, framecalc_files(cantilevers(1000)), "1 1\r\n", 1,
       refusal("KARKp0.DAT: 1000 bars, more than the 999 that can be analysed"), {MODEL, NODES}, SIDE,
       " ***\r\n", true},
      {"NEQ 5995", Program::framecalc, framecalc_files(portal_line(1, "5995 4")), QUERY, 1,
       refusal("KARKp0.DAT: 5995 unknown displacements, more than the 5994 that can be solved"),
       {MODEL, NODES}},
      // 4193639 entries: assembled; the operator's end of input then ends the run.
      {"MM 4193639 is assembled", Program::framecalc, framecalc_files(one_wide_bar(745)), "", 1,
       end_of_file("CON"), {MODEL, NODES}, REPORT, "     JH=745MM=****\r\n"},
      {"MM 4198887", Program::framecalc, framecalc_files(one_wide_bar(746)), "1 1\r\n", 1,
       refusal("KARKp0.DAT: half-band width 746 needs 4198887 band entries, more than the 4194304 "
               "that can be stored"),
       {MODEL, NODES}},
      {"dircos bar count 999", Program::dircos, dircos_files("999\r\n" + bars_999), "", 0, NOTHING,
       {COS_DAT}, COS_RES, last_lengths + "\r\n"},
      {"dircos bar count 1000", Program::dircos, dircos_files("1000\r\n" + bars_999), "", 1,
       refusal("dircos: COS.DAT gives 1000 bars; at most 999 can be treated"), {COS_DAT, COS_RES}},
  };
}

// The operator's answer to the query.
std::vector<Row> operator_input() {
  return {
      {"operator 0 0", Program::framecalc, framecalc_files(joined(PORTAL)), "0 0\r\n", 0, NOTHING,
       {MODEL}, REPORT, " I=  0 J=  0 [K]=************\r\n"},
      {"operator 1000 1", Program::framecalc, framecalc_files(joined(PORTAL)), "1000 1\r\n", 0,
       NOTHING, {MODEL}, REPORT, " I=  1 J=*** [K]=************\r\n"},
      {"operator text", Program::framecalc, framecalc_files(joined(PORTAL)), "one two\r\n", 1,
       bad_integer("CON"), {MODEL, NODES}},
      {"operator end of input", Program::framecalc, framecalc_files(joined(PORTAL)), "", 1,
       end_of_file("CON"), {MODEL, NODES}},
      {"operator one number then end of input", Program::framecalc,
       framecalc_files(joined(PORTAL)), "3\r\n", 1, end_of_file("CON"), {MODEL, NODES}},
  };
}

// Odd bytes, huge lines, and files that are not what the programs expect.
std::vector<Row> hostile_files() {
  const std::string title = std::string("\x80\xA0\xEF\xFF\t\x01\x1B\x7F\rX\0Y", 12);
  const std::string long_title = "PORTAL" + megabyte('x');
  return {
      {"title with CP866 bytes and control characters", Program::framecalc,
       framecalc_files(portal_line(0, title)), QUERY, 0, NOTHING, {MODEL}, REPORT,
       "          " + title + std::string(80 - title.size(), ' ') + "\r\n\r\n"},
      {"title line of one megabyte", Program::framecalc, framecalc_files(portal_line(0, long_title)),
       QUERY, 0, NOTHING, {MODEL}, REPORT, "          " + long_title.substr(0, 80) + "\r\n\r\n"},
      {"a megabyte of blanks before NEQ", Program::framecalc,
       framecalc_files(portal_line(1, megabyte(' ') + "18 4")), QUERY, 0, NOTHING, {MODEL}},
      {"a megabyte of leading zeros in NEQ", Program::framecalc,
       framecalc_files(portal_line(1, megabyte('0') + "18 4")), QUERY, 0, NOTHING, {MODEL}, SIDE,
       "   4\r\n"},
      {"a modulus of a megabyte of digits", Program::framecalc,
       framecalc_files(portal_with(2, "21" + megabyte('0') + "E-1048571")), QUERY, 0, NOTHING,
       {MODEL}, REPORT, "   .2100E+07   .2100E+07"},
      {"a modulus with a megabyte of digits beyond single precision", Program::framecalc,
       framecalc_files(portal_with(2, "21" + megabyte('0'))), QUERY, 1, out_of_range(MODEL),
       {MODEL, NODES}},
      {"dircos line of one megabyte after the count", Program::dircos,
       dircos_files(joined({"2 " + megabyte('#'), TWO_BARS[1], TWO_BARS[2]})), "", 0, NOTHING,
       {COS_DAT}},
      {"model that is a directory", Program::framecalc,
       {{REPORT, " old report\r\n"}, {MODEL, "", Entry::directory}}, QUERY, 1, read_fault(MODEL),
       {REPORT, MODEL}},
      {"COS.DAT that is a directory", Program::dircos,
       {{COS_RES, " old report\r\n"}, {COS_DAT, "", Entry::directory}}, "", 1, read_fault(COS_DAT),
       {COS_RES, COS_DAT}},
      {"report that is a directory", Program::framecalc,
       {{SIDE, " old side file\r\n"}, {MODEL, joined(PORTAL)}, {REPORT, "", Entry::directory}}, QUERY,
       1, write_fault(REPORT), {SIDE, MODEL, REPORT}},
      {"side file that is a directory", Program::framecalc,
       {{MODEL, joined(PORTAL)}, {SIDE, "", Entry::directory}}, QUERY, 1, write_fault(SIDE),
       {MODEL, SIDE}, REPORT, "          PORTAL"},
      {"node file on a full device", Program::framecalc,
       {{MODEL, joined(PORTAL)}, {NODES, "/dev/full", Entry::link}}, QUERY, 1, write_fault(NODES),
       {MODEL}, REPORT, PORTAL_REPORT, true},
      {"report that cannot be created", Program::framecalc,
       {{MODEL, joined(PORTAL)}, {NODES, "\x01\x00old"}, {REPORT, "no/such/folder/KARK00.RES", Entry::link}},
       QUERY, 1, open_fault(REPORT), {MODEL, NODES}},
      {"COS.RES that is a directory", Program::dircos,
       {{COS_DAT, joined(TWO_BARS)}, {COS_RES, "", Entry::directory}}, "", 1, write_fault(COS_RES),
       {COS_DAT, COS_RES}},
      {"COS.RES on a full device", Program::dircos,
       {{COS_DAT, joined(TWO_BARS)}, {COS_RES, "/dev/full", Entry::link}}, "", 1,
       write_fault(COS_RES), {COS_DAT}},
      {"COS.RES of 500 bars on a full device", Program::dircos,
       {{COS_DAT, "500\r\n" + joined(std::vector<std::string>(500, TWO_BARS[1]))},
        {COS_RES, "/dev/full", Entry::link}},
       "", 1, write_fault(COS_RES), {COS_DAT}},
      {"COS.RES that cannot be created", Program::dircos,
       {{COS_DAT, joined(TWO_BARS)}, {COS_RES, "no/such/folder/COS.RES", Entry::link}}, "", 1,
       open_fault(COS_RES), {COS_DAT}},
  };
}

// --- running a row -----------------------------------------------------------

using test_support::read_file;
using test_support::write_file;

// What an entry is after the run, for comparison with what it was.
std::string state_of(const fs::path& p) {
  std::error_code ec;
  const fs::file_status s = fs::symlink_status(p, ec);
  if (ec || s.type() == fs::file_type::not_found) return "missing";
  if (s.type() == fs::file_type::symlink) return "link to " + fs::read_symlink(p).string();
  if (s.type() == fs::file_type::directory) return fs::is_empty(p) ? "empty directory" : "directory";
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

// Test names carry the row's own words rather than its bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

class Hostile : public testing::TestWithParam<Row> {};

TEST_P(Hostile, EndsAsStated) {
  const Row& row = GetParam();
  char tmpl[] = "/tmp/frame-hostile-XXXXXX";
  const fs::path root = mkdtemp(tmpl);
  const fs::path dir = root / "run";
  fs::create_directory(dir);
  for (const Entry& e : row.files) {
    if (e.kind == Entry::directory) fs::create_directory(dir / e.name);
    else if (e.kind == Entry::link) fs::create_symlink(e.bytes, dir / e.name);
    else write_file(dir / e.name, e.bytes);
  }
  std::vector<std::string> before;
  for (const std::string& name : row.unchanged) before.push_back(state_of(dir / name));

  const char* exe = row.program == Program::framecalc ? FRAMECALC_EXE : DIRCOS_EXE;
  const test_support::RunResult o = test_support::run_program(exe, row.typed, {}, dir);

  ASSERT_FALSE(o.hung) << "no end within 30 s";
  EXPECT_EQ(row.status, o.status) << "stderr: " << shown(o.err);
  EXPECT_TRUE(std::regex_match(o.err, std::regex(row.err))) << "stderr: " << shown(o.err);
  const std::string stop = "Stop - Program terminated.\r\n";
  const bool stopped = o.out.size() >= stop.size() && o.out.ends_with(stop);
  EXPECT_EQ(o.status == 0, stopped) << "stdout: " << shown(o.out);
  for (std::size_t k = 0; k < row.unchanged.size(); ++k)
    EXPECT_EQ(before[k], state_of(dir / row.unchanged[k])) << row.unchanged[k] << " was changed";
  if (!row.output.empty()) {
    const std::string now = read_file(dir / row.output);
    if (row.exactly)
      EXPECT_EQ(shown(row.holds), shown(now)) << row.output;
    else
      EXPECT_NE(std::string::npos, now.find(row.holds))
          << row.output << " lacks \"" << shown(row.holds) << "\"; it holds: " << shown(now);
  }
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

}  // namespace
