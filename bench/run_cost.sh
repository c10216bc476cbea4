#!/bin/bash
# What a whole framecalc run costs, on the 30-bar building example:
#  1. instructions of the run under callgrind (target: at most 1.0 M with the
#     statically linked release build);
#  2. wall time of the run against a minimal static process that only writes
#     the same output files and console (target: ratio at most 1.1).
# Measures and prints; asserts nothing.
#
#   bench/run_cost.sh [example] [runs]     (default: building-frame 2000)
# TIMER=loop times with a shell loop even when hyperfine is installed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
example=${1:-building-frame}
runs=${2:-2000}
src=$root/examples/$example

cd "$root"
cmake --preset dev >/dev/null
cmake --build --preset dev --target framecalc >/dev/null
framecalc=$root/build/dev/framecalc/framecalc

work=$(mktemp -d "${TMPDIR:-/tmp}/run_cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$src/KARKp0.DAT" "$src/stdin.txt" "$work"
cp "$framecalc" "$work/framecalc"
cd "$work"
./framecalc <stdin.txt >console
for f in KARK00.RES st_S.DAT st_DB.DAT; do
  cmp -s "$f" "$src/expected/$f" || echo "warning: $f differs from examples/$example/expected" >&2
done

# The minimal process: the finished outputs compiled in, written with plain
# system calls, statically linked like framecalc.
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

echo "example: $example ($(head -1 KARKp0.DAT | tr -s ' '))"

# 1. Instructions.
if command -v valgrind >/dev/null; then
  valgrind --tool=callgrind --callgrind-out-file=callgrind.out ./framecalc <stdin.txt >/dev/null 2>callgrind.log
  instructions=$(sed -n 's/^summary: *//p' callgrind.out)
  valgrind --tool=callgrind --callgrind-out-file=callgrind.min ./write_outputs >/dev/null 2>/dev/null
  minimal=$(sed -n 's/^summary: *//p' callgrind.min)
  printf 'instructions: framecalc %d (target <= 1000000), minimal writer %d\n' "$instructions" "$minimal"
  if [ "$instructions" -gt 1000000 ] || [ -n "${SHOW_ANNOTATE:-}" ]; then
    echo "where they go (self cost, callgrind_annotate):"
    callgrind_annotate callgrind.out 2>/dev/null |
      sed -n '/file:function/,$p' | sed -n '3,17p' | sed -E 's/ \[.*\]$//; s/[?]{3}://; s/^( *[0-9,]+ \( *[0-9.]+%\)  [^(]*).*/  \1/'
  fi
else
  echo "instructions: valgrind not installed (apt-get install -y valgrind)"
fi

# 2. Wall time of whole runs. Other work on the machine makes single
# timings drift, so the two commands are timed in alternating rounds and the
# median of the rounds' ratios is printed.
rounds=9
per_round=$(((runs + rounds - 1) / rounds))
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
: >ratios
if command -v hyperfine >/dev/null && [ "${TIMER:-}" != loop ]; then
  timer="hyperfine, median of each command, shell start subtracted"
  for ((r = 0; r < rounds; r++)); do
    hyperfine --warmup 20 --runs "$per_round" --export-json times.json \
      './framecalc <stdin.txt >/dev/null' './write_outputs >/dev/null' >hyperfine.log 2>&1
    sed -n 's/.*"median": *\([0-9.e+-]*\).*/\1/p' times.json | paste -sd' ' >>ratios
  done
else
  timer="shell loop, date +%s%N"
  time_loop() {
    local start end
    start=$(date +%s%N)
    for ((i = 0; i < per_round; i++)); do "$@" <stdin.txt >/dev/null; done
    end=$(date +%s%N)
    echo "$(((end - start) / per_round))e-9"
  }
  time_loop ./write_outputs >/dev/null   # warm the cache
  for ((r = 0; r < rounds; r++)); do
    echo "$(time_loop ./framecalc) $(time_loop ./write_outputs)" >>ratios
  done
fi
run=$(awk '{ print $1 }' ratios | median)
minimal=$(awk '{ print $2 }' ratios | median)
ratio=$(awk '{ print $1 / $2 }' ratios | median)
awk -v a="$run" -v b="$minimal" -v q="$ratio" -v n="$((rounds * per_round))" -v t="$timer" 'BEGIN {
  printf "wall time (%s; %d runs each in 9 rounds): framecalc %.3f ms, minimal writer %.3f ms, ratio %.3f (target <= 1.1)\n",
         t, n, a * 1e3, b * 1e3, q }'
