//===- test_main.cpp - The main of every test program --------------------===//
//
// A test program takes the solver form as the programs do (FRAME_CPU, or
// else the widest this CPU offers), so that what it solves in-process is
// solved as framecalc and framecheck would.
//
//===----------------------------------------------------------------------===//
#include "solver_forms.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* request = std::getenv("FRAME_CPU");
  if (stiffness::choose_solver_form(request) != stiffness::FormChoice::chosen) {
    std::fprintf(stderr, "FRAME_CPU=%s: no solver form of that name runs on this CPU\n", request);
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
