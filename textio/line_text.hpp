//===- line_text.hpp - One line of text built without the heap -----------===//
//
//   LineText t;
//   t << "bar " << 4 << ": its length is " << LineText::real(L);
//
// A fixed buffer; what does not fit is dropped. No heap, no locale, no stdio:
// the trap handler builds its lines with it too.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "fields.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace textio {

class LineText {
 public:
  static constexpr std::size_t CAPACITY = 400;

  // A real in E form with five digits, as the reports print it: .21000E+07.
  struct Real {
    double value;
  };
  static Real real(double value) { return {value}; }

  LineText& operator<<(std::string_view text) {
    const std::size_t room = CAPACITY - size_;
    const std::size_t n = text.size() < room ? text.size() : room;
    text.copy(text_.data() + size_, n);
    size_ += n;
    return *this;
  }
  LineText& operator<<(const char* text) { return *this << std::string_view(text); }
  LineText& operator<<(char ch) { return *this << std::string_view(&ch, 1); }
  LineText& operator<<(long long value) {
    std::array<char, 24> digits;
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return *this << std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
  }
  LineText& operator<<(int value) { return *this << static_cast<long long>(value); }
  LineText& operator<<(Real r) {
    char field[13];
    for (char& c : field) c = ' ';
    write_e(field, 13, 5, r.value, DOUBLE_DIGITS);
    std::string_view text(field, sizeof field);
    text.remove_prefix(text.find_first_not_of(' '));
    return *this << text;
  }

  std::string_view view() const { return std::string_view(text_.data(), size_); }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }

 private:
  std::array<char, CAPACITY> text_{};
  std::size_t size_ = 0;
};

}  // namespace textio
