//===- reader_test.cpp - Free-form and fixed-column reading from files ---===//
//
// Every case writes its input to a file, opens it as a unit and reads it.
// A failure ends the run; the hook turns that into an exception here, and
// the failure is identified by comparing its message with the message that
// fail_run itself gives for the expected cause on the same file.
//
//===----------------------------------------------------------------------===//
#include "input.hpp"
#include "run_capture.hpp"
#include "textio.hpp"
#include "units_internal.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace textio;

constexpr int UNIT = 5;
constexpr const char* FILE_NAME = "reader_case.dat";

using test_support::RunEnded;
using test_support::throw_run_end;

// Writes `content` as the whole file and binds UNIT to it, with no input
// left over from an earlier case.
void load(std::string_view content) {
  std::FILE* f = std::fopen(FILE_NAME, "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
  detail::reset_inputs();
  open_unit(UNIT, FILE_NAME, Access::read);
}

// The standard error text of a run that `body` ends, or nothing if it returns.
std::optional<std::string> run_end_text(const std::function<void()>& body) {
  testing::internal::CaptureStderr();
  try {
    body();
  } catch (const RunEnded& end) {
    std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, end.status);
    return text;
  }
  testing::internal::GetCapturedStderr();
  return std::nullopt;
}

// The message that `failure` gives on UNIT bound to the case file: its two
// lines after the empty one, without a line of place.
std::string message_of(Failure failure) {
  detail::reset_inputs();
  open_unit(UNIT, FILE_NAME, Access::read);
  std::optional<std::string> text = run_end_text([&] { fail_run(failure, UNIT); });
  return text.value_or("(fail_run returned)");
}

// The message `failure` gives with the line "- place" after its two lines.
std::string message_at(Failure failure, const std::string& place) {
  return message_of(failure) + "- " + place + "\r\n";
}

// Names items "item N" and a read without items "the line of no items".
void name_for_test(const void*, int item, LineText& out) {
  if (item == NO_ITEM) out << "the line of no items";
  else out << "item " << item;
}
constexpr ItemNames TEST_NAMES = {name_for_test, nullptr};

class Reader : public testing::Test {
 protected:
  void SetUp() override { set_run_end_hook(throw_run_end); }
  void TearDown() override { set_run_end_hook(nullptr); }
  test_support::ScratchDir dir;  // tests run side by side
};

// --- free-form reads --------------------------------------------------------

// Items of a case, one letter each: i int32, h int16, f float. All start
// as UNCHANGED so that an item left alone shows.
constexpr double UNCHANGED = 77;

struct Items {
  std::array<std::int32_t, 16> ints{};
  std::array<std::int16_t, 16> shorts{};
  std::array<float, 16> reals{};
  std::vector<InItems> list;
  std::string kinds;

  explicit Items(std::string_view k) : kinds(k) {
    for (std::size_t n = 0; n < kinds.size(); ++n) {
      ints[n] = static_cast<std::int32_t>(UNCHANGED);
      shorts[n] = static_cast<std::int16_t>(UNCHANGED);
      reals[n] = static_cast<float>(UNCHANGED);
      switch (kinds[n]) {
        case 'i': list.push_back(in_items(ints[n])); break;
        case 'h': list.push_back(in_items(shorts[n])); break;
        case 'f': list.push_back(in_items(reals[n])); break;
        default: ADD_FAILURE() << "bad item kind " << kinds[n];
      }
    }
  }
  double value(std::size_t n) const {
    switch (kinds[n]) {
      case 'i': return ints[n];
      case 'h': return shorts[n];
      default: return reals[n];
    }
  }
  std::vector<double> values() const {
    std::vector<double> v;
    for (std::size_t n = 0; n < kinds.size(); ++n) v.push_back(value(n));
    return v;
  }
};

// One read per entry of `reads` (item kinds), one after the other, on the
// same file; `expected` lists the values of all reads in order.
struct FreeCase {
  const char* what;
  std::string content;
  std::vector<std::string> reads;
  std::vector<double> expected;
};

