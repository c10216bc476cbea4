//===- fuzz_read_free.cpp - Free-form reads of any file ------------------===//
//
// The first byte of the input picks a cycle of eight reads, each of up to
// seven items of 32-bit integers, 16-bit integers, floats or a mixture; the
// rest is the file. The reads go on until the file fails one of them, which
// every file does in the end, since each read takes at least one line.
//
//===----------------------------------------------------------------------===//
#include "harness.hpp"
#include "textio.hpp"

#include <array>
#include <cstdlib>
#include <span>

namespace {

constexpr int CAPACITY = 7;

// Item arrays with a guard element on either side.
template <class T>
struct Guarded {
  std::array<T, CAPACITY + 2> v;
  std::span<T> items(int n) { return std::span<T>(v).subspan(1, static_cast<std::size_t>(n)); }
};

Guarded<std::int32_t> I32;
Guarded<std::int16_t> I16;
Guarded<float> F32;
std::array<unsigned char, 8> recipe;
int reads_done;

void fill_guards() {
  I32.v.fill(0x5A5A5A5A);
  I16.v.fill(0x5A5A);
  F32.v.fill(1.5f);
}

bool guards_kept() {
  return I32.v.front() == 0x5A5A5A5A && I32.v.back() == 0x5A5A5A5A && I16.v.front() == 0x5A5A &&
         I16.v.back() == 0x5A5A && F32.v.front() == 1.5f && F32.v.back() == 1.5f;
}

void one_read(unsigned char r) {
  const int n = r & 7;  // 7 counts as no item at all
  const int count = n == 7 ? 0 : n;
  switch ((r >> 3) & 3) {
    case 0: textio::read_free(5, I32.items(count)); break;
    case 1: textio::read_free(5, I16.items(count)); break;
    case 2: textio::read_free(5, F32.items(count)); break;
    default:
      textio::read_free(5, I32.items(r & 1), F32.items((r >> 5) & 7), I16.items((r >> 1) & 3),
                        I32.v[1]);
  }
}

void reads() {
  textio::open_unit(5, "IN.DAT", textio::Access::read);
  for (int k = 0;; ++k) {
    one_read(recipe[k % 8]);
    ++reads_done;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::set_up();
  if (size == 0) return 0;
  unsigned char r = data[0];
  for (unsigned char& step : recipe) {
    step = r;
    r = static_cast<unsigned char>(r * 73 + 41);
  }
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzz::put_file("IN.DAT", file);
  fill_guards();
  reads_done = 0;
  const fuzz::RunEnd end = fuzz::run(reads);
  // Every file fails a read in the end; never any other way.
  if (end.status != 1) fuzz::finding("the reads did not end in a failure", end);
  fuzz::check_end(end, {"IN.DAT"}, "");
  if (!guards_kept()) fuzz::finding("a read stored beyond its items", end);
  if (fuzz::get_file("IN.DAT") != file) fuzz::finding("the input file was changed", end);
  return 0;
}
