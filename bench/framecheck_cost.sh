#!/bin/bash
# What a framecheck run costs against a framecalc run of the same model, in
# paired whole runs (bench/paired_runs.cpp: the two started alternately, each
# a process of its own, standard output to /dev/null): braced buildings of
# 300, 600 and 999 bars (bench/make_building.py, their lengths
# and angles through dircos) and the largest band framecalc holds
# (bench/make_big_model.py: 999 bars, 5994 unknowns, half-band 743). framecalc
# is the release build in its baseline solver form (FRAME_CPU=baseline);
# framecheck runs framecalc's steps in the widest form the CPU offers, with the
# LAPACK that Debian's BLAS/LAPACK alternatives choose (OpenBLAS where
# libopenblas0-serial is installed) and again with the reference LAPACK and
# BLAS chosen through LD_LIBRARY_PATH. The target: framecheck within 1.5
# times framecalc on frames of 300 bars and more. Then the floors under it:
# each program's start to the end of --version, and the loading of LAPACK
# alone (bench/load_lapack.cpp) with each library. Measures and prints;
# asserts nothing.
#
#   bench/framecheck_cost.sh [rounds] [runs per round]   (default 7 10; the largest band 3 3)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-7}
runs=${2:-10}
cd "$root"
cmake --preset dev >/dev/null
cmake --build --preset dev --target framecheck framecalc dircos >/dev/null
build=$root/build/dev
arch=$(gcc -print-multiarch)
reference=/usr/lib/$arch/lapack:/usr/lib/$arch/blas

work=$(mktemp -d "${TMPDIR:-/tmp}/framecheck_cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++20 -o "$work/paired_runs" "$root/bench/paired_runs.cpp"

# name, then: building <bays x> <bays y> <storeys> <braced bays> | masts
models=(
  "b300 building 6 3 4 1"
  "b600 building 6 3 8 1"
  "b999 building 7 4 9 1,5"
  "masts masts"
)

printf '%-6s %5s %5s | %-9s %9s %9s %7s\n' model bars NEQ library framecheck framecalc ratio
for entry in "${models[@]}"; do
  set -- $entry
  name=$1
  dir=$work/$name
  mkdir -p "$dir"
  r=$rounds n=$runs
  case $2 in
    building)
      python3 bench/make_building.py "$3" "$4" "$5" "$6" "$dir" >/dev/null
      (cd "$dir" && "$build/dircos/dircos" >/dev/null)
      python3 bench/make_building.py "$3" "$4" "$5" "$6" "$dir" >/dev/null ;;
    masts)
      python3 bench/make_big_model.py "$dir" >/dev/null
      echo "1 1" >"$dir/stdin.txt"
      r=3 n=3 ;;
  esac
  cp "$build/framecheck/framecheck" "$build/framecalc/framecalc" "$dir"
  read -r NEQ NBARS < <(sed -n 2p "$dir/KARKp0.DAT" | tr -d '\r')
  for library in alternatives reference; do
    if [ "$library" = reference ]; then export LD_LIBRARY_PATH=$reference; else unset LD_LIBRARY_PATH; fi
    summary=$(cd "$dir" && "$work/paired_runs" "$r" "$n" stdin.txt ./framecheck ./framecalc - FRAME_CPU=baseline | tail -1)
    # "ratio median R, range ...; medians A ms and B ms"
    ratio=$(sed -n 's/^ratio median \([0-9.]*\),.*/\1/p' <<<"$summary")
    a=$(sed -n 's/.*medians \([0-9.]*\) ms and.*/\1/p' <<<"$summary")
    b=$(sed -n 's/.* ms and \([0-9.]*\) ms$/\1/p' <<<"$summary")
    printf '%-6s %5s %5s | %-9s %6s ms %6s ms %7s\n' "$name" "$NBARS" "$NEQ" "$library" "$a" "$b" "$ratio"
  done
  unset LD_LIBRARY_PATH
done
# The floors: each program started, to its --version and end; and loading
# LAPACK alone (bench/load_lapack.cpp), which framecheck's start includes.
# Medians of 51 runs.
g++ -O2 -o "$work/load_lapack" "$root/bench/load_lapack.cpp"
median_of() { sort -n | awk '{a[NR]=$1} END {printf "%.2f ms", a[int((NR+1)/2)]/1000}'; }
started() {
  for ((k = 0; k < 51; ++k)); do
    t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000))
  done | median_of
}
echo "start to end of --version: framecheck $(started "$build/framecheck/framecheck" --version)," \
     "framecalc $(started "$build/framecalc/framecalc" --version) (each with a date before and after it)"
for library in alternatives reference; do
  if [ "$library" = reference ]; then export LD_LIBRARY_PATH=$reference; else unset LD_LIBRARY_PATH; fi
  echo "loading liblapacke.so.3 and what it needs, $library: $(
    for ((k = 0; k < 51; ++k)); do "$work/load_lapack"; done | median_of)"
done
