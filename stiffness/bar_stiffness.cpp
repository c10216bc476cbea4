//===- bar_stiffness.cpp - Bar stiffness coefficients in global axes -----===//
//
// The 12x12 matrix is built from 3x3 blocks (rows/columns 1-3 translations and
// 4-6 rotations of the first end, 7-9 and 10-12 of the second end):
//
//          1-3    4-6    7-9    10-12
//   1-3    TT     TR    -TT     TR
//   4-6    TR'    RR    -TR'    RS
//   7-9   -TT    -TR     TT    -TR
//  10-12   TR'    RS    -TR'    RR          TR'(r,s) = TR(s,r)
//
// with l, m, n the direction cosines of local x, y, z and
//   TT(r,s) = a l(r) l(s) + bz m(r) m(s) + by n(r) n(s)
//   TR(r,s) = (bz m(r) n(s) - by n(r) m(s)) L/2
//   RR(r,s) = (by m(r) m(s) + bz n(r) n(s)) L L/3 + t l(r) l(s)
//   RS(r,s) = (by m(r) m(s) + bz n(r) n(s)) L L/6 - t l(r) l(s)
// which are the entries of T'kT without forming the product.
//
// Every value is a float rounded at each operation, in the grouping written
// below: the results are fixed to the bit, so no wider intermediates are used
// anywhere (a project choice). The cosines and the cube are the exact values
// rounded once to float (rounded_math.hpp); the cosines are those the run
// formed with the angles.
//
// Faults. With the traps unmasked the first faulting operation ends the run
// and its kind is the message, so which operation comes first must not be
// left to the optimiser. The bar's own quantities are chained: each operation
// takes its operands from an empty asm that took the previous result. After
// them every operand is finite, and so every fault in the values is an
// overflow (products of finite floats and cosines of at most 1, sums,
// differences, divisions by 2, 3 and 6), whatever their order. What remains
// is to form only the values asked for.
//
//===----------------------------------------------------------------------===//
#include "stiffness.hpp"
#include "rounded_math.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace stiffness {

namespace {

// `x`, handed on by an empty asm that also takes `earlier`: no operation on
// the result can start before `earlier` has been computed.
inline float after(float earlier, float x) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("" : "+x"(x) : "x"(earlier));
#elif defined(__aarch64__)
  asm volatile("" : "+w"(x) : "w"(earlier));
#else
  asm volatile("" : "+m"(x) : "m"(earlier));
#endif
  return x;
}

// What every coefficient of one bar needs, formed once per bar.
struct BarConstants {
  float l[3], m[3], n[3];  // cosines of local x, y, z against X, Y, Z
  float L;                 // length
  float a;                 // EA/L
  float bz;                // 12 EIz/L^3
  float by;                // 12 EIy/L^3
  float t;                 // GJt/L
};

// In the order written: E*A, E*Iy, E*Iz, G*Jt, a, L^3, bz, by, t.
[[gnu::always_inline]] inline BarConstants bar_constants(const BarTable& BARS, int bar) {
  if (bar < 1 || bar > BARS.NB) std::abort();  // a caller bug, never data
  const int b = bar - 1;
  // Nothing of this bar is loaded, so nothing computed, before the stores
  // of the work done before it (an earlier bar's additions).
  asm volatile("" ::: "memory");
  BarConstants c;
  const std::span<const float> cosines = BARS.BARCOS().subspan(static_cast<std::size_t>(9 * b), 9);
  for (int r = 0; r < 3; ++r) {
    c.l[r] = cosines[r];
    c.m[r] = cosines[3 + r];
    c.n[r] = cosines[6 + r];
  }
  const std::span<const float> section = BARS.SECT().subspan(static_cast<std::size_t>(3 * b), 3);
  const float E = BARS.EMOD()[b];
  const float L = BARS.BLEN()[b];
  const float A = BARS.AREA()[b], G = BARS.GMOD()[b];
  const float Jt = section[0], Iy = section[1], Iz = section[2];
  const float EA = E * A;
  const float EIy = after(EA, E) * Iy;
  const float EIz = after(EIy, E) * Iz;
  const float GJ = after(EIz, G) * Jt;
  const float a = after(GJ, EA) / L;
  const float L3 = rounded_cube(after(a, L));
  const float bz = (after(L3, EIz) / L3) * 12.0f;
  const float by = (after(bz, EIy) / L3) * 12.0f;
  const float t = after(by, GJ) / L;
  // Every value is formed after t, which also keeps t, used by only some of
  // them, from being dropped with its fault.
  c.L = after(t, L);
  c.a = after(t, a);
  c.bz = after(t, bz);
  c.by = after(t, by);
  c.t = t;
  return c;
}

