//===- interrupts.cpp - Ctrl-C, kill and a closed terminal ---------------===//
#include "interrupts.hpp"

#include "units.hpp"

#include <signal.h>

namespace textio::detail {
namespace {

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};

// Interrupted (Ctrl-C at the operator's prompt, a kill, a closed terminal):
// the run is abandoned, so its temporaries go and the old files stay as they
// were; then the signal ends the process as it would have.
void on_interrupt(int signal) {
  remove_temporaries();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void catch_interrupts() {
  struct sigaction interrupt {};
  interrupt.sa_handler = on_interrupt;
  sigemptyset(&interrupt.sa_mask);
  for (const int signal : INTERRUPTS) sigaddset(&interrupt.sa_mask, signal);
  for (const int signal : INTERRUPTS) {
    struct sigaction was {};
    if (sigaction(signal, &interrupt, &was) == 0 && was.sa_handler == SIG_IGN) sigaction(signal, &was, nullptr);
  }
}

InterruptsHeld::InterruptsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : INTERRUPTS) sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, &before_);
}

InterruptsHeld::~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace textio::detail
