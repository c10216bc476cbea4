//===- main.cpp - Entry point of frameplot -------------------------------===//
#include "frameplot.hpp"
#include "textio.hpp"

int main() {
  textio::begin_run();
  run_frameplot();
}
