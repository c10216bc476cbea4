#!/bin/bash
# Whether the capacities cost a small model anything: the building example
# run by the release framecalc against the same sources built with the
# capacities of a 30-bar program (30 bars, 360 unknowns, 64,980 band
# entries, 100 nodes), in paired rounds (bench/paired_runs.cpp), with their
# page faults (perf, where it counts them) and instructions (callgrind).
# Measures and prints; asserts nothing.
#
#   bench/capacity_cost.sh [rounds] [runs per round]   (default 9 200)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-9}
runs=${2:-200}
src=$root/examples/building-frame

cd "$root"
cmake --preset dev >/dev/null
cmake --build --preset dev --target framecalc >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/capacity_cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The same sources with the small capacities; nothing else changes.
mkdir "$work/small"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -x -C "$work/small"
sed -i -E 's/MAX_BARS = 999;/MAX_BARS = 30;/; s/MAX_NEQ = 5994;/MAX_NEQ = 360;/;
           s/MAX_BAND = 4.194.304;/MAX_BAND = 64980;/; s/MAX_NODES = 1998;/MAX_NODES = 100;/;
           s/^static_assert\(MAX_NEQ == 6 \* MAX_BARS.*$//' "$work/small/package/capacities.hpp"
grep -q 'MAX_BARS = 30;' "$work/small/package/capacities.hpp" || { echo "capacities not found" >&2; exit 1; }
cmake -S "$work/small" -B "$work/small/build" -DCMAKE_BUILD_TYPE=Release -DFRAME_TESTS=OFF >/dev/null
cmake --build "$work/small/build" --target framecalc -j 6 >/dev/null

cd "$work"
cp "$src/KARKp0.DAT" "$src/stdin.txt" .
cp "$root/build/dev/framecalc/framecalc" large
cp small/build/framecalc/framecalc small30
g++ -O2 -std=c++20 -o paired_runs "$root/bench/paired_runs.cpp"
for program in large small30; do
  mkdir "out.$program"
  (cd "out.$program" && cp ../KARKp0.DAT . && "../$program" <../stdin.txt >console)
done
for f in KARK00.RES st_S.DAT st_DB.DAT console; do
  cmp -s "out.large/$f" "out.small30/$f" || echo "warning: $f differs between the two builds" >&2
done

echo "building example: the 999-bar capacities (large) against 30-bar ones (small30)"
if command -v valgrind >/dev/null; then
  for program in large small30; do
    printf '  instructions, %-7s %s\n' "$program" "$("$root/bench/instructions.sh" "cg.$program" "./$program" stdin.txt)"
  done
fi
if perf stat -e page-faults true >/dev/null 2>&1; then
  for program in large small30; do
    # One run at a time: each needs its answer on standard input.
    faults=$(for i in 1 2 3 4 5 6 7 8 9; do
               perf stat -x, -e page-faults "./$program" <stdin.txt 2>&1 >/dev/null | cut -d, -f1
             done | sort -n | sed -n 5p)
    printf '  page faults,  %-7s %s (median of 9 runs)\n' "$program" "$faults"
  done
fi
echo "  wall time, large against small30:"
./paired_runs "$rounds" "$runs" stdin.txt ./large ./small30 | tail -1 | sed 's/^/  /'
