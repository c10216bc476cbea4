//===- reader_units_stub_test.cpp - Stand-in unit table for reader tests --===//
//
// TEMPORARY: the few unit-table calls the readers and their tests need, until
// the real unit table is in the library. Remove this file then.
//
//===----------------------------------------------------------------------===//
#include "textio.hpp"
#include "units_internal.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace textio {

namespace {
RunEndHook run_end_hook = nullptr;
int fds[MAX_UNIT + 1] = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1};
std::string names[MAX_UNIT + 1] = {"CON"};
}  // namespace

void set_run_end_hook(RunEndHook hook) { run_end_hook = hook; }

void end_run(int status) {
  if (run_end_hook != nullptr) run_end_hook(status);
  std::_Exit(status);
}

void fail_run(Failure failure, int unit) {
  std::fprintf(stderr, "\r\nrun-time error F%04d: READ(%s)\r\n- stub cause\r\n",
               static_cast<int>(failure), detail::unit_name(unit));
  std::fflush(stderr);
  end_run(1);
}

void open_unit(int unit, const char* name) {
  if (fds[unit] > 0) ::close(fds[unit]);
  int fd = ::open(name, O_RDWR | O_CREAT, 0666);
  if (fd < 0 && errno == EISDIR) fd = ::open(name, O_RDONLY);
  if (fd < 0) std::abort();
  fds[unit] = fd;
  names[unit] = name;
}

namespace detail {

int input_fd(int unit) {
  if (fds[unit] < 0) fail_run(Failure::read_fault, unit);
  return fds[unit];
}

const char* unit_name(int unit) { return names[unit].c_str(); }

void console_before_read() { std::fflush(stdout); }

}  // namespace detail

}  // namespace textio
