//===- assemble_band_bench.cpp - Timing of the band assembly --------------===//
//
// Thirty bars whose two ends lie 45 numbers apart in 1..105, so NEQ = 105 and
// JH = 50: the largest band the 30-bar capacities (105 unknowns) admit.
//
//===----------------------------------------------------------------------===//

#include "rounded_math.hpp"
#include "stiffness.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace stiffness;

namespace {

BandMatrix BAND;
BarTable BARS;
IndexMatrix INDEX;

void set_up(int NBARS) {
  const float angles[9] = {0.5f, 1.2f, 1.3f, 1.1f, 0.6f, 1.4f, 1.6f, 1.5f, 0.2f};
  lay_out_bars(BARS, NBARS);
  for (int b = 0; b < NBARS; ++b) {
    BARS.EMOD()[b] = 2.1e6f;
    BARS.AREA()[b] = 10.0f + b;
    BARS.GMOD()[b] = 8.1e5f;
    BARS.BLEN()[b] = 100.0f + 3.0f * b;
    for (int k = 0; k < 9; ++k) {
      // Nine consecutive entries belong to each bar, so bar 2 fills 18 to 26; the cosine sits at
      // the same index as its angle.
      BARS.ANGLE()[9 * b + k] = angles[k];
      BARS.BARCOS()[9 * b + k] = rounded_cos(angles[k]);
    }
    BARS.SECT()[3 * b] = 1.0f;
    BARS.SECT()[3 * b + 1] = 2.0f;
    BARS.SECT()[3 * b + 2] = 3.0f;
    // The remainder is at most 54, so base stays within 1..55 and the highest number, base + 50,
    // cannot pass 105.
    const int base = (b * 7) % 55 + 1;
    for (int k = 0; k < 6; ++k) {
      INDEX[12 * b + k] = static_cast<std::int16_t>(base + k);
      // Bar 0 gets 1..6 and 46..51, a spread of 45 + 5 = 50, which sets the half-band.
      INDEX[12 * b + 6 + k] = static_cast<std::int16_t>(base + 45 + k);
    }
  }
}

void Assemble(benchmark::State& state) {
  const int NBARS = 30, NEQ = 105;
  set_up(NBARS);
  int JH = 0, LAST = 0;
  // This has to run before band_entries, which needs JH. SkipWithError does not return; it makes
  // the timing loop below run zero times.
  if (check_index_matrix(JH, LAST, INDEX, NBARS) != 0) state.SkipWithError("a bar without unknowns");
  const int MM = static_cast<int>(band_entries(NEQ, JH));
  for (auto _ : state) {
    assemble_band_matrix(BAND, BARS, NBARS, NEQ, JH, MM, INDEX);
    benchmark::DoNotOptimize(BAND.data());
  }
  state.counters["JH"] = JH;
  state.counters["MM"] = MM;
}
BENCHMARK(Assemble)->Unit(benchmark::kMicrosecond);

}  // namespace