TEST_F(Reader, FreeFormValues) {
  const FreeCase cases[] = {
      {"empty value between commas", "1,,3\n", {"iii"}, {1, UNCHANGED, 3}},
      {"repeated value", "3*2.5\n", {"fff"}, {2.5, 2.5, 2.5}},
      {"extra values ignored, next read on next line", "1 2 3 4 5\n6\n", {"ii", "i"}, {1, 2, 6}},
      {"nine values over three lines", "1 2 3\n4 5 6\n7 8 9\n", {"iiiiiiiii"},
       {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"empty value across a line end", "1,\n,3\n", {"iii"}, {1, UNCHANGED, 3}},
      {"blanks between two commas", "1, ,3\n", {"iii"}, {1, UNCHANGED, 3}},
      {"comma at line end is a separator", "1,\n3\n", {"ii"}, {1, 3}},
      {"comma first is an empty value", ",5\n", {"ii"}, {UNCHANGED, 5}},
      {"comma first after blanks and empty lines", "\n  , 5\n", {"ii"}, {UNCHANGED, 5}},
      {"slash right after a value", "1/ 9\n4\n", {"iii", "i"}, {1, UNCHANGED, UNCHANGED, 4}},
      {"slash alone", " / 9\n4\n", {"ii", "i"}, {UNCHANGED, UNCHANGED, 4}},
      {"slash after the read is satisfied", "1 2 /\n3\n", {"ii", "i"}, {1, 2, 3}},
      {"r* then comma", "2*,3\n", {"iii"}, {UNCHANGED, UNCHANGED, 3}},
      {"r* then blank", "2* 3\n", {"iii"}, {UNCHANGED, UNCHANGED, 3}},
      {"r* at line end", "1 2*\n3\n", {"iiii"}, {1, UNCHANGED, UNCHANGED, 3}},
      {"empty values around r*", "1,2*,4\n", {"iiii"}, {1, UNCHANGED, UNCHANGED, 4}},
      {"repeat longer than the read", "3*7 1\n5\n", {"ii", "i"}, {7, 7, 5}},
      {"repeat count with leading zero", "02*4\n", {"ii"}, {4, 4}},
      {"repeat over items of two kinds", "3*6\n", {"ihf"}, {6, 6, 6}},
      {"empty and blank lines skipped", "\n   \n\t\n 4\t5\n", {"ii"}, {4, 5}},
      {"blanks around commas", "1 , 2 ,3  \n", {"iii"}, {1, 2, 3}},
      {"group over two lines, rest ignored", "6\n1 99\n2\n", {"ii", "i"}, {6, 1, 2}},
      {"values not taken are never converted", "1 2 3.5 x *\n", {"ii"}, {1, 2}},
      {"a read without items passes over one line", "1 2\n3\n", {"", "i"}, {3}},
      {"a read without items takes an empty line", "\n3\n", {"", "i"}, {3}},
      {"last line without line end", "1\n2 3", {"i", "ii"}, {1, 2, 3}},
      {"CR LF line ends", "7\r\n\r\n8 9\r\n10\r\n", {"i", "ii", "i"}, {7, 8, 9, 10}},
      // A CR that does not end a line is a blank.
      {"CR CR LF line ends", "7\r\r\n\r\r\n8 9\r\r\n10\r\r\n", {"i", "ii", "i"}, {7, 8, 9, 10}},
      {"CR between values", "1\r2\r\r3 4\n", {"iiii"}, {1, 2, 3, 4}},
      {"CR ends a real and an exponent", "2.5\r1e3\r-4\n", {"fff"}, {2.5, 1000, -4}},
      {"last line ends in CR without LF", "1 2\n0\r", {"ii", "f"}, {1, 2, 0}},
      {"CR alone after the last value", "5\r", {"i"}, {5}},
      {"CR between commas is an empty value", "1,\r,3\n", {"iii"}, {1, UNCHANGED, 3}},
      {"r* before a CR", "2*\r3\n", {"iii"}, {UNCHANGED, UNCHANGED, 3}},
      {"r*v before a CR", "2*6\r3\n", {"iii"}, {6, 6, 3}},
      {"CR first on a line", "\r4\n", {"i"}, {4}},
      {"signs on integers", "+5 -0 -12\n", {"iii"}, {5, 0, -12}},
      {"integer limits", "2147483647 -2147483648\n", {"ii"}, {2147483647.0, -2147483648.0}},
      {"16-bit limits", "32767 -32768 000000000000000000012\n", {"hhh"}, {32767, -32768, 12}},
      {"real forms", "5 2.1E6 1.5d-3 -.5 +7. 2e+2 1D2 3E-0\n", {"ffffffff"},
       {5, 2.1e6f, 1.5e-3f, -0.5, 7, 200, 100, 3}},
      {"real underflow is zero or subnormal", "1e-50 -1e-50 1e-40 1.4e-45\n", {"ffff"},
       {0, 0, 1e-40f, 1.4e-45f}},
      {"largest float", "3.4028235e38 -3.4028235e38\n", {"ff"}, {3.4028235e38f, -3.4028235e38f}},
      {"zero with any exponent", "0e999999999999 0.000e-99999999\n", {"ff"}, {0, 0}},
  };
  for (const FreeCase& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.content);
    std::vector<double> got;
    std::optional<std::string> failed = run_end_text([&] {
      for (const std::string& kinds : c.reads) {
        Items items(kinds);
        read_free_list(UNIT, items.list);
        for (double v : items.values()) got.push_back(v);
      }
    });
    EXPECT_FALSE(failed.has_value()) << *failed;
    EXPECT_EQ(c.expected, got);
  }
}

