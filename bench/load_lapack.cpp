//===- load_lapack.cpp - What loading LAPACK costs a process -------------===//
//
//   load_lapack      (prints the microseconds one dlopen of liblapacke.so.3 took)
//
// liblapacke.so.3 and what it needs (LAPACK and the BLAS as Debian's
// alternatives or LD_LIBRARY_PATH choose them, OpenBLAS, libgfortran), opened
// with lazy binding as the loader opens a program's libraries: what
// framecheck's start pays for LAPACK before its first instruction.
//
//===----------------------------------------------------------------------===//

#include <cstdio>
#include <ctime>
#include <dlfcn.h>

int main() {
  timespec t0, t1;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  void* lapacke = dlopen("liblapacke.so.3", RTLD_LAZY | RTLD_LOCAL);
  clock_gettime(CLOCK_MONOTONIC, &t1);
  if (!lapacke) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  std::printf("%.0f\n", (t1.tv_sec - t0.tv_sec) * 1e6 + (t1.tv_nsec - t0.tv_nsec) * 1e-3);
  return 0;
}