// r, s count from 0 here.
float TT(const BarConstants& c, int r, int s) {
  return ((c.a * c.l[r]) * c.l[s] + (c.bz * c.m[r]) * c.m[s]) + (c.by * c.n[r]) * c.n[s];
}
float TR(const BarConstants& c, int r, int s) {
  return (((c.bz * c.m[r]) * c.n[s] - (c.by * c.n[r]) * c.m[s]) * c.L) / 2.0f;
}
float RR(const BarConstants& c, int r, int s) {
  return ((((c.by * c.m[r]) * c.m[s] + (c.bz * c.n[r]) * c.n[s]) * c.L) * c.L) / 3.0f +
         (c.t * c.l[r]) * c.l[s];
}
float RS(const BarConstants& c, int r, int s) {
  return ((((c.by * c.m[r]) * c.m[s] + (c.bz * c.n[r]) * c.n[s]) * c.L) * c.L) / 6.0f -
         (c.t * c.l[r]) * c.l[s];
}

enum class Block : unsigned char { TT, TR, TRt, RR, RS };
struct BlockOf {
  Block block;
  bool negated;
};
constexpr BlockOf BLOCKS[4][4] = {
    {{Block::TT, false}, {Block::TR, false}, {Block::TT, true}, {Block::TR, false}},
    {{Block::TRt, false}, {Block::RR, false}, {Block::TRt, true}, {Block::RS, false}},
    {{Block::TT, true}, {Block::TR, true}, {Block::TT, false}, {Block::TR, true}},
    {{Block::TRt, false}, {Block::RS, false}, {Block::TRt, true}, {Block::RR, false}},
};

// The block values of a bar: TT, TR, RR, RS, each row by row, then TT and TR
// negated (the only blocks that appear with a minus).
constexpr int AT_TT = 0, AT_TR = 9, AT_RR = 18, AT_RS = 27, NEGATED = 36;
static_assert(NEGATED + AT_RR == BAR_VALUES);

// The value K(I, J) is a copy of, I <= J counted from 0.
constexpr int value_of(int I, int J) {
  const BlockOf b = BLOCKS[I / 3][J / 3];
  const int r = I % 3, s = J % 3;
  int at = 0;
  switch (b.block) {
    case Block::TT: at = AT_TT + 3 * r + s; break;
    case Block::TR: at = AT_TR + 3 * r + s; break;
    case Block::TRt: at = AT_TR + 3 * s + r; break;
    case Block::RR: at = AT_RR + 3 * r + s; break;
    case Block::RS: at = AT_RS + 3 * r + s; break;
  }
  if (b.negated && at >= AT_RR) throw "only TT and TR are negated";
  return b.negated ? NEGATED + at : at;
}

// Where each packed position p (element p-1, pairs I <= J row by row) takes
// its value from.
constexpr std::array<unsigned char, 78> VALUE_OF = [] {
  std::array<unsigned char, 78> table{};
  for (int I = 0; I < 12; ++I)
    for (int J = I; J < 12; ++J)
      table[band_position(I + 1, J + 1, 12, 11) - 1] = static_cast<unsigned char>(value_of(I, J));
  return table;
}();

// The values the 78 coefficients take.
constexpr std::uint64_t ALL_VALUES = [] {
  std::uint64_t all = 0;
  for (unsigned char v : VALUE_OF) all |= std::uint64_t{1} << v;
  return all;
}();