// The line the next byte stands on, after each read: a read ends on the line
// after its last value, whatever line ends, empty lines, slashes or long
// lines it met on the way.
TEST_F(Reader, LineNumbersFollowTheReads) {
  const std::string long_blanks(100000, ' ');
  const struct {
    const char* what;
    std::string content;
    std::vector<std::string> reads;
    std::vector<int> lines;  // line_number after each read
  } cases[] = {
      {"one value per line", "1\n2\n3\n", {"i", "i", "i"}, {2, 3, 4}},
      {"empty lines and CR LF before values", "\r\n\n 4\r\n\r\n5 6\r\n", {"i", "ii"}, {4, 6}},
      {"CR CR LF is one line end", "1\r\r\n\r\r\n2\r\r\n3\n", {"i", "i"}, {2, 4}},
      {"a lone CR is no line end", "1\r2\n3\r\n", {"ii", "i"}, {2, 3}},
      {"a read over three lines", "1 2\n3\n\n4 9\n7\n", {"iiii", "i"}, {5, 6}},
      {"slash ends the read and its line", "1 / 2\n3\n", {"ii", "i"}, {2, 3}},
      {"values not taken stay behind on their line", "1 2 3\n4\n", {"i", "i"}, {2, 3}},
      {"a read without items takes one line", "x\n5\n", {"", "i"}, {2, 3}},
      {"last line without line end", "1\n2", {"i", "i"}, {2, 2}},
      {"a line longer than the buffer", long_blanks + "8\n9\n", {"i", "i"}, {2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.content);
    EXPECT_EQ(1, line_number(UNIT));
    std::vector<int> got;
    for (const std::string& kinds : c.reads) {
      Items items(kinds);
      read_free_list(UNIT, items.list);
      got.push_back(line_number(UNIT));
    }
    EXPECT_EQ(c.lines, got);
  }
  // A title record is one line too, and binding the unit anew starts again.
  load("TITLE\n1\n");
  std::array<std::array<char, 4>, 20> title;
  read_layout(UNIT, textio::layout("20A4"), std::span<std::array<char, 4>>(title));
  EXPECT_EQ(2, line_number(UNIT));
  open_unit(UNIT, FILE_NAME, Access::read);
  EXPECT_EQ(1, line_number(UNIT));
}

TEST_F(Reader, ArraysAndRangesAreTheirElements) {
  load("1 2 3\n4.5 5.5\n");
  std::array<std::int32_t, 4> A{9, 9, 9, 9};
  std::array<float, 3> B{9, 9, 9};
  std::int32_t n = 0;
  read_free(UNIT, elements(A, 2, 3), n);
  read_free(UNIT, std::span<float>(B).first(2), elements(A, 1, 0));
  EXPECT_EQ((std::array<std::int32_t, 4>{9, 1, 2, 9}), A);
  EXPECT_EQ(3, n);
  EXPECT_EQ((std::array<float, 3>{4.5f, 5.5f, 9}), B);
}

TEST_F(Reader, NegativeZeroKeepsItsSign) {
  load("-0 -0.0e5\n");
  float a = 1, b = 1;
  read_free(UNIT, a, b);
  EXPECT_TRUE(a == 0 && std::signbit(a));
  EXPECT_TRUE(b == 0 && std::signbit(b));
}

// Reals must round as strtof does, also where one digit far out decides.
TEST_F(Reader, RealsRoundLikeStrtof) {
  std::string halfway_up = "1.000000059604644775390625" + std::string(900, '0') + "1";
  std::string long_zeros = "0." + std::string(1000, '0') + "12345e1005";
  const std::string texts[] = {
      "0.1", "123456789", "16777217", "16777219", "3.14159265358979323846",
      "1.000000059604644775390625",  // exactly half way: to even
      halfway_up, long_zeros, "0000000000000000000000000000000001.5",
      "7.0064923216240853546186479164495806564013097093825788587853414194489554134293030074e-46",
      "7.006492321624085e-46", "1.17549421e-38", "9.99999999999e-39", "1e10", "1e11", "2e-10",
      "4294967295", "16777216e10", "123456789012345678901234567890e-30",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 60));
    load(text + "\n");
    float got = -1;
    read_free(UNIT, got);
    float want = std::strtof(text.c_str(), nullptr);
    std::uint32_t got_bits, want_bits;
    std::memcpy(&got_bits, &got, 4);
    std::memcpy(&want_bits, &want, 4);
    EXPECT_EQ(want_bits, got_bits);
  }
}

struct FailCase {
  std::string content;
  const char* kinds;
  Failure failure;
  const char* place;  // the line after the two of the message
};

