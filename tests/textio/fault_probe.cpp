// A tiny program for the tests of the end of a run: it writes a record and
// then meets the fault named by its argument.
#include "textio.hpp"

#include <cstring>

using namespace textio;

static constexpr auto LINE = layout("1X, 'FIRST RECORD', I3");

int main(int argc, char** argv) {
  begin_run();
  const char* mode = argc > 1 ? argv[1] : "";
  volatile float zero = 0.0f;
  volatile float big = 3.0e38f;
  if (std::strcmp(mode, "refuse") == 0) {
    open_unit(3, "OUT.RES");
    refuse_run("probe: refused before any record");
  }
  open_unit(3, "OUT.RES");
  write_layout(3, LINE, 1);
  write_free(CONSOLE, 9, 3);
  float r = 0.0f;
  if (std::strcmp(mode, "invalid") == 0) r = zero / zero;
  if (std::strcmp(mode, "divide") == 0) r = 1.0f / zero;
  if (std::strcmp(mode, "overflow") == 0) r = big * big;
  if (std::strcmp(mode, "underflow") == 0) r = 1.0e-30f * 1.0e-30f;
  if (std::strcmp(mode, "eof") == 0) {
    open_unit(5, "IN.DAT");
    int n = 0;
    read_free(5, n);
  }
  write_layout(3, LINE, r == 0.0f ? 2 : 3);
  stop_run();
}
