#!/bin/bash
# What a whole framecalc run costs, on the 30-bar building example:
#  1. instructions of the run under callgrind (target: at most 1.2 M with the
#     statically linked release build);
#  2. wall time of the run against a minimal static process that only writes
#     the same output files and console, in paired rounds (paired_runs.cpp:
#     the two started alternately, no shell in between).
# Measures and prints; asserts nothing.
#
#   bench/run_cost.sh [example] [rounds] [runs per round]   (default: building-frame 9 200)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
example=${1:-building-frame}
rounds=${2:-9}
runs=${3:-200}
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

# The minimal process that only writes the same outputs.
"$root/bench/make_floor.sh"
g++ -O2 -std=c++20 -o paired_runs "$root/bench/paired_runs.cpp"

echo "example: $example ($(head -1 KARKp0.DAT | tr -s ' '))"

# 1. Instructions, in an empty environment (bench/instructions.sh says why).
if command -v valgrind >/dev/null; then
  instructions=$("$root/bench/instructions.sh" callgrind.out ./framecalc stdin.txt)
  minimal=$("$root/bench/instructions.sh" callgrind.min ./write_outputs)
  printf 'instructions (empty environment): framecalc %d (target <= 1200000), minimal writer %d\n' "$instructions" "$minimal"
  if [ "$instructions" -gt 1200000 ] || [ -n "${SHOW_ANNOTATE:-}" ]; then
    echo "where they go (self cost, callgrind_annotate):"
    callgrind_annotate callgrind.out 2>/dev/null |
      sed -n '/file:function/,$p' | sed -n '3,17p' | sed -E 's/ \[.*\]$//; s/[?]{3}://; s/^( *[0-9,]+ \( *[0-9.]+%\)  [^(]*).*/  \1/'
  fi
else
  echo "instructions: valgrind not installed (apt-get install -y valgrind)"
fi

# 2. Wall time of whole runs, framecalc against the minimal writer.
echo "wall time, framecalc against the minimal writer:"
./paired_runs "$rounds" "$runs" stdin.txt ./framecalc ./write_outputs
