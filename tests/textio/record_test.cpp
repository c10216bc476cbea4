//===- record_test.cpp - Records written against layouts -----------------===//
//
// Running out of values, reversion, nX, /, literals, the console's carriage
// control and free-form records.
//
//===----------------------------------------------------------------------===//
#include "run_capture.hpp"
#include "textio.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using namespace textio;
using test_support::read_file;
using test_support::run_in_child;
using test_support::ScratchDir;

namespace {

// The layout parser works while compiling.
constexpr auto BAR_LINE = layout("1X, I2, 2X, 9E12.4");
// A repeat count stays inside its item, so 1X, I2, 2X and 9E12.4 make four items, not twelve.
static_assert(BAR_LINE.count == 4);
static_assert(BAR_LINE.items[3].kind == ItemKind::exp_field && BAR_LINE.items[3].repeat == 9 &&
              BAR_LINE.items[3].width == 12 && BAR_LINE.items[3].digits == 4);
constexpr auto PAIRS = layout("6(5X, I2, 1X, E12.5)");
// The two ends of a group hold each other's index: the opening at 0, then 5X, I2, 1X and E12.5,
// then the closing at 5.
static_assert(PAIRS.items[0].kind == ItemKind::group_open && PAIRS.items[0].repeat == 6 &&
              PAIRS.items[0].partner == 5 && PAIRS.items[5].partner == 0);
constexpr auto HEADING = layout("5X, 'MATPИЦA ИHДEKCOB'");
// The length counts converted characters, not source bytes: in UTF-8 a Cyrillic letter such as Ц
// takes two bytes but adds one here.
static_assert(HEADING.items[1].text_len == 16);

std::vector<int> iota(int n) {
  std::vector<int> v(n);
  for (int k = 0; k < n; ++k) v[k] = k + 1;
  return v;
}

// Writes through unit 3 into a file and returns its bytes.
template <class F>
std::string file_of(F write) {
  ScratchDir dir;
  auto r = run_in_child([&] {
    open_unit(3, "OUT.RES", Access::write);
    write();
  });
  // EXPECT_EQ rather than ASSERT_EQ, which cannot be used in a function that returns a value.
  EXPECT_EQ(0, r.status) << r.err;
  return read_file("OUT.RES");
}

constexpr auto TEN_I3 = layout("1X, 10I3");
constexpr auto I3_SLASH = layout("1X, I3, /");
constexpr auto I3_SKIP = layout("1X, I3, 5X");
constexpr auto I3_LITERAL = layout("1X, I3, ' X=', I3, ' END'");
constexpr auto GROUP = layout("3(2X, I2)");
constexpr auto TITLE_ONLY = layout("20X, 'ИCXOДHЫE', //");
constexpr auto CHARS = layout("10X, 3A4");
// With ABCD, "E   " and 1234 the fields give AB, "E " and two blanks before 1234.
constexpr auto NARROW = layout("1X, 2A2, A6");

TEST(WriteLayout, ValuesRunOutAtTheNextDataDescriptor) {
  auto v = iota(25);
  // After ten values the layout starts again in a new record, 1X included; the third record ends
  // at its sixth I3, when 25 values are used up.
  EXPECT_EQ(" " + std::string("  1  2  3  4  5  6  7  8  9 10") + "\r\n" +
                "  11 12 13 14 15 16 17 18 19 20\r\n" + "  21 22 23 24 25\r\n",
            file_of([&] { write_layout(3, TEN_I3, std::span<const int>(v)); }));
  // With one value the record runs on through ' X=' and stops at the second I3, so ' END' needs a
  // second value.
  EXPECT_EQ("   1 X=\r\n", file_of([&] { write_layout(3, I3_LITERAL, 1); }));
  EXPECT_EQ("   1 X=  2 END\r\n", file_of([&] { write_layout(3, I3_LITERAL, 1, 2); }));
}

TEST(WriteLayout, NoValuesGiveTheLeadingLiteralsOnly) {
  // The skipped column of 1X leaves no blank when nothing is written after it.
  EXPECT_EQ("\r\n", file_of([&] { write_layout(3, TEN_I3, std::span<const int>()); }));
  EXPECT_EQ("\r\n", file_of([&] { write_layout(3, TEN_I3, elements(std::array<int, 3>{}, 1, 0)); }));
  EXPECT_EQ("\r\n", file_of([&] { write_layout(3, I3_LITERAL); }));
  // No field can take the 5, so it is dropped and the layout is not repeated. The literals are
  // split because C and E are hex digits and would extend the escape before them.
  EXPECT_EQ(std::string(20, ' ') + "\x88" "C" "X" "O" "\x84" "H" "\x9b" "E\r\n\r\n\r\n",
            file_of([&] { write_layout(3, TITLE_ONLY, 5); }));
}

TEST(WriteLayout, SlashSkipAndReversion) {
  // The slash ends the record with the 7, and the end of the layout then ends a second, empty one.
  EXPECT_EQ("   7\r\n\r\n", file_of([&] { write_layout(3, I3_SLASH, 7); }));
  EXPECT_EQ("   7\r\n", file_of([&] { write_layout(3, I3_SKIP, 7); }));
  auto v = iota(7);
  // Each pass of the group fills four columns, so seven values make records of three, three and
  // one.
  EXPECT_EQ("   1   2   3\r\n   4   5   6\r\n   7\r\n",
            file_of([&] { write_layout(3, GROUP, std::span<const int>(v)); }));
  // Heading, then two empty records.
  std::string h = file_of([&] { write_layout(3, TITLE_ONLY); });
  EXPECT_EQ(std::string(20, ' ') + "\x88" "C" "X" "O" "\x84" "H" "\x9b" "E" "\r\n\r\n\r\n", h);
}

TEST(WriteLayout, IntegersOfBothWidthsAndCharacterFields) {
  std::int16_t small = -12;
  std::int32_t big = 1000;
  // -12 just fills three columns; 1000 needs four, so its field is filled with asterisks.
  EXPECT_EQ(" -12***\r\n", file_of([&] { write_layout(3, layout("1X, I3, I3"), small, big); }));
  std::array<std::array<char, 4>, 3> title = {{{'A', 'B', 'C', 'D'}, {'E', ' ', ' ', ' '}, {'1', '2', '3', '4'}}};
  EXPECT_EQ(std::string(10, ' ') + "ABCDE   1234\r\n",
            file_of([&] { write_layout(3, CHARS, std::span<const std::array<char, 4>>(title)); }));
  // Narrow fields take the first bytes; a wide one pads on the left.
  EXPECT_EQ(" ABE   1234\r\n",
            file_of([&] { write_layout(3, NARROW, std::span<const std::array<char, 4>>(title)); }));
}

TEST(WriteLayout, OutputFileEmptiedOnlyAtItsFirstRecord) {
  ScratchDir dir;
  test_support::write_file("OLD.RES", "old content\r\n");
  test_support::write_file("NEW.RES", "old content that is longer\r\n");
  auto r = run_in_child([] {
    // Unit 3 is opened for writing but gets no record, so its file must keep the old bytes; unit 4
    // gets one shorter than its old content, and none of that may remain.
    open_unit(3, "OLD.RES", Access::write);
    open_unit(4, "NEW.RES", Access::write);
    write_layout(4, I3_SKIP, 5);
  });
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("old content\r\n", read_file("OLD.RES"));
  EXPECT_EQ("   5\r\n", read_file("NEW.RES"));
  EXPECT_TRUE(std::filesystem::exists("NEW.RES"));
}

TEST(Console, LineBreakGoesBeforeEachRecord) {
  ScratchDir dir;
  // Static, so that the lambda can use it without a capture.
  static constexpr auto WARNING = layout("1X, 'ПPOBEPЬ', /");
  static constexpr auto ZERO = layout("'0', 'AFTER BLANK LINE'");
  auto r = run_in_child([] {
    write_layout(CONSOLE, WARNING);
    write_layout(CONSOLE, ZERO);
  });
  EXPECT_EQ(0, r.status);
  // The three line breaks in a row are one for the empty record after the slash and two for the
  // '0' record. The break that closes the last record comes before the Stop line.
  EXPECT_EQ(std::string("\x8fPOBEP\x9c") + "\r\n" + "\r\n" + "\r\n" + "AFTER BLANK LINE\r\n" +
                "Stop - Program terminated.\r\n",
            r.out);
  EXPECT_EQ("", r.err);
}

// The first character of each record: blank, 0 (an empty line first), 1 (a
// new page: a new line), + (back to the start of the line), anything else
// (as a blank); a record with no characters is an empty line.
TEST(Console, CarriageControl) {
  ScratchDir dir;
  auto r = run_in_child([] {
    write_layout(CONSOLE, layout("1X, 'A'"));
    write_layout(CONSOLE, layout("'0B'"));
    write_layout(CONSOLE, layout("'1C'"));
    write_layout(CONSOLE, layout("'+D'"));
    // The X is used up as the control character and is not printed.
    write_layout(CONSOLE, layout("'XE'"));
    write_layout(CONSOLE, layout("1X"));
  });
  EXPECT_EQ(0, r.status);
  // Only a bare \r stands between C and D, so on a screen D overwrites C.
  EXPECT_EQ("A\r\n\r\nB\r\nC\rD\r\nE\r\n\r\nStop - Program terminated.\r\n", r.out);
}

TEST(Console, FreeFormRecords) {
  ScratchDir dir;
  static constexpr auto PROMPT = cp866("VVEDITE i and j fo [K]-?");
  auto r = run_in_child([] {
    write_free(CONSOLE, PROMPT);
    write_free(CONSOLE, 9, 3);
    // Written as a subtraction because 2147483648 does not fit in an int. The result fills all 11
    // columns shown for the first integer; later ones take 12.
    write_free(CONSOLE, -2147483647 - 1, 0);
  });
  EXPECT_EQ("VVEDITE i and j fo [K]-?\r\n          9           3\r\n-2147483648           0\r\n"
            "Stop - Program terminated.\r\n",
            r.out);
  // Seven integers pass column 79: the seventh opens a new record.
  auto s = run_in_child([] { write_free(CONSOLE, 1, 2, 3, 4, 5, 6, 7); });
  // Six integers end at column 71 and a seventh would end at 83; on its new line it is again set
  // in 11 columns.
  EXPECT_EQ(std::string("          1           2           3           4           5           6\r\n") +
                "          7\r\nStop - Program terminated.\r\n",
            s.out);
}

TEST(Cp866, KnownBytes) {
  // The letters are the ends of the code page's ranges: capitals run from 80 to 9f, while small
  // letters start at a0 and end at ef with a gap between. Latin letters and the blank keep their
  // ASCII bytes.
  constexpr auto t = cp866("АЯаяЁё№ ПPOBEPЬ");
  EXPECT_EQ(std::string("\x80\x9f\xa0\xef\xf0\xf1\xfc \x8fPOBEP\x9c"), std::string(t.view()));
}

}  // namespace