// Every failure of a free-form read, and the place its message names: the
// line, the column (bytes, from 1) and the text of the value with the item
// it was read for, or what the read still needed when the file ended.
TEST_F(Reader, FreeFormFailures) {
  const FailCase cases[] = {
      {"2.0\n", "i", Failure::bad_integer, R"(line 1, column 1, "2.0": item 0)"},
      {"1e5\n", "i", Failure::bad_integer, R"(line 1, column 1, "1e5": item 0)"},
      {"12a\n", "i", Failure::bad_integer, R"(line 1, column 1, "12a": item 0)"},
      {"-\n", "i", Failure::bad_integer, R"(line 1, column 1, "-": item 0)"},
      {"1 2x\n", "ii", Failure::bad_integer, R"(line 1, column 3, "2x": item 1)"},
      {"-1*5\n", "i", Failure::bad_integer, R"(line 1, column 1, "-1*5": item 0)"},
      {"7 2*1.5\n", "iif", Failure::bad_integer, R"(line 1, column 3, "2*1.5": item 1)"},
      {"2147483648\n", "i", Failure::out_of_range, R"(line 1, column 1, "2147483648": item 0)"},
      {"-2147483649\n", "i", Failure::out_of_range, R"(line 1, column 1, "-2147483649": item 0)"},
      {"99999999999999999999999\n", "i", Failure::out_of_range,
       R"(line 1, column 1, "99999999999999999999999": item 0)"},
      {"32768\n", "h", Failure::out_of_range, R"(line 1, column 1, "32768": item 0)"},
      {"-32769\n", "h", Failure::out_of_range, R"(line 1, column 1, "-32769": item 0)"},
      {"abc\n", "f", Failure::bad_real, R"(line 1, column 1, "abc": item 0)"},
      {"nan\n", "f", Failure::bad_real, R"(line 1, column 1, "nan": item 0)"},
      {"inf\n", "f", Failure::bad_real, R"(line 1, column 1, "inf": item 0)"},
      {"0x1p3\n", "f", Failure::bad_real, R"(line 1, column 1, "0x1p3": item 0)"},
      {"1e\n", "f", Failure::bad_real, R"(line 1, column 1, "1e": item 0)"},
      {"1e+\n", "f", Failure::bad_real, R"(line 1, column 1, "1e+": item 0)"},
      {".\n", "f", Failure::bad_real, R"(line 1, column 1, ".": item 0)"},
      {"1.2.3\n", "f", Failure::bad_real, R"(line 1, column 1, "1.2.3": item 0)"},
      {"--1\n", "f", Failure::bad_real, R"(line 1, column 1, "--1": item 0)"},
      {"1+5\n", "f", Failure::bad_real, R"(line 1, column 1, "1+5": item 0)"},
      {"-1*5\n", "f", Failure::bad_real, R"(line 1, column 1, "-1*5": item 0)"},
      {"2**5\n", "f", Failure::bad_real, R"(line 1, column 1, "2**5": item 0)"},
      {"1e39\n", "f", Failure::out_of_range, R"(line 1, column 1, "1e39": item 0)"},
      {"-3.5e38\n", "f", Failure::out_of_range, R"(line 1, column 1, "-3.5e38": item 0)"},
      {"3.40282357e38\n", "f", Failure::out_of_range, R"(line 1, column 1, "3.40282357e38": item 0)"},
      {"1e99999999999999999999\n", "f", Failure::out_of_range,
       R"(line 1, column 1, "1e99999999999999999999": item 0)"},
      {"0*5\n", "i", Failure::bad_repeat, R"(line 1, column 1, "0*5": item 0)"},
      {"00*\n", "f", Failure::bad_repeat, R"(line 1, column 1, "00*": item 0)"},
      {"", "i", Failure::end_of_file, "reader_case.dat is empty"},
      {"\n\n  \n", "i", Failure::end_of_file, "the file ends before item 0"},
      {"1 2\n", "iii", Failure::end_of_file, "the file ends before item 2"},
      {"1,", "ii", Failure::end_of_file, "the file ends before item 1"},
      {"", "", Failure::end_of_file, "reader_case.dat is empty"},
      // Lines and columns: line ends of every kind, blanks, tabs and a lone
      // CR before the value, a value at the end of a long line.
      {"1 2\r\n\r\n 3,, x5\r\n", "fffff", Failure::bad_real, R"(line 3, column 6, "x5": item 4)"},
      {"1\t \r4,y\n", "fff", Failure::bad_real, R"(line 1, column 7, "y": item 2)"},
      {"\n\n\n2 3.\n", "ii", Failure::bad_integer, R"(line 4, column 3, "3.": item 1)"},
      {std::string(300, ' ') + "q\n", "f", Failure::bad_real,
       R"(line 1, column 301, "q": item 0)"},
      // The text as it stands: ended by a slash or comma, control bytes
      // shown as ?, a long value shortened.
      {"12x/3\n", "i", Failure::bad_integer, R"(line 1, column 1, "12x": item 0)"},
      {"5 1\x01\x7f\xa0,2\n", "ii", Failure::bad_integer, "line 1, column 3, \"1??\xa0\": item 1"},
      {"1234567890123456789012345678901234567890123\n", "h", Failure::out_of_range,
       R"(line 1, column 1, "1234567890123456789012345678901234567890...": item 0)"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.content << "\" into " << c.kinds);
    load(c.content);
    Items items(c.kinds);
    std::optional<std::string> text =
        run_end_text([&] { read_free_list(UNIT, items.list, TEST_NAMES); });
    ASSERT_TRUE(text.has_value()) << "the read returned";
    EXPECT_EQ(message_at(c.failure, c.place), *text);
  }
}

// Without names the place is the line and column, or the line the file ends on.
TEST_F(Reader, FailuresOfAReadWithoutNames) {
  load("1 2\n3 z\n");
  std::array<float, 4> v{};
  EXPECT_EQ(message_at(Failure::bad_real, R"(line 2, column 3, "z")"),
            run_end_text([&] { read_free(UNIT, std::span<float>(v)); }));
  load("1 2\n\n");
  EXPECT_EQ(message_at(Failure::end_of_file, "the file ends at line 3"),
            run_end_text([&] { read_free(UNIT, std::span<float>(v)); }));
}

