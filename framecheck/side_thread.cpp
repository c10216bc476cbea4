//===- side_thread.cpp - Work beside the run, on a CPU of its own ---------===//
//
// A new thread can wait behind its creator on the creator's CPU until the
// scheduler moves it (a millisecond and more on a virtual machine that
// packs its threads), which is the whole of the work it was to overlap. So
// it starts on another CPU the process may use, then takes the process's
// CPUs back: where it runs from then on is the scheduler's choice again.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <sched.h>

namespace framecheck {

namespace {

struct Start {
  void (*work)();
  cpu_set_t allowed;
  bool placed;
};

void* begin(void* arg) {
  const Start start = *static_cast<Start*>(arg);
  delete static_cast<Start*>(arg);
  if (start.placed) sched_setaffinity(0, sizeof start.allowed, &start.allowed);
  start.work();
  return nullptr;
}

}  // namespace

bool start_beside(void (*work)(), pthread_t& thread) {
  auto* start = new Start{work, {}, false};
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) {
    delete start;
    return false;
  }
  const int here = sched_getcpu();
  if (here >= 0 && here < CPU_SETSIZE && sched_getaffinity(0, sizeof start->allowed, &start->allowed) == 0 &&
      CPU_ISSET(here, &start->allowed) && CPU_COUNT(&start->allowed) > 1) {
    cpu_set_t elsewhere = start->allowed;
    CPU_CLR(here, &elsewhere);
    start->placed = pthread_attr_setaffinity_np(&attr, sizeof elsewhere, &elsewhere) == 0;
  }
  const bool started = pthread_create(&thread, &attr, begin, start) == 0;
  pthread_attr_destroy(&attr);
  if (!started) delete start;
  return started;
}

}  // namespace framecheck
