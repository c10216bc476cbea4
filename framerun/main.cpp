//===- main.cpp - framerun: a model to its results in one command --------===//
#include "framerun.hpp"

#include <fcntl.h>

int main(int argc, char** argv) {
  // A closed standard descriptor is opened onto /dev/null first, so that no
  // file framerun opens for a child takes its place.
  for (int k = 0; k < 3; ++k) {
    if (::fcntl(k, F_GETFD) < 0) ::open("/dev/null", k == 0 ? O_RDONLY : O_WRONLY);
  }
  const framerun::Options options = framerun::read_command_line(argc, argv);
  return framerun::run(options);
}