// A bad value that the buffer edge cuts is quoted whole: its first bytes
// are kept aside when the buffer is refilled.
TEST_F(Reader, ValueCutByTheBufferEdgeIsQuotedWhole) {
  const std::string value = "12.5e1x";
  for (int cut = 1; cut < static_cast<int>(value.size()); ++cut) {
    SCOPED_TRACE(cut);
    load(std::string(65536 - cut, ' ') + value + "\n");
    float f = 0;
    const std::string place = "line 1, column " + std::to_string(65537 - cut) + ", \"12.5e1x\": item 0";
    EXPECT_EQ(message_at(Failure::bad_real, place),
              run_end_text([&] { read_free(UNIT, TEST_NAMES, f); }));
  }
  // Longer than the quote: its first 40 bytes, wherever the edge falls.
  load(std::string(65530, ' ') + std::string(100000, '7') + "x\n");
  float f = 0;
  EXPECT_EQ(message_at(Failure::bad_real, "line 1, column 65531, \"" + std::string(40, '7') +
                                              "...\": item 0"),
            run_end_text([&] { read_free(UNIT, TEST_NAMES, f); }));
}

TEST_F(Reader, ReadWithoutItemsAfterTheLastLineFails) {
  load("5\n");
  Items none("");
  read_free_list(UNIT, none.list);
  std::optional<std::string> text = run_end_text([&] { read_free_list(UNIT, none.list, TEST_NAMES); });
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(message_at(Failure::end_of_file, "the file ends before the line of no items"), *text);
}

// A missing input is created empty; its first read says so, and names a
// file whose name differs only in case, the one likely meant.
TEST_F(Reader, AMissingInputCreatedEmptySaysSo) {
  const std::string head = "\r\nrun-time error F6501: READ(MODEL.DAT)\r\n- end of file encountered\r\n";
  const std::string created = "- MODEL.DAT did not exist; an empty file was created";
  std::int32_t n = 0;
  detail::reset_inputs();
  open_unit(UNIT, "MODEL.DAT", Access::read);
  EXPECT_EQ(head + created + "\r\n", run_end_text([&] { read_free(UNIT, TEST_NAMES, n); }));
  ::unlink("MODEL.DAT");
  std::fclose(std::fopen("Model.dat", "wb"));
  detail::reset_inputs();
  open_unit(UNIT, "MODEL.DAT", Access::read);
  EXPECT_EQ(head + created + "; the folder holds Model.dat (names must match in case)\r\n",
            run_end_text([&] { read_free(UNIT, TEST_NAMES, n); }));
}

TEST_F(Reader, DirectoryIsAReadFault) {
  const char* dir = "reader_case.dir";
  ::mkdir(dir, 0777);
  detail::reset_inputs();
  open_unit(UNIT, dir, Access::read);
  std::int32_t n = 0;
  std::optional<std::string> text = run_end_text([&] { read_free(UNIT, n); });
  ASSERT_TRUE(text.has_value());
  open_unit(UNIT, dir, Access::read);
  std::optional<std::string> want = run_end_text([&] { fail_run(Failure::read_fault, UNIT); });
  EXPECT_EQ(want.value_or("") + "- Is a directory\r\n", text);
  ::rmdir(dir);
}

// The programs run with traps on invalid, division by zero and overflow; the
// conversions must not raise them, and must leave the traps as they were.
TEST_F(Reader, ConversionsRaiseNoTrappedExceptions) {
  load("1e39\n");
  float x = 0;
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  std::optional<std::string> overflow = run_end_text([&] { read_free(UNIT, x); });
  // The end of a run hands over to the harness with the traps off.
  EXPECT_EQ(0, fegetexcept());
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  load("3.4028235e38 1e-50 1e-40 2.5 123456789012 0\n");
  std::array<float, 6> values{};
  read_free(UNIT, std::span<float>(values));
  int traps = fegetexcept();
  int raised = fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_TRUE(overflow.has_value());
  EXPECT_EQ(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW, traps);
  EXPECT_EQ(0, raised);
  EXPECT_EQ(1e-40f, values[2]);
}

// --- long lines and buffer edges ------------------------------------------

TEST_F(Reader, MegabyteLines) {
  std::string blanks(1 << 20, ' ');
  std::string one_then_zeros = "1" + std::string(1 << 20, '0') + "e-1048576";
  load("1" + blanks + "2 3\n" + one_then_zeros + "\n" + blanks + "x\n4\n");
  std::int32_t a = 0, b = 0, c = 0;
  float f = 0;
  read_free(UNIT, a, b);
  read_free(UNIT, f);
  std::array<std::array<char, 4>, 20> title{};
  read_layout(UNIT, layout("20A4"), std::span<std::array<char, 4>>(title));
  read_free(UNIT, c);
  EXPECT_EQ(1, a);
  EXPECT_EQ(2, b);
  EXPECT_EQ(1.0f, f);
  EXPECT_EQ(' ', title[19][3]);
  EXPECT_EQ(4, c);
}

