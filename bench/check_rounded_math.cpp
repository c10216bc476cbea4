//===- check_rounded_math.cpp - rounded_cos and rounded_cube on every float ===//
//
// Runs both functions on all 2^32 bit patterns, on every core, and compares
// each result bit for bit with the correctly rounded value from a wider
// reference; also checks that no finite argument raises the invalid,
// divide-by-zero or overflow exception (overflow is expected, and only
// allowed, where the cube is infinite). Prints the counts and the time taken;
// exit status 1 if any count that must be 0 is not.
//
//   check_rounded_math [threads]        (default: every core)
//
// The cube's reference is exact: x*x*x has at most 72 significant bits and
// __float128 has 113, so the product is exact and its conversion to float
// is the one correct rounding.
//
// The cosine's reference is filtered. The C library's double cos is within
// 1 unit in its last place (its documented bound on x86-64), so where the
// double result lies more than 2^12 units from any midpoint between two
// floats, it rounds to float as cos x does. The remaining one in 2^16 or so
// get libquadmath's cosq (113 bits, within 1 unit in its last place) and the
// distance of that value from the midpoint is recorded: its smallest, far
// above 2^-112, shows that the quad reference decided every one of them.
// The filter itself is checked against cosq on every 4096th argument.
//
//===----------------------------------------------------------------------===//
#include "rounded_math.hpp"

#include <quadmath.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cfenv>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

using namespace stiffness;

namespace {

constexpr int CHUNK_BITS = 16;
constexpr std::uint64_t CHUNK = std::uint64_t{1} << CHUNK_BITS;
constexpr std::uint64_t CHUNKS = (std::uint64_t{1} << 32) / CHUNK;
constexpr int TRAPPING = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

bool is_finite(float x) { return (std::bit_cast<std::uint32_t>(x) & 0x7fffffff) < 0x7f800000; }
bool same(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

// Relative distance of q from the midpoint between the two floats around it.
double midpoint_distance(__float128 q) {
  const float F = static_cast<float>(q);
  if (static_cast<__float128>(F) == q) return 1.0;
  const float G = std::nextafter(F, q > F ? INFINITY : -INFINITY);
  const __float128 mid = (static_cast<__float128>(F) + G) / 2;
  return static_cast<double>(fabsq((q - mid) / q));
}

bool far_from_midpoint(double y) {
  const std::uint64_t rest = std::bit_cast<std::uint64_t>(std::fabs(y)) & ((std::uint64_t{1} << 29) - 1);
  const std::uint64_t mid = std::uint64_t{1} << 28;
  return (rest > mid ? rest - mid : mid - rest) > 4096;
}

struct Tally {
  std::uint64_t cos_mismatch = 0, cos_trap = 0, cube_mismatch = 0, cube_trap = 0;
  std::uint64_t quad_used = 0, filter_checked = 0, filter_wrong = 0;
  double closest = 1.0;  // relative distance of a cosine from a midpoint
  std::uint32_t closest_at = 0;
  double nearest = 1.0;  // |x - k pi/2| for |x| >= pi/4, k any integer
  std::uint32_t nearest_at = 0;
  double seconds_cos = 0, seconds_cube = 0;  // inside the two functions

  void add(const Tally& o) {
    cos_mismatch += o.cos_mismatch; cos_trap += o.cos_trap;
    cube_mismatch += o.cube_mismatch; cube_trap += o.cube_trap;
    quad_used += o.quad_used; filter_checked += o.filter_checked; filter_wrong += o.filter_wrong;
    if (o.closest < closest) closest = o.closest, closest_at = o.closest_at;
    if (o.nearest < nearest) nearest = o.nearest, nearest_at = o.nearest_at;
    seconds_cos += o.seconds_cos; seconds_cube += o.seconds_cube;
  }
};

std::mutex report_lock;
void report(const char* what, std::uint32_t bits, float got, float want) {
  std::lock_guard<std::mutex> hold(report_lock);
  static int shown = 0;
  if (shown++ < 20)
    std::printf("%s(0x%08" PRIx32 " = %.9g): got 0x%08" PRIx32 ", want 0x%08" PRIx32 "\n", what, bits,
                std::bit_cast<float>(bits), std::bit_cast<std::uint32_t>(got),
                std::bit_cast<std::uint32_t>(want));
}

float reference_cos(float x, Tally& t, std::uint32_t bits) {
  if (!is_finite(x)) return NAN;
  const double d = std::cos(static_cast<double>(x));
  const bool check_filter = (bits & 0xfff) == 0;
  if (far_from_midpoint(d) && !check_filter) return static_cast<float>(d);
  const __float128 q = cosq(static_cast<__float128>(x));
  const float want = static_cast<float>(q);
  if (far_from_midpoint(d)) {
    ++t.filter_checked;
    if (!same(want, static_cast<float>(d))) ++t.filter_wrong;
    return want;
  }
  ++t.quad_used;
  const double dist = midpoint_distance(q);
  if (dist < t.closest) t.closest = dist, t.closest_at = bits;
  return want;
}

float reference_cube(float x) {
  if (!is_finite(x)) return x * x * x;
  const __float128 v = static_cast<__float128>(x) * x * x;
  return static_cast<float>(v);
}

// The finite arguments of a chunk whose call raised a trapping exception
// not allowed for it.
template <class F, class Allowed>
std::uint64_t count_traps(std::uint64_t first, F f, Allowed allowed) {
  std::uint64_t n = 0;
  for (std::uint64_t i = first; i < first + CHUNK; ++i) {
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(i));
    if (!is_finite(x)) continue;
    std::feclearexcept(FE_ALL_EXCEPT);
    const float y = f(x);
    const int raised = std::fetestexcept(TRAPPING);
    if (raised != 0 && !allowed(y, raised)) ++n;
  }
  return n;
}

void check_chunk(std::uint64_t chunk, Tally& t, std::vector<float>& got) {
  using clock = std::chrono::steady_clock;
  const std::uint64_t first = chunk * CHUNK;
  auto arg = [first](std::uint64_t k) { return std::bit_cast<float>(static_cast<std::uint32_t>(first + k)); };
  const bool has_nonfinite = ((first >> 23) & 0xff) == 0xff;

  std::feclearexcept(FE_ALL_EXCEPT);
  auto start = clock::now();
  for (std::uint64_t k = 0; k < CHUNK; ++k) got[k] = rounded_cos(arg(k));
  t.seconds_cos += std::chrono::duration<double>(clock::now() - start).count();
  if (std::fetestexcept(TRAPPING) != 0 && !has_nonfinite)
    t.cos_trap += count_traps(first, rounded_cos, [](float, int) { return false; });
  for (std::uint64_t k = 0; k < CHUNK; ++k) {
    const std::uint32_t bits = static_cast<std::uint32_t>(first + k);
    const float want = reference_cos(arg(k), t, bits);
    if (!same(got[k], want)) ++t.cos_mismatch, report("rounded_cos", bits, got[k], want);
    // min(|cos x|, |sin x|) is |x - k pi/2| to 2^-58 relatively here.
    const double ax = std::fabs(static_cast<double>(arg(k)));
    if (ax >= 0.785398185253143310546875 && ax < INFINITY) {
      const double near = std::fmin(std::fabs(std::cos(ax)), std::fabs(std::sin(ax)));
      if (near < t.nearest) t.nearest = near, t.nearest_at = bits & 0x7fffffff;
    }
  }

  std::feclearexcept(FE_ALL_EXCEPT);
  start = clock::now();
  for (std::uint64_t k = 0; k < CHUNK; ++k) got[k] = rounded_cube(arg(k));
  t.seconds_cube += std::chrono::duration<double>(clock::now() - start).count();
  if (std::fetestexcept(TRAPPING) != 0)
    t.cube_trap += count_traps(first, rounded_cube,
                               [](float y, int raised) { return raised == FE_OVERFLOW && std::isinf(y); });
  for (std::uint64_t k = 0; k < CHUNK; ++k) {
    const float want = reference_cube(arg(k));
    if (!same(got[k], want))
      ++t.cube_mismatch, report("rounded_cube", static_cast<std::uint32_t>(first + k), got[k], want);
  }
}

}  // namespace

