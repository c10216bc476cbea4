#!/bin/bash
# What a framecheck run costs (release build, median wall time of repeated
# runs, process start included):
#  1. on every shipped example;
#  2. on the largest model framecalc accepts (bench/make_big_model.py: 999
#     bars, 5994 unknowns, half-band 743, 4,183,140 band entries), where
#     framecheck also runs framecalc's own steps.
# Measures and prints; asserts nothing.
#
#   bench/framecheck_cost.sh [runs]     (default 50; the big model 3)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-50}
cd "$root"
cmake --preset dev >/dev/null
cmake --build --preset dev --target framecheck >/dev/null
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

echo "== largest model framecalc accepts"
python3 bench/make_big_model.py "$work/big"
printf '%-18s %8s ms\n' "framecheck" "$(median_ms "$work/big" 3)"