// A record (line) may hold 16 MiB, not counting its line end; one byte more
// is a read fault wherever the reader meets it, so that endless input ends.
TEST_F(Reader, RecordsEndAt16MiB) {
  constexpr std::size_t MAX = 16u << 20;
  const std::string at_limit = std::string(MAX - 1, ' ') + "7";
  const struct {
    const char* what;
    std::string content;
    bool title;  // read by columns (the rest of the line is passed over)
    bool fails;
  } cases[] = {
      {"a value ending a line of 16 MiB", at_limit + "\r\n8\n", false, false},
      {"the same line without a line end", at_limit, false, false},
      {"a value ending a line one byte longer", " " + at_limit + "\n8\n", false, true},
      {"a title on a line of 16 MiB", "T" + std::string(MAX - 1, 'x') + "\n8\n", true, false},
      {"a title on a line one byte longer", "T" + std::string(MAX, 'x') + "\n8\n", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.content);
    std::int32_t n = 0;
    std::array<std::array<char, 4>, 20> title{};
    std::optional<std::string> text = run_end_text([&] {
      if (c.title) read_layout(UNIT, layout("20A4"), std::span<std::array<char, 4>>(title));
      else read_free(UNIT, n);
    });
    if (c.fails) {
      EXPECT_EQ(message_at(Failure::read_fault, "line 1 is longer than 16 MiB"),
                text.value_or("(no failure)"));
      continue;
    }
    EXPECT_FALSE(text.has_value()) << *text;
    if (c.title) EXPECT_EQ('T', title[0][0]);
    else EXPECT_EQ(7, n);
  }
}

TEST_F(Reader, DevZeroEndsWithAReadFault) {
  detail::reset_inputs();
  open_unit(UNIT, "/dev/zero", Access::read);
  std::int32_t n = 0;
  std::optional<std::string> text = run_end_text([&] { read_free(UNIT, n); });
  ASSERT_TRUE(text.has_value());
  open_unit(UNIT, "/dev/zero", Access::read);
  EXPECT_EQ(run_end_text([&] { fail_run(Failure::read_fault, UNIT); }).value_or("") +
                "- line 1 is longer than 16 MiB\r\n",
            text);
}

TEST_F(Reader, CrLfSplitByTheBufferEdge) {
  // The read buffer holds 64 KiB: the CR is its last byte, the LF the first
  // of the next fill.
  load("1" + std::string(65534, ' ') + "\r\n2\r\n");
  std::int32_t a = 0, b = 0;
  read_free(UNIT, a);
  read_free(UNIT, b);
  EXPECT_EQ(1, a);
  EXPECT_EQ(2, b);
}

// Values that the buffer edge cuts are read byte by byte; each cut must
// give what an uncut value gives.
TEST_F(Reader, ValuesCutByTheBufferEdge) {
  const std::string values = "-12.5e1 3*7 ,9\r\n";
  for (int cut = 1; cut <= static_cast<int>(values.size()); ++cut) {
    SCOPED_TRACE(cut);
    load(std::string(65536 - cut, ' ') + values + "4\n");
    float f = 0;
    std::array<std::int32_t, 4> n{};
    std::int32_t last = 0;
    read_free(UNIT, f, std::span<std::int32_t>(n));
    read_free(UNIT, last);
    EXPECT_EQ(-125.0f, f);
    EXPECT_EQ((std::array<std::int32_t, 4>{7, 7, 7, 9}), n);
    EXPECT_EQ(4, last);
  }
}

TEST_F(Reader, ByteCursor) {
  load("a\r\n\rb\n\nc");
  std::string seen;
  for (int ch = next_char(UNIT); ch != END_OF_FILE; ch = next_char(UNIT)) {
    seen += ch == END_OF_LINE ? std::string("|") : std::string(1, static_cast<char>(ch));
  }
  EXPECT_EQ("a|\rb||c", seen);
  EXPECT_EQ(END_OF_FILE, peek_char(UNIT));
  load("skip me\nx");
  skip_line(UNIT);
  EXPECT_EQ('x', peek_char(UNIT));
  skip_line(UNIT);
  EXPECT_EQ(END_OF_FILE, peek_char(UNIT));
}

