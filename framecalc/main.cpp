//===- main.cpp - framecalc: linear static analysis of a space frame -----===//
#include "framecalc.hpp"

#include "textio.hpp"

namespace {

// Far too large for the stack; zero at program start like every static.
Model model;

}  // namespace

int main() {
  textio::begin_run();
  run_framecalc(model);
}
