//===- fault_order_test.cpp - Which fault ends a run, and where ----------===//
//
// framecalc runs as a real process, built as released, on two bars: bar 1 a
// cantilever whose free end carries the unknowns 1..6, bar 2 without any
// unknown. Each row gives the bars values that fault in more than one
// operation; the run must end with the fault of the first of them in the
// order the formulas are written, at the point the analysis asks for it:
// in the assembly for bar 1, at the end forces for bar 2. The line after the
// message names the bar and the quantity that faulted first. Every row runs
// under each solver form the CPU offers, with the same message.
//
//===----------------------------------------------------------------------===//
#include "frame_cpu.hpp"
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
  const char* place;
};

const char* const SHORT = "E*A/L overflows (E*A .21000E+08, length .10000E-37)";
const char* const NO_CUBE = "its length .10000E-37 is so short that its cube is 0 in single precision";
const char* const E_A = "E*A overflows (E .10000E+39, A .10000E+02)";

// The quantities of a bar come in the order E*A, E*Iy, E*Iz, G*Jt, a = EA/L,
// L^3, bz = (EIz/L^3)*12, by = (EIy/L^3)*12, t = GJt/L. A length of 1E-38
// makes a cube that underflows to 0.
const Row ROWS[] = {
    {"a = EA/L overflows before EIz/L^3 divides by 0", {.L = "1E-38"}, {}, OVERFLOW, Stop::assembly,
     SHORT},
    {"a = EA/L overflows before EIz/L^3 is 0/0", {.L = "1E-38", .Iz = "0"}, {}, OVERFLOW,
     Stop::assembly, SHORT},
    {"with A = 0, bz is 0/0 before by divides by 0", {.A = "0", .L = "1E-38", .Iz = "0"}, {}, INVALID,
     Stop::assembly, NO_CUBE},
    {"with A = 0, bz divides by 0 before by is 0/0", {.A = "0", .L = "1E-38", .Iy = "0"}, {}, DIVIDE,
     Stop::assembly, NO_CUBE},
    {"L = 0: a divides by 0 first", {.L = "0"}, {}, DIVIDE, Stop::assembly, "its length is 0"},
    {"L = 0 and A = 0: a is 0/0 before t divides by 0", {.A = "0", .L = "0"}, {}, INVALID,
     Stop::assembly, "its length is 0"},
    {"E*A overflows before bz divides by 0", {.E = "1E38", .L = "0"}, {}, OVERFLOW, Stop::assembly,
     E_A},
    {"E = 1E38 on the bar without unknowns", {}, {.E = "1E38"}, OVERFLOW, Stop::end_forces_of_bar_2,
     E_A},
    {"L = 0 on the bar without unknowns", {}, {.L = "0"}, DIVIDE, Stop::end_forces_of_bar_2,
     "its length is 0"},
    {"bz is 0/0 on the bar without unknowns", {}, {.A = "0", .L = "1E-38", .Iz = "0"}, INVALID,
     Stop::end_forces_of_bar_2, NO_CUBE},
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
  for (const auto form : test_support::offered_forms()) {
    for (const Row& row : ROWS) {
      SCOPED_TRACE(row.what);
      SCOPED_TRACE(stiffness::form_name(form));
      const test_support::FrameCpu cpu(form);
      test_support::ScratchDir dir;
      write_file("KARKp0.DAT", model(row.bar1, row.bar2));
      const test_support::RunResult r = test_support::run_program(FRAMECALC_EXE, "6 6\r\n");
      EXPECT_EQ(1, r.status);
      const std::string bar = row.stop == Stop::assembly ? "1" : "2";
      EXPECT_EQ(row.message + "- bar " + bar + ": " + row.place + "\r\n", r.err);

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
}

// The line after the message names the step and the bar, and which of the
// bar's quantities overflowed first, for each kind of fault.
TEST(FaultPlace, TheLineAfterTheMessageNamesWhatFaulted) {
  auto with = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const std::string both_free = with(model({.E = "2E37", .L = "1.0", .Iy = "1E-3", .Iz = "1E-3"},
                                           {.E = "2E37", .L = "1.0", .Iy = "1E-3", .Iz = "1E-3"}),
                                     "0 0 0 0 0 0 0 0 0 0 0 0", "1 2 3 4 5 6 0 0 0 0 0 0");
  const struct {
    const char* what;
    std::string model;
    std::string place;
  } rows[] = {
      {"E*Iy", model({.E = "1E30", .Iy = "1E10"}, {}), "bar 1: E*Iy overflows (E .10000E+31, Iy .10000E+11)"},
      {"E*Iz", model({.E = "1E30", .Iz = "1E10"}, {}), "bar 1: E*Iz overflows (E .10000E+31, Iz .10000E+11)"},
      {"G*Jt", model({.G = "1E30", .Jt = "1E10"}, {}), "bar 1: G*Jt overflows (G .10000E+31, Jt .10000E+11)"},
      {"the cube of the length", model({.L = "1E13"}, {}),
       "bar 1: the cube of its length .10000E+14 overflows"},
      {"12 E Iy / L^3", model({.L = "1.0", .Iy = "1E32"}, {}),
       "bar 1: 12*E*Iy/L^3 overflows (E*Iy .21000E+39, length .10000E+01)"},
      {"G Jt / L", model({.G = "1E28", .L = "0.1", .Jt = "1E10"}, {}),
       "bar 1: G*Jt/L overflows (G*Jt .10000E+39, length .10000E+00)"},
      {"the sum of two bars' coefficients", both_free,
       "bar 2: a stiffness coefficient, or its sum with those of the bars before, overflows"},
      {"an angle turned into radians", with(model({}, {}), "0 90 90 90 0 90 90 90 0 0 90", "0 90 90 90 0 90 90 90 0 2E38 90"),
       "bar 2: angle 1 is .20000E+39 degrees, too large to be turned into radians"},
      {"the solution", with(model({.E = "1E-10"}, {}), "0 0 -100 0 0 0", "0 0 -1E38 0 0 0"),
       "the solution: a value of the factor or a displacement is beyond single precision"},
  };
  for (const auto form : test_support::offered_forms()) {
    for (const auto& row : rows) {
      SCOPED_TRACE(row.what);
      SCOPED_TRACE(stiffness::form_name(form));
      const test_support::FrameCpu cpu(form);
      test_support::ScratchDir dir;
      write_file("KARKp0.DAT", row.model);
      const test_support::RunResult r = test_support::run_program(FRAMECALC_EXE, "6 6\r\n");
      EXPECT_EQ(1, r.status);
      EXPECT_EQ(OVERFLOW + "- " + row.place + "\r\n", r.err);
    }
  }
}

}  // namespace
