//===- side_files_test.cpp - Reading st_S.DAT and st_DB.DAT in-process ---===//
#include "frameplot.hpp"
#include "textio.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <filesystem>
#include <fstream>
#include <string>

using namespace frameplot;
using namespace results;
using namespace stiffness;

namespace {

namespace fs = std::filesystem;

// Runs a test in a scratch folder holding the given side files.
class SideFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("frameplot_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    textio::begin_run();
  }
  void TearDown() override {
    fedisableexcept(FE_ALL_EXCEPT);
    fs::current_path(home_);
    fs::remove_all(dir_);
  }
  static void copy_case(const char* name) {
    const fs::path from = fs::path(FRAMEPLOT_CASES) / name;
    fs::copy_file(from / "st_S.DAT", "st_S.DAT");
    fs::copy_file(from / "st_DB.DAT", "st_DB.DAT");
  }
  fs::path home_, dir_;
};

TEST_F(SideFiles, CantileverTipMovesByScaleTimesItsTranslation) {
  copy_case("cantilever");
  results::Bars BARS;
  read_bar_file(BARS, "test");
  ASSERT_EQ(BARS.NBARS, 1);
  EXPECT_EQ(BARS.BLEN[0], 100.0f);
  int NNODES = 0;
  EndNodes END_NODE{};
  number_bar_ends(BARS.NBARS, BARS.INDEX, NNODES, END_NODE);
  ASSERT_EQ(NNODES, 2);
  NodePoints TRANS{};
  read_translations(NNODES, TRANS, "test");
  NodePoints POS{};
  LoopMisfit MISFIT;
  place_nodes(BARS, END_NODE, NNODES, POS, MISFIT);
  Deformation DEF;
  choose_scale(POS, TRANS, NNODES, DEF);
  NodePoints DEFPOS{};
  deform_nodes(POS, TRANS, NNODES, DEF.SCALE, DEFPOS);

  // The translations as st_DB.DAT holds them: X of nodes 1 and 2, Y, Z.
  std::array<float, 6> T{};
  std::ifstream db("st_DB.DAT", std::ios::binary);
  db.seekg(2);
  for (float& t : T) {
    std::array<unsigned char, 4> b{};
    db.read(reinterpret_cast<char*>(b.data()), 4);
    t = std::bit_cast<float>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                             std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
  }
  EXPECT_EQ(TRANS[0], (Point{T[0], T[2], T[4]}));
  EXPECT_EQ(TRANS[1], (Point{T[1], T[3], T[5]}));
  EXPECT_EQ(T[4], std::bit_cast<float>(0xC0FDF7DFu));  // -7.9365077 cm, PL^3 / 3EI

  // Node 1 is the free end, at the origin; node 2 the fixed end, 100 cm along X.
  EXPECT_EQ(DEF.NODE, 1);
  EXPECT_EQ(DEF.SCALE, 1.0);
  EXPECT_EQ(POS[0], (Point{0, 0, 0}));
  EXPECT_NEAR(POS[1][0], 100.0, 1e-12);
  for (int K = 0; K < 3; ++K) {
    EXPECT_EQ(DEFPOS[0][K], POS[0][K] + DEF.SCALE * TRANS[0][K]);
    EXPECT_EQ(DEFPOS[1][K], POS[1][K] + DEF.SCALE * TRANS[1][K]);
  }
}

TEST_F(SideFiles, TwelveBarsSpreadTheirLengthsOverTwoLines) {
  // Lengths 1..12 (ten on the first line), every bar along Y, all ends
  // fully restrained but the first end of bar 1.
  std::ofstream f("st_S.DAT", std::ios::binary);
  f << "  12\r\n";
  for (int I = 1; I <= 12; ++I) f << "     " << I << ".000" << (I == 10 || I == 12 ? "\r\n" : "");
  for (int I = 1; I <= 12; ++I) f << "      90.000       .000     90.000\r\n";
  f << "     1    2    3    4    5    6    0    0    0    0    0    0\r\n";
  for (int I = 2; I <= 12; ++I) f << "     0    0    0    0    0    0    0    0    0    0    0    0\r\n";
  f.close();
  results::Bars BARS;
  read_bar_file(BARS, "test");
  ASSERT_EQ(BARS.NBARS, 12);
  for (int I = 1; I <= 12; ++I) EXPECT_EQ(BARS.BLEN[I - 1], float(I));
  EXPECT_EQ(BARS.XANGLE[3 * 11 + 1], 0.0f);
  EXPECT_EQ(BARS.XANGLE[3 * 11 + 2], 90.0f);
  EXPECT_EQ(BARS.INDEX[5], 6);
  EXPECT_EQ(BARS.INDEX[12 * 12 - 1], 0);
}

}  // namespace