// The values in `wanted` from the bar's quantities; with `every`, all of
// them, as the 78 coefficients take them, without a test each.
template <bool every>
void form_values(const BarConstants& c, std::uint64_t wanted, BarValues& V) {
  // A negated copy needs the value it negates.
  const std::uint64_t formed = (wanted | (wanted >> NEGATED)) & ((std::uint64_t{1} << NEGATED) - 1);
  auto asked = [formed](int v) { return every || ((formed >> v) & 1) != 0; };
#pragma GCC unroll 3
  for (int r = 0; r < 3; ++r)
#pragma GCC unroll 3
    for (int s = 0; s < 3; ++s) {
      if (asked(AT_TT + 3 * r + s)) V[AT_TT + 3 * r + s] = TT(c, r, s);
      if (asked(AT_TR + 3 * r + s)) V[AT_TR + 3 * r + s] = TR(c, r, s);
      if (r <= s && asked(AT_RR + 3 * r + s)) V[AT_RR + 3 * r + s] = RR(c, r, s);
      if (asked(AT_RS + 3 * r + s)) V[AT_RS + 3 * r + s] = RS(c, r, s);
    }
#pragma GCC unroll 18
  for (int v = 0; v < AT_RR; ++v)
    if (every || ((wanted >> (NEGATED + v)) & 1) != 0) V[NEGATED + v] = -V[v];
}

// The values of the pairs of degrees of freedom within a set, block by
// block: element [10-block pair][rows][columns], the rows and columns of the
// block in the set as 3-bit masks.
constexpr int UPPER_BLOCKS = 10;
constexpr auto BLOCK_VALUES = [] {
  std::array<std::array<std::array<std::uint64_t, 8>, 8>, UPPER_BLOCKS> table{};
  int k = 0;
  for (int g = 0; g < 4; ++g)
    for (int h = g; h < 4; ++h, ++k)
      for (unsigned rows = 0; rows < 8; ++rows)
        for (unsigned cols = 0; cols < 8; ++cols)
          for (int r = 0; r < 3; ++r)
            for (int s = 0; s < 3; ++s)
              if ((rows >> r & 1) && (cols >> s & 1) && (g < h || r <= s))
                table[k][rows][cols] |= std::uint64_t{1} << value_of(3 * g + r, 3 * h + s);
  return table;
}();

}  // namespace

volatile std::sig_atomic_t BAR_IN_WORK = 0;

constinit const std::array<unsigned char, 144> BAR_VALUE_OF = [] {
  std::array<unsigned char, 144> table{};
  for (int I = 0; I < 12; ++I)
    for (int J = 0; J < 12; ++J)
      table[12 * I + J] = static_cast<unsigned char>(value_of(std::min(I, J), std::max(I, J)));
  return table;
}();

std::uint64_t bar_values_of_dofs(unsigned dofs) {
  std::uint64_t values = 0;
  int k = 0;
  for (int g = 0; g < 4; ++g)
    for (int h = g; h < 4; ++h, ++k) values |= BLOCK_VALUES[k][(dofs >> 3 * g) & 7][(dofs >> 3 * h) & 7];
  return values;
}

// Each value is formed once; a coefficient is a copy of one. The tests of
// `wanted` stay: the optimiser may not start an operation that can trap
// where the program would not reach it (-ftrapping-math).
void form_bar_values(const BarTable& BARS, int bar, std::uint64_t wanted, BarValues& V) {
  if ((wanted & ((std::uint64_t{1} << BAR_VALUES) - 1)) == 0) return;
  BAR_IN_WORK = bar;  // stored before the bar's first operation (bar_constants)
  const BarConstants c = bar_constants(BARS, bar);
  if (wanted == ALL_VALUES)
    form_values<true>(c, wanted, V);
  else
    form_values<false>(c, wanted, V);
}

void bar_stiffness_matrix(const BarTable& BARS, int bar, std::array<float, 78>& K) {
  BarValues V;
  form_bar_values(BARS, bar, ALL_VALUES, V);
  // Straight-line copies: the loop control would cost more than the copies.
#pragma GCC unroll 78
  for (int p = 0; p < 78; ++p) K[p] = V[VALUE_OF[p]];
}

}  // namespace stiffness
