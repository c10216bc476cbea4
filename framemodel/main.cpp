//===- main.cpp - framemodel: a frame model into the package's files -----===//
#include "framemodel.hpp"

#include "textio.hpp"

int main(int argc, char** argv) {
  textio::begin_run();
  framemodel::run_framemodel(
      std::span<const char* const>(argv + 1, argc > 0 ? static_cast<std::size_t>(argc - 1) : 0));
}
