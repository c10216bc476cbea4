//===- refusal.hpp - One refusal line built from texts and numbers -------===//
//
//   (Refusal() << "KARKp0.DAT: " << NBARS << " bars, more than 30").refuse();
//
// Assembled in a fixed buffer (no heap); what does not fit is dropped. The
// text can also serve as a note after the stop line (stop_run).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "textio.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace textio {

class Refusal {
 public:
  Refusal& operator<<(std::string_view text) {
    const std::size_t n = text.size() < text_.size() - size_ ? text.size() : text_.size() - size_;
    text.copy(text_.data() + size_, n);
    size_ += n;
    return *this;
  }
  Refusal& operator<<(long long value) {
    std::array<char, 24> digits;
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return *this << std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
  }
  Refusal& operator<<(int value) { return *this << static_cast<long long>(value); }
  [[noreturn]] void refuse() const { refuse_run(text()); }
  std::string_view text() const { return std::string_view(text_.data(), size_); }

 private:
  std::array<char, 300> text_{};
  std::size_t size_ = 0;
};

}  // namespace textio
