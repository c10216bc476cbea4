//===- console_code_test.cpp - The console in UTF-8 ----------------------===//
//
// With --utf8 the console's bytes go out as the UTF-8 of their CP866
// characters, exactly as the C library's own CP866 converter gives them,
// and typed UTF-8 comes in as CP866, also when a character is cut between
// two reads; without it nothing is converted.
//
//===----------------------------------------------------------------------===//
#include "code_page.hpp"
#include "console_code.hpp"
#include "textio.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace textio;

// What write_console puts through a pipe.
std::string written(const std::string& bytes) {
  int fds[2];
  EXPECT_EQ(0, ::pipe(fds));
  EXPECT_TRUE(detail::write_console(fds[1], bytes.data(), bytes.size()));
  ::close(fds[1]);
  std::string got;
  char chunk[4096];
  ssize_t n;
  while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0) got.append(chunk, static_cast<std::size_t>(n));
  ::close(fds[0]);
  return got;
}

class ConsoleCode : public testing::Test {
 protected:
  void SetUp() override { detail::reset_console_code(); }
  void TearDown() override { detail::reset_console_code(); }
};

TEST_F(ConsoleCode, EveryByteGoesOutAsTheCLibrarysUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  all += std::string(3000, '\xEF');  // more than one buffer of the converter
  EXPECT_EQ(all, written(all)) << "code page 866: nothing converted";
  set_console_code(textio::ConsoleCode::utf8);
  EXPECT_EQ(test_support::iconv_utf8_of_cp866(all), written(all));
}

// Typed bytes, in the pieces read(2) gets them, and the CP866 bytes the
// readers see; "|" parts the pieces.
TEST_F(ConsoleCode, TypedUtf8ComesInAsCp866) {
  struct Case {
    std::string typed;
    std::string seen;
  } cases[] = {
      {"6 3\r\n", "6 3\r\n"},
      {"\xD0\x96 1\n", "\x86 1\n"},                         // Ж
      {"\xD1\x91\xE2\x84\x96", "\xF1\xFC"},                 // ё №
      {"1 \xD0|\x96\n", "1 \x86\n"},                       // Ж cut between two reads
      {"\xE2|\x84|\x96 2", "\xFC 2"},                      // № in three reads
      {"\xE2\x82\xAC 1", "? 1"},                           // € has no CP866 byte
      {"\xF0\x9F\x98\x80", "?"},                           // nor has U+1F600
      {"\xFF 1", "? 1"},                                   // not UTF-8
      {"\xC0\x80", "??"},                                  // an overlong NUL
      {"\xD0" "A", "?A"},                                  // a lead byte without its rest
      {"1 \xD0", "1 ?"},                                   // the input ends inside a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    detail::reset_console_code();
    set_console_code(textio::ConsoleCode::utf8);
    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));
    // The pieces arrive apart, so that each read(2) gets one of them.
    std::thread typist([&c, fd = fds[1]] {
      for (std::size_t from = 0;;) {
        const std::size_t bar = c.typed.find('|', from);
        const std::string piece = c.typed.substr(from, bar == std::string::npos ? bar : bar - from);
        if (::write(fd, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) break;
        if (bar == std::string::npos) break;
        from = bar + 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ::close(fd);
    });
    std::string seen;
    unsigned char buf[64];
    ssize_t n;
    while ((n = detail::read_console(fds[0], buf, sizeof buf)) > 0)
      seen.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    typist.join();
    ::close(fds[0]);
    EXPECT_EQ(0, n);
    EXPECT_EQ(c.seen, seen);
  }
}

}  // namespace