TEST_F(Reader, ConsoleIsStandardInput) {
  const struct {
    const char* typed;
    std::int32_t i, j;
  } cases[] = {{"9,\n3 7\n", 9, 3}, {"1\r1", 1, 1}, {"6\r\r\n3\r\n", 6, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    load(c.typed);
    const int saved = ::dup(0), typed = ::open(FILE_NAME, O_RDONLY);
    ::dup2(typed, 0);
    ::close(typed);
    detail::reset_inputs();
    std::int32_t i = 0, j = 0;
    read_free(CONSOLE, i, j);
    ::dup2(saved, 0);
    ::close(saved);
    detail::reset_inputs();
    EXPECT_EQ(c.i, i);
    EXPECT_EQ(c.j, j);
  }
}

// --- A fields ------------------------------------------------------------

using Title = std::array<std::array<char, 4>, 20>;
inline constexpr auto TITLE_IN = layout("20A4");

std::string text_of(const Title& t) { return std::string(t[0].data(), 80); }

// One character value as an item list of its own.
std::span<std::array<char, 4>> one(std::array<char, 4>& v) { return {&v, 1}; }

TEST_F(Reader, TitleRecords) {
  std::string long_line;
  for (int i = 0; i < 100; ++i) long_line += static_cast<char>('0' + i % 10);
  std::string raw = "\x8F\x90\x01\t\r\xFF";  // CP866, control bytes, a lone CR
  struct {
    const char* what;
    std::string line;
    std::string want;
  } const cases[] = {
      {"short line padded", "CANTILEVER\n", "CANTILEVER"},
      {"columns past 80 not read", long_line + "\n", long_line.substr(0, 80)},
      {"empty line", "\n", ""},
      {"CR LF not stored", "ABC\r\n", "ABC"},
      {"bytes taken raw", raw + "\n", raw},
      {"last line without line end", "XYZ", "XYZ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool more = c.line.back() == '\n';
    load(more ? c.line + "6 1\n" : c.line);
    Title title;
    title.fill({'#', '#', '#', '#'});
    std::int32_t neq = 0;
    std::optional<std::string> failed = run_end_text([&] {
      read_layout(UNIT, TITLE_IN, std::span<std::array<char, 4>>(title));
      if (more) read_free(UNIT, neq);  // the next read starts on the next line
    });
    EXPECT_FALSE(failed.has_value());
    std::string want = c.want + std::string(80 - c.want.size(), ' ');
    EXPECT_EQ(want, text_of(title));
    EXPECT_EQ(more ? 6 : 0, neq);
  }
}

TEST_F(Reader, TitleAtEndOfFile) {
  const struct {
    std::string content;
    std::string place;
  } cases[] = {
      {"", "reader_case.dat is empty"},
      {"5\n", "the file ends before item 0"},
  };
  for (const auto& c : cases) {
    load(c.content);
    std::int32_t n = 0;
    if (!c.content.empty()) read_free(UNIT, n);
    Title title{};
    std::optional<std::string> text = run_end_text(
        [&] { read_layout(UNIT, TITLE_IN, TEST_NAMES, std::span<std::array<char, 4>>(title)); });
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(message_at(Failure::end_of_file, c.place), *text);
  }
}

TEST_F(Reader, FieldWidthAgainstItemSize) {
  load("abcdefgh\nQRSTUV\nWX\nYZ\nlast\n");
  std::array<char, 4> wide{}, narrow{}, skipped{}, v1{}, v2{};
  std::int32_t as_bytes = 0;
  read_layout(UNIT, layout("A6, A2"), one(wide), one(narrow));  // w > L: last L; w < L: then blanks
  read_layout(UNIT, layout("2X, A4"), one(skipped));
  read_layout(UNIT, layout("A1"), one(v1), one(v2));  // the layout starts over on a new record
  read_layout(UNIT, layout("A4"), as_bytes);
  EXPECT_EQ("cdef", std::string(wide.data(), 4));
  EXPECT_EQ("gh  ", std::string(narrow.data(), 4));
  EXPECT_EQ("STUV", std::string(skipped.data(), 4));
  EXPECT_EQ("W   ", std::string(v1.data(), 4));
  EXPECT_EQ("Y   ", std::string(v2.data(), 4));
  EXPECT_EQ(0, std::memcmp(&as_bytes, "last", 4));
}

// --- I, F and E fields -----------------------------------------------------

// The cases' layouts: a LayoutRef points into its layout, which must outlive it.
constexpr auto COUNTS = layout("1X, I3, I3");
constexpr auto FOUR_I3 = layout("1X, 4I3");
constexpr auto JH_MM = layout("5X, 'JH=', I3, 'MM=', I4");
constexpr auto TEN_E12 = layout("1X, 10E12.4");
constexpr auto THREE_F8 = layout("1X, 3F8.4");
constexpr auto I5_F7 = layout("1X, I5, F7.2");
constexpr auto ONE_I3 = layout("1X, I3");
constexpr auto TWO_F6 = layout("2F6.1");
constexpr auto TWO_PAIRS = layout("2(5X, I2, 1X, E12.5)");
constexpr auto THREE_E12 = layout("1X, 3E12.4");
constexpr auto TWO_E12 = layout("1X, 2E12.4");
constexpr auto ONE_I6 = layout("1X, I6");
constexpr auto ONE_F8 = layout("1X, F8.4");

// Records as the writer gives them, read back by the layouts that wrote
// them: fields side by side without a blank between them, literals, groups,
// reversion onto a new record, and asterisks (a value too wide for its
// field when written) that leave the item as it was.
TEST_F(Reader, NumericFieldsReadBackWhatTheWriterWrote) {
  constexpr float LARGEST = std::numeric_limits<float>::max();
  const struct {
    const char* what;
    LayoutRef layout;
    std::string content;
    const char* kinds;
    std::vector<double> expected;
  } cases[] = {
      {"counts", COUNTS, " 12  6\n", "ii", {12, 6}},
      {"three digits each, no blank between", FOUR_I3, " 100101 -5999\n", "hhhh", {100, 101, -5, 999}},
      {"a count too wide for its field", COUNTS, " ***  6\n", "ii", {UNCHANGED, 6}},
      {"literals around the fields", JH_MM, "     JH=  5MM=  21\n", "ii", {5, 21}},
      {"reals in E12.4", TEN_E12, "   .2100E+07  -.3000E-01   .0000E+00\n", "fff",
       {2.1e6f, -0.03f, 0}},
      {"angles in F8.4, a minus sign filling its field", THREE_F8, "  90.0000   .0000-90.0000\n",
       "fff", {90, 0, -90}},
      {"blanks around a value", I5_F7, "   12    1.5 \n", "if", {12, 1.5}},
      {"a field cut by the line end", ONE_I3, " 7\n", "i", {7}},
      {"exponents in D and lower case", TWO_F6, "  1.d2 2.5e1\n", "ff", {100, 25}},
      {"pairs in a group, onto a second record", TWO_PAIRS,
       "      1   .12000E+01      2  -.50000E+00\n      3   .30000E+01\n", "ififif",
       {1, 1.2f, 2, -0.5, 3, 3}},
      {"a field of asterisks among values", THREE_E12, "    .1000E+01************   .3000E+01\n",
       "fff", {1, UNCHANGED, 3}},
      {"the largest float as E12.4 writes it", TWO_E12, "    .3403E+39  -.3403E+39\n", "ff",
       {LARGEST, -LARGEST}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.content + "9\n");
    Items items(c.kinds);
    std::int32_t after = 0;
    bool matched = false;
    EXPECT_FALSE(run_end_text([&] {
      matched = read_layout_list(UNIT, c.layout, items.list, TEST_NAMES);
      read_free(UNIT, after);  // the next read starts on the line after the last record
    }));
    EXPECT_TRUE(matched);
    EXPECT_EQ(c.expected, items.values());
    EXPECT_EQ(9, after);
  }
}

// A literal is compared with its columns; the read says whether every one
// stood there, and reads its items either way. A slash wants its record.
TEST_F(Reader, LiteralsAreComparedAndSlashesWantTheirRecords) {
  constexpr auto HEADING = layout("5X, 'MATPИЦA ИHДEKCOB'");
  constexpr auto BAND = layout("5X, 'JH=', I3, 'MM=', I4");
  constexpr auto TITLE_LINE = layout("10X, 20A4, /");
  load(std::string(textio::cp866("     MATPИЦA ИHДEKCOB\n     MAXPИЦA ИHДEKCOB\n     JX=  5MM=  21\n").view()) +
       "          PORTAL\n\n          CUT\n");
  std::int32_t jh = 0, mm = 0;
  Title title{};
  EXPECT_TRUE(read_layout(UNIT, HEADING));
  EXPECT_FALSE(read_layout(UNIT, HEADING));
  EXPECT_FALSE(read_layout(UNIT, BAND, jh, mm));
  EXPECT_EQ(5, jh);
  EXPECT_EQ(21, mm);
  EXPECT_TRUE(read_layout(UNIT, TITLE_LINE, std::span<std::array<char, 4>>(title)));
  EXPECT_EQ("PORTAL", text_of(title).substr(0, 6));
  std::optional<std::string> text =
      run_end_text([&] { read_layout(UNIT, TITLE_LINE, TEST_NAMES, std::span<std::array<char, 4>>(title)); });
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(message_at(Failure::end_of_file, "the file ends before item 20"), *text);
}

TEST_F(Reader, NumericFieldFailures) {
  const struct {
    LayoutRef layout;
    std::string content;
    const char* kinds;
    Failure failure;
    const char* place;
  } cases[] = {
      {ONE_I3, "    \n", "i", Failure::bad_integer, R"(line 1, column 2, "": item 0)"},
      {ONE_I3, "\n", "i", Failure::bad_integer, R"(line 1, column 1, "": item 0)"},
      {COUNTS, "   1\n", "ii", Failure::bad_integer, R"(line 1, column 5, "": item 1)"},
      {ONE_I3, " 1x3\n", "i", Failure::bad_integer, R"(line 1, column 2, "1x3": item 0)"},
      {ONE_I3, " 1 2\n", "i", Failure::bad_integer, R"(line 1, column 2, "1": item 0)"},
      {ONE_I3, " 2.0\n", "i", Failure::bad_integer, R"(line 1, column 2, "2.0": item 0)"},
      {ONE_I3, " **5\n", "i", Failure::bad_integer, R"(line 1, column 2, "**5": item 0)"},
      {ONE_I6, "  40000\n", "h", Failure::out_of_range, R"(line 1, column 3, "40000": item 0)"},
      {ONE_F8, " 9O.0000\n", "f", Failure::bad_real, R"(line 1, column 2, "9O.0000": item 0)"},
      {TWO_E12, "    .1000E+01   .3500E+39\n", "ff", Failure::out_of_range,
       R"(line 1, column 17, ".3500E+39": item 1)"},
      {ONE_I3, "", "i", Failure::end_of_file, "reader_case.dat is empty"},
      {ONE_I3, "   1\n", "ii", Failure::end_of_file, "the file ends before item 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.content << "\" into " << c.kinds);
    load(c.content);
    Items items(c.kinds);
    std::optional<std::string> text = run_end_text([&] { read_layout_list(UNIT, c.layout, items.list, TEST_NAMES); });
    ASSERT_TRUE(text.has_value()) << "the read returned";
    EXPECT_EQ(message_at(c.failure, c.place), *text);
  }
}

}  // namespace
