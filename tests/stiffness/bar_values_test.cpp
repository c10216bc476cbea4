//===- bar_values_test.cpp - Forming only the values asked for -----------===//
//
// The assembly forms only the values of the pairs it adds, so that a value
// nobody asks for cannot fault. The exception flags show what was formed:
// the traps are masked in the tests, and a faulting operation that ran
// leaves its flag.
//
//===----------------------------------------------------------------------===//
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>

using namespace stiffness;

namespace {

constexpr int FAULTS = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
constexpr std::uint64_t ALL = (std::uint64_t{1} << BAR_VALUES) - 1;

std::uint64_t bit_of(int I, int J) { return std::uint64_t{1} << BAR_VALUE_OF[12 * (I - 1) + J - 1]; }

unsigned dofs_of(std::initializer_list<int> dofs) {
  unsigned set = 0;
  for (int I : dofs) set |= 1u << (I - 1);
  return set;
}

// The flags that forming `wanted` of the table's bar 1 raises.
int faults_of(const BarTable& BARS, std::uint64_t wanted) {
  BarValues V{};
  std::feclearexcept(FE_ALL_EXCEPT);
  form_bar_values(BARS, 1, wanted, V);
  const int raised = std::fetestexcept(FAULTS);
  std::feclearexcept(FE_ALL_EXCEPT);
  return raised;
}

BarTable table_of(const BarData& bar) {
  BarTable BARS{};
  lay_out_bars(BARS, 1);
  put_bar(BARS, 1, bar);
  return BARS;
}

TEST(BarValues, OfDofsAreThoseOfEveryPairInTheSet) {
  for (unsigned dofs = 0; dofs < 4096; ++dofs) {
    std::uint64_t pairs = 0;
    for (int I = 1; I <= 12; ++I)
      for (int J = 1; J <= 12; ++J)
        if ((dofs >> (I - 1) & 1) && (dofs >> (J - 1) & 1)) pairs |= bit_of(I, J);
    ASSERT_EQ(pairs, bar_values_of_dofs(dofs)) << "dofs " << dofs;
  }
}

// A value asked for has the bits of its coefficients; one not asked for is
// not written (a negated value writes the one it negates too).
TEST(BarValues, OnlyTheWantedAreWrittenWithTheCoefficientsBits) {
  std::mt19937 gen(5);
  const BarTable BARS = table_of(random_bar(gen));
  std::array<float, 78> K;
  bar_stiffness_matrix(BARS, 1, K);
  const float UNWRITTEN = std::bit_cast<float>(0x7FC0DEADu);
  for (const unsigned dofs : {dofs_of({1}), dofs_of({4, 5, 6}), dofs_of({7, 8, 9, 10, 11, 12}),
                              dofs_of({2, 6, 8, 12}), dofs_of({3, 11}), 4095u}) {
    SCOPED_TRACE(testing::Message() << "dofs " << dofs);
    const std::uint64_t wanted = bar_values_of_dofs(dofs);
    BarValues V;
    V.fill(UNWRITTEN);
    form_bar_values(BARS, 1, wanted, V);
    const std::uint64_t negated_from = (wanted >> 36) & ((std::uint64_t{1} << 18) - 1);
    for (int v = 0; v < BAR_VALUES; ++v) {
      const bool may_be_written = ((wanted | negated_from) >> v & 1) != 0;
      if (!may_be_written) {
        EXPECT_EQ(0x7FC0DEADu, std::bit_cast<std::uint32_t>(V[v])) << "value " << v;
      }
    }
    for (int I = 1; I <= 12; ++I)
      for (int J = I; J <= 12; ++J)
        if ((dofs >> (I - 1) & 1) && (dofs >> (J - 1) & 1)) {
          EXPECT_EQ(std::bit_cast<std::uint32_t>(K[band_position(I, J, 12, 11) - 1]),
                    std::bit_cast<std::uint32_t>(V[BAR_VALUE_OF[12 * (I - 1) + J - 1]]))
              << "K(" << I << "," << J << ")";
        }
  }
}

TEST(BarValues, NothingWantedFormsNothing) {
  BarData zero_length = example_bar();
  zero_length.L = 0.0f;  // a = EA/0
  const BarTable BARS = table_of(zero_length);
  EXPECT_EQ(0, faults_of(BARS, 0));
  EXPECT_EQ(FE_DIVBYZERO, faults_of(BARS, bit_of(1, 1)) & FE_DIVBYZERO);
}

// by = 3E38 stays finite, and so does every TT value; (by m m) L = 6E38 in
// RR and TR does not. Translations alone ask for TT only.
TEST(BarValues, AValueNotAskedForDoesNotFault) {
  BarData bar = example_bar();
  bar.E = 2e30f;
  bar.A = 1.0f;
  bar.G = 1.0f;
  bar.L = 2.0f;
  bar.Jt = 1.0f;
  bar.Iy = 1e8f;
  bar.Iz = 1.0f;
  const BarTable BARS = table_of(bar);
  EXPECT_EQ(0, faults_of(BARS, bar_values_of_dofs(dofs_of({1, 2, 3}))));
  EXPECT_EQ(0, faults_of(BARS, bar_values_of_dofs(dofs_of({7, 8, 9}))));
  EXPECT_EQ(0, faults_of(BARS, bar_values_of_dofs(dofs_of({1, 2, 3, 7, 8, 9}))));
  EXPECT_EQ(FE_OVERFLOW, faults_of(BARS, bit_of(5, 5)));  // RR(y, y)
  EXPECT_EQ(FE_OVERFLOW, faults_of(BARS, bit_of(3, 5)));  // TR(z, y)
  EXPECT_EQ(FE_OVERFLOW, faults_of(BARS, ALL));
}

// t = GJt/L is used by the rotation values only, yet it is one of the bar's
// quantities, formed (and faulting) with whatever value is asked for.
TEST(BarValues, TheBarsQuantitiesAreFormedWithAnyValue) {
  BarData bar = example_bar();
  bar.A = 0.0f;   // a = 0
  bar.Iy = 0.0f;  // by = 0
  bar.Iz = 0.0f;  // bz = 0: L^3 = 1.4E-45 is no zero
  bar.Jt = 1e18f;
  bar.L = 1.2e-15f;  // t = 8.1E23/1.2E-15 = 6.8E38
  const BarTable BARS = table_of(bar);
  EXPECT_EQ(FE_OVERFLOW, faults_of(BARS, bit_of(1, 1)));
  EXPECT_EQ(0, faults_of(BARS, 0));
}

}  // namespace
