#!/bin/bash
# The floor of a framecalc run: in the folder of a finished run (KARK00.RES,
# st_S.DAT, st_DB.DAT and the run's standard output in `console`), builds
# write_outputs, a minimal process that only writes the same files and
# console with plain system calls, statically linked like framecalc.
#
#   bench/make_floor.sh      (in that folder)
set -euo pipefail
{
  echo '#include <fcntl.h>'
  echo '#include <unistd.h>'
  n=0
  for f in KARK00.RES st_S.DAT st_DB.DAT console; do
    echo "static const unsigned char f$n[] = {"
    od -An -v -tx1 "$f" | sed 's/\([0-9a-f][0-9a-f]\)/0x\1,/g'
    echo "};"
    n=$((n + 1))
  done
  cat <<'CXX'
static void put(const char* name, const unsigned char* bytes, unsigned long size) {
  int fd = name ? open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644) : 1;
  if (write(fd, bytes, size) != static_cast<long>(size)) _exit(1);
  if (name) close(fd);
}
int main() {
  put("KARK00.RES", f0, sizeof f0);
  put("st_S.DAT", f1, sizeof f1);
  put("st_DB.DAT", f2, sizeof f2);
  put(nullptr, f3, sizeof f3);
  return 0;
}
CXX
} >write_outputs.cpp
g++ -O2 -static -o write_outputs write_outputs.cpp
