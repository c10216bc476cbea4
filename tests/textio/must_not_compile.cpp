//===- must_not_compile.cpp - Layouts and texts that fail the build ------===//
//
// Compiled by the tests on its own, once per case: with no case it must
// compile, with CASE_BAD_LAYOUT, CASE_TOO_WIDE or CASE_NOT_CP866 it must not, and the
// compiler must name the reason.
//
//===----------------------------------------------------------------------===//
#include "cp866.hpp"
#include "layout.hpp"

constexpr auto GOOD_LAYOUT = textio::layout("5X, 'MATPИЦA', 6(5X, I2, 1X, E12.5)");
constexpr auto GOOD_TEXT = textio::cp866("ПPOBEPЬ");

#if defined(CASE_BAD_LAYOUT)
constexpr auto BAD_LAYOUT = textio::layout("1X I3");  // no comma between the items
#elif defined(CASE_TOO_WIDE)
constexpr auto WIDE_LAYOUT = textio::layout("1X, 2(50E10.3), 3I10");  // 1031 columns: no record holds them
#elif defined(CASE_NOT_CP866)
constexpr auto BAD_TEXT = textio::layout("1X, 'ВЕКТОР €'");  // the euro sign has no byte
#endif
