#!/bin/bash
# What a framecheck run costs (release build, median wall time of repeated
# runs, process start included):
#  1. on every shipped example;
#  2. on the largest model framecalc accepts with the capacities of
#     stiffness/stiffness.hpp (bench/make_big_model.py), where framecheck
#     also runs framecalc's own steps;
#  3. on the largest model of 999 bars, 5994 unknowns and 4,194,304 band
#     entries, which framecalc refuses while its capacities are smaller: the
#     double-precision part alone, plus framecalc's solver timed by itself at
#     that size (legacy_solve_time), which framecheck adds once framecalc
#     accepts such a model.
# Measures and prints; asserts nothing.
#
#   bench/framecheck_cost.sh [runs]     (default 50; the big model 3)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-50}
cd "$root"
cmake --preset dev >/dev/null
cmake --build --preset dev --target framecheck stiffness >/dev/null
framecheck=$root/build/dev/framecheck/framecheck

work=$(mktemp -d "${TMPDIR:-/tmp}/framecheck_cost.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Median wall time in ms of `runs` runs of framecheck in folder $1.
median_ms() {
  local dir=$1 n=$2 times=()
  for ((k = 0; k < n; ++k)); do
    local t0 t1
    t0=$(date +%s%N)
    (cd "$dir" && "$framecheck" >/dev/null) || true
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)]/1000}'
}

echo "== shipped examples ($runs runs each)"
for d in "$root"/examples/*/; do
  [ -f "$d/KARKp0.DAT" ] || continue
  name=$(basename "$d")
  mkdir -p "$work/$name"
  cp "$d/KARKp0.DAT" "$d/COS.DAT" "$work/$name"
  printf '%-18s %8s ms\n' "$name" "$(median_ms "$work/$name" "$runs")"
done

echo "== largest model framecalc accepts today"
python3 bench/make_big_model.py "$work/today"
printf '%-18s %8s ms\n' "framecheck" "$(median_ms "$work/today" "$runs")"

echo "== 999 bars, 5994 unknowns, 4194304 band entries"
line=$(python3 bench/make_big_model.py "$work/big" 999 5994 4194304)
echo "$line"
printf '%-18s %8s ms   (framecalc refuses it today: double precision only)\n' \
  "framecheck" "$(median_ms "$work/big" 3)"
g++ -O2 -std=c++20 -ffp-contract=off -I stiffness -I textio -I bench bench/legacy_solve_time.cpp \
  build/dev/stiffness/libstiffness.a build/dev/textio/libtextio.a -o "$work/legacy_solve_time"
jh=$(echo "$line" | sed 's/.*half-band \([0-9]*\).*/\1/')
"$work/legacy_solve_time" 5994 "$jh"
