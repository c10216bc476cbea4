//===- fault_order_test.cpp - Which fault ends a run, and where ----------===//
//
// framecalc runs as a real process, built as released, on two bars: bar 1 a
// cantilever whose free end carries the unknowns 1..6, bar 2 without any
// unknown. Each row gives the bars values that fault in more than one
// operation; the run must end with the fault of the first of them in the
// order the formulas are written, at the point the analysis asks for it:
// in the assembly for bar 1, at the end forces for bar 2.
//
//===----------------------------------------------------------------------===//
#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using test_support::read_file;
using test_support::write_file;

// One bar's values as typed; the defaults are the cantilever's.
struct Bar {
  std::string E = "2.1E6", A = "10.0", G = "8.1E5", L = "100.0", Jt = "1.0", Iy = "2.0", Iz = "3.0";
};

std::string model(const Bar& b1, const Bar& b2) {
  auto line = [](const std::string& v1, const std::string& v2) { return v1 + " " + v2 + "\r\n"; };
  return "FAULT ORDER\r\n6 2\r\n" + line(b1.E, b2.E) + line(b1.A, b2.A) + line(b1.G, b2.G) +
         line(b1.L, b2.L) + "0 90 90 90 0 90 90 90 0 0 90 90 90 0 90 90 90 0\r\n" +
         line(b1.Jt + " " + b1.Iy + " " + b1.Iz, b2.Jt + " " + b2.Iy + " " + b2.Iz) +
         "1 2 3 4 5 6 0 0 0 0 0 0\r\n0 0 0 0 0 0 0 0 0 0 0 0\r\n0 0 -100 0 0 0\r\n";
}

const std::string INVALID = "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n";
const std::string DIVIDE = "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n";
const std::string OVERFLOW = "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n";

enum class Stop { assembly, end_forces_of_bar_2 };

struct Row {
  const char* what;
  Bar bar1, bar2;
  const std::string& message;
  Stop stop;
};

// The quantities of a bar come in the order E*A, E*Iy, E*Iz, G*Jt, a = EA/L,
// L^3, bz = (EIz/L^3)*12, by = (EIy/L^3)*12, t = GJt/L. A length of 1E-38
// makes a cube that underflows to 0.
const Row ROWS[] = {
    {"a = EA/L overflows before EIz/L^3 divides by 0", {.L = "1E-38"}, {}, OVERFLOW, Stop::assembly},
    {"a = EA/L overflows before EIz/L^3 is 0/0", {.L = "1E-38", .Iz = "0"}, {}, OVERFLOW,
     Stop::assembly},
    {"with A = 0, bz is 0/0 before by divides by 0", {.A = "0", .L = "1E-38", .Iz = "0"}, {}, INVALID,
     Stop::assembly},
    {"with A = 0, bz divides by 0 before by is 0/0", {.A = "0", .L = "1E-38", .Iy = "0"}, {}, DIVIDE,
     Stop::assembly},
    {"L = 0: a divides by 0 first", {.L = "0"}, {}, DIVIDE, Stop::assembly},
    {"L = 0 and A = 0: a is 0/0 before t divides by 0", {.A = "0", .L = "0"}, {}, INVALID,
     Stop::assembly},
    {"E*A overflows before bz divides by 0", {.E = "1E38", .L = "0"}, {}, OVERFLOW, Stop::assembly},
    {"E = 1E38 on the bar without unknowns", {}, {.E = "1E38"}, OVERFLOW, Stop::end_forces_of_bar_2},
    {"L = 0 on the bar without unknowns", {}, {.L = "0"}, DIVIDE, Stop::end_forces_of_bar_2},
    {"bz is 0/0 on the bar without unknowns", {}, {.A = "0", .L = "1E-38", .Iz = "0"}, INVALID,
     Stop::end_forces_of_bar_2},
};

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The last record of a file, without its CR LF.
std::string last_record(const std::string& text) {
  if (text.size() < 2 || !text.ends_with("\r\n")) return "(no whole record at the end)";
  const std::size_t start = text.rfind("\r\n", text.size() - 3);
  return text.substr(start == std::string::npos ? 0 : start + 2, text.size() - 2 - (start + 2));
}

TEST(FaultOrder, FirstFaultInWrittenOrderAtThePointItIsAskedFor) {
  for (const Row& row : ROWS) {
    SCOPED_TRACE(row.what);
    test_support::ScratchDir dir;
    write_file("KARKp0.DAT", model(row.bar1, row.bar2));
    const test_support::RunResult r = test_support::run_program(FRAMECALC_EXE, "6 6\r\n");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(row.message, r.err);

    const std::string report = read_file("KARK00.RES");
    const std::string nodes = read_file("st_DB.DAT");
    const int bars_reported = count(report, "[Kg,Kg*CM]");
    if (row.stop == Stop::assembly) {
      // Nothing after the band-size line: no query, no solution.
      EXPECT_EQ("     JH=  5MM=  21", last_record(report));
      EXPECT_EQ(std::string::npos, r.out.find("VVEDITE"));
      EXPECT_EQ(0u, nodes.size());
    } else {
      // Everything up to bar 1's end forces, and nothing of bar 2.
      EXPECT_NE(std::string::npos, r.out.find("VVEDITE i and j fo [K]-?\r\n          6           6\r\n"));
      EXPECT_EQ(50u, nodes.size());
      EXPECT_EQ(1, bars_reported);
      EXPECT_EQ("      7 ", last_record(report).substr(0, 8));
    }
  }
}

}  // namespace