int main(int argc, char** argv) {
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  if (argc > 1) threads = static_cast<unsigned>(std::max(1, std::atoi(argv[1])));

  const auto start = std::chrono::steady_clock::now();
  std::atomic<std::uint64_t> next{0};
  std::vector<Tally> tallies(threads);
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < threads; ++w)
    pool.emplace_back([&, w] {
      std::vector<float> got(CHUNK);
      for (std::uint64_t c; (c = next.fetch_add(1)) < CHUNKS;) check_chunk(c, tallies[w], got);
    });
  for (std::thread& th : pool) th.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  Tally all;
  for (const Tally& t : tallies) all.add(t);
  const double calls = 4294967296.0;
  std::printf("rounded_cos:  all 2^32 arguments, %" PRIu64 " mismatches, %" PRIu64
              " finite arguments raising invalid, divide-by-zero or overflow\n",
              all.cos_mismatch, all.cos_trap);
  std::printf("  reference: cosq on %" PRIu64 " near a midpoint; filter checked on %" PRIu64
              ", %" PRIu64 " disagreements\n",
              all.quad_used, all.filter_checked, all.filter_wrong);
  std::printf("  closest to a midpoint: 2^%.1f relatively, cos(0x%08" PRIx32 ")\n", std::log2(all.closest),
              all.closest_at);
  std::printf("  nearest to a multiple of pi/2 (|x| >= pi/4): 2^%.2f, x = 0x%08" PRIx32
              ", so |x 2/pi - k| >= 2^%.2f\n",
              std::log2(all.nearest), all.nearest_at, std::log2(all.nearest * 2 / 3.141592653589793));
  std::printf("rounded_cube: all 2^32 arguments, %" PRIu64 " mismatches, %" PRIu64
              " finite arguments raising invalid, divide-by-zero or an overflow with a finite result\n",
              all.cube_mismatch, all.cube_trap);
  std::printf("time: %.1f s on %u threads; inside the functions %.1f ns (cos) and %.1f ns (cube) per call\n",
              seconds, threads, all.seconds_cos / calls * 1e9, all.seconds_cube / calls * 1e9);
  const bool bad = all.cos_mismatch || all.cos_trap || all.cube_mismatch || all.cube_trap || all.filter_wrong;
  return bad ? 1 : 0;
}
