//===- zero_pages.cpp - Doubles on zero pages of their own ---------------===//
//
// The band is written once by the assembly, then read and written by the
// factorization: fresh pages from mmap are zero already, so no pass clears
// them, and from 2 MiB on the region is aligned to huge pages and asked for
// them (transparent huge pages, where the system has them on request), so
// that a band of 36 MB costs 18 pages rather than 9000. The pages are made
// writable at once (MADV_POPULATE_WRITE), in one call: the assembly adds
// into entries it reads first, and a read maps the shared zero page, which
// the write then replaces at a second fault, and at a flush of the TLB of
// every CPU the run's other thread is on.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <cstdint>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace framecheck {

namespace {

constexpr std::size_t HUGE_PAGE = 2u << 20;

}  // namespace

ZeroedDoubles::ZeroedDoubles(std::size_t n) : n_(n) {
  if (n == 0) return;
  const std::size_t bytes = n * sizeof(double);
  const bool huge = bytes >= HUGE_PAGE;
  bytes_ = huge ? bytes + HUGE_PAGE : bytes;
  map_ = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map_ == MAP_FAILED) {
    map_ = nullptr;
    throw std::bad_alloc();
  }
  auto at = reinterpret_cast<std::uintptr_t>(map_);
  if (huge) {
    at = (at + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    ::madvise(reinterpret_cast<void*>(at), bytes, MADV_HUGEPAGE);  // a hint: without it, small pages
  }
  data_ = reinterpret_cast<double*>(at);
  ::madvise(reinterpret_cast<void*>(at), bytes, MADV_POPULATE_WRITE);  // where the kernel has it: else page by page
}

ZeroedDoubles::ZeroedDoubles(const ZeroedDoubles& other) : ZeroedDoubles(other.n_) {
  if (n_ > 0) std::memcpy(data_, other.data_, n_ * sizeof(double));
}

ZeroedDoubles& ZeroedDoubles::operator=(const ZeroedDoubles& other) {
  if (this == &other) return *this;
  return *this = ZeroedDoubles(other);
}

ZeroedDoubles::ZeroedDoubles(ZeroedDoubles&& other) noexcept
    : map_(std::exchange(other.map_, nullptr)),
      bytes_(std::exchange(other.bytes_, 0)),
      data_(std::exchange(other.data_, nullptr)),
      n_(std::exchange(other.n_, 0)) {}

ZeroedDoubles& ZeroedDoubles::operator=(ZeroedDoubles&& other) noexcept {
  std::swap(map_, other.map_);
  std::swap(bytes_, other.bytes_);
  std::swap(data_, other.data_);
  std::swap(n_, other.n_);
  return *this;
}

ZeroedDoubles::~ZeroedDoubles() {
  if (map_) ::munmap(map_, bytes_);
}

}  // namespace framecheck
