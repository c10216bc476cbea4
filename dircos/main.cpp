//===- main.cpp - Entry point of dircos ---------------------------------===//
#include "run_dircos.hpp"
#include "textio.hpp"

int main() {
  textio::begin_run();
  run_dircos();
}
