//===- refusals.cpp - Models the program reads but will not analyse ------===//
//
// Each refusal is one line on standard error naming what is out of reach;
// the report keeps what was written before it.
//
//===----------------------------------------------------------------------===//
#include "framecalc.hpp"

#include "textio.hpp"

#include <array>
#include <charconv>
#include <string_view>

namespace {

// A short message assembled from texts and numbers, without the heap.
class Message {
 public:
  Message& operator<<(std::string_view text) {
    for (char c : text)
      if (size_ < static_cast<int>(buffer_.size())) buffer_[size_++] = c;
    return *this;
  }
  Message& operator<<(int value) {
    std::array<char, 16> digits;
    auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    (void)ec;
    return *this << std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
  }
  [[noreturn]] void refuse() const { textio::refuse_run(std::string_view(buffer_.data(), size_)); }

 private:
  std::array<char, 200> buffer_{};
  int size_ = 0;
};

}  // namespace

void refuse_unreadable_bar_count(int NBARS) {
  (Message() << "KARKp0.DAT: " << NBARS << " bars, more than the " << MAX_ECHO_BARS
             << " that can be read")
      .refuse();
}

void refuse_bar_count(int NBARS) {
  (Message() << "KARKp0.DAT: " << NBARS << " bars, more than the " << MAX_BARS
             << " that can be analysed")
      .refuse();
}

void refuse_unknown_count(int NEQ) {
  (Message() << "KARKp0.DAT: " << NEQ << " unknown displacements, more than the " << MAX_NEQ
             << " that can be solved")
      .refuse();
}

void refuse_index_number(int bar, int dof, int number, int NEQ) {
  (Message() << "KARKp0.DAT: bar " << bar << ", degree of freedom " << dof
             << ": displacement number " << number << " outside 0.." << NEQ)
      .refuse();
}
