//===- interrupts.hpp - Ctrl-C, kill and a closed terminal ---------------===//
//
// A run interrupted by SIGINT, SIGTERM or SIGHUP is abandoned: its
// temporaries go, every old file stays as it was, and the signal then ends
// the process as it would have. While the outputs of a run are put in place
// those signals wait, so that the outputs change together or not at all.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <csignal>

namespace textio::detail {

// Catches the three signals for the run; one ignored from the start (nohup,
// a background job) stays ignored.
void catch_interrupts();

// The three signals wait while the object lives, and one that came meanwhile
// arrives when it goes. Safe inside a signal handler.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace textio::detail
