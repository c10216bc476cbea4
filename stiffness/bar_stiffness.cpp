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
// rounded once to float (rounded_math.hpp).
//
//===----------------------------------------------------------------------===//
#include "stiffness.hpp"
#include "rounded_math.hpp"

#include <cmath>
#include <cstdlib>

namespace {

// What every coefficient of one bar needs, formed once per bar.
struct BarConstants {
  float l[3], m[3], n[3];  // cosines of local x, y, z against X, Y, Z
  float L;                 // length
  float a;                 // EA/L
  float bz;                // 12 EIz/L^3
  float by;                // 12 EIy/L^3
  float t;                 // GJt/L
};

BarConstants bar_constants(const BarTable& BARS, int bar) {
  if (bar < 1 || bar > MAX_BARS) std::abort();  // a caller bug, never data
  const int b = bar - 1;
  BarConstants c;
  for (int r = 0; r < 3; ++r) {
    c.l[r] = rounded_cos(BARS.ANGLE[9 * b + r]);
    c.m[r] = rounded_cos(BARS.ANGLE[9 * b + 3 + r]);
    c.n[r] = rounded_cos(BARS.ANGLE[9 * b + 6 + r]);
  }
  const float E = BARS.EMOD[b];
  const float L = BARS.BLEN[b];
  const float EA = E * BARS.AREA[b];
  const float EIy = E * BARS.SECT[3 * b + 1];
  const float EIz = E * BARS.SECT[3 * b + 2];
  const float GJ = BARS.GMOD[b] * BARS.SECT[3 * b];
  const float L3 = rounded_cube(L);
  c.L = L;
  c.a = EA / L;
  c.bz = (EIz / L3) * 12.0f;
  c.by = (EIy / L3) * 12.0f;
  c.t = GJ / L;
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
constexpr int AT_TT = 0, AT_TR = 9, AT_RR = 18, AT_RS = 27, NEGATED = 36, VALUES = 54;

// Where each packed position p (element p-1, pairs I <= J row by row) takes
// its value from among the block values and their negated copies.
constexpr std::array<unsigned char, 78> VALUE_OF = [] {
  std::array<unsigned char, 78> table{};
  for (int I = 0; I < 12; ++I)
    for (int J = I; J < 12; ++J) {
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
      table[band_position(I + 1, J + 1, 12, 11) - 1] =
          static_cast<unsigned char>(b.negated ? NEGATED + at : at);
    }
  return table;
}();

}  // namespace

// Each block value is formed once; the 78 coefficients are copies of them.
void bar_stiffness_matrix(const BarTable& BARS, int bar, std::array<float, 78>& K) {
  const BarConstants c = bar_constants(BARS, bar);
  float value[VALUES];
  for (int r = 0; r < 3; ++r)
    for (int s = 0; s < 3; ++s) {
      value[AT_TT + 3 * r + s] = TT(c, r, s);
      value[AT_TR + 3 * r + s] = TR(c, r, s);
      value[AT_RR + 3 * r + s] = r <= s ? RR(c, r, s) : 0.0f;  // only r <= s is asked for
      value[AT_RS + 3 * r + s] = RS(c, r, s);
    }
  // Straight-line copies: the loop control would cost more than the copies.
#pragma GCC unroll 18
  for (int v = 0; v < AT_RR; ++v) value[NEGATED + v] = -value[v];
#pragma GCC unroll 78
  for (int p = 0; p < 78; ++p) K[p] = value[VALUE_OF[p]];
}
