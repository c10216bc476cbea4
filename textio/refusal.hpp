//===- refusal.hpp - One refusal line built from texts and numbers -------===//
//
//   (Refusal() << "KARKp0.DAT: " << NBARS << " bars, more than 30").refuse();
//
// Assembled in a fixed buffer (no heap); what does not fit is dropped.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "line_text.hpp"
#include "textio.hpp"

#include <string_view>

namespace textio {

class Refusal {
 public:
  template <class T>
  Refusal& operator<<(const T& value) {
    text_ << value;
    return *this;
  }
  [[noreturn]] void refuse() const { refuse_run(text_.view()); }

 private:
  LineText text_;
};

}  // namespace textio
