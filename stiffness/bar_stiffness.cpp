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
// anywhere (a project choice; the cube included).
//
//===----------------------------------------------------------------------===//
#include "stiffness.hpp"

#include <cmath>
#include <cstdlib>
#include <utility>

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
    c.l[r] = std::cos(BARS.ANGLE[9 * b + r]);
    c.m[r] = std::cos(BARS.ANGLE[9 * b + 3 + r]);
    c.n[r] = std::cos(BARS.ANGLE[9 * b + 6 + r]);
  }
  const float E = BARS.EMOD[b];
  const float L = BARS.BLEN[b];
  const float EA = E * BARS.AREA[b];
  const float EIy = E * BARS.SECT[3 * b + 1];
  const float EIz = E * BARS.SECT[3 * b + 2];
  const float GJ = BARS.GMOD[b] * BARS.SECT[3 * b];
  const float L3 = std::pow(L, 3.0f);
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

// Row and column (from 1, I <= J) of each packed position p, element p-1.
struct Pair {
  signed char I, J;
};
constexpr std::array<Pair, 78> PAIR_OF = [] {
  std::array<Pair, 78> t{};
  int p = 0;
  for (int I = 1; I <= 12; ++I)
    for (int J = I; J <= 12; ++J) t[p++] = {static_cast<signed char>(I), static_cast<signed char>(J)};
  return t;
}();

// Entry p of the packed matrix, the blocks given by value(block, r, s).
template <class BlockValue>
float entry_at(int p, const BlockValue& value) {
  const int I = PAIR_OF[p - 1].I - 1, J = PAIR_OF[p - 1].J - 1;
  const BlockOf b = BLOCKS[I / 3][J / 3];
  const float v = value(b.block, I % 3, J % 3);
  return b.negated ? -v : v;
}

}  // namespace

float bar_stiffness_coefficient(const BarTable& BARS, int I, int J, int bar) {
  int i = I, j = J;
  if (i > j) std::swap(i, j);
  if (i < 1 || j > 12) std::abort();  // a caller bug, never data
  const int q = i - 2 > 0 ? i - 2 : 0;
  const int p = 11 * (i - 1) + j - q * (q + 1) / 2;
  const BarConstants c = bar_constants(BARS, bar);
  return entry_at(p, [&c](Block block, int r, int s) {
    switch (block) {
      case Block::TT: return TT(c, r, s);
      case Block::TR: return TR(c, r, s);
      case Block::TRt: return TR(c, s, r);
      case Block::RR: return RR(c, r, s);
      case Block::RS: return RS(c, r, s);
    }
    return 0.0f;
  });
}

// Each block element is formed once, by the same functions as above, so the
// 78 values are those of single calls bit for bit at a third of the work.
void bar_stiffness_matrix(const BarTable& BARS, int bar, std::array<float, 78>& K) {
  const BarConstants c = bar_constants(BARS, bar);
  float tt[3][3], tr[3][3], rr[3][3], rs[3][3];
  for (int r = 0; r < 3; ++r)
    for (int s = 0; s < 3; ++s) {
      tt[r][s] = TT(c, r, s);
      tr[r][s] = TR(c, r, s);
      rr[r][s] = r <= s ? RR(c, r, s) : 0.0f;  // only the upper triangle is asked for
      rs[r][s] = RS(c, r, s);
    }
  for (int p = 1; p <= 78; ++p)
    K[p - 1] = entry_at(p, [&](Block block, int r, int s) {
      switch (block) {
        case Block::TT: return tt[r][s];
        case Block::TR: return tr[r][s];
        case Block::TRt: return tr[s][r];
        case Block::RR: return rr[r][s];
        case Block::RS: return rs[r][s];
      }
      return 0.0f;
    });
}
