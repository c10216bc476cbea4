#!/bin/sh
# Instructions (callgrind Ir) of one solve at NEQ 105, JH 50: solve_band
# (factor, forward, back) against reference LAPACK spbtrf + spbtrs.
# Only the calls are counted (callgrind collects inside the two wrappers).
# Symbols are bound at load time so that LAPACK's first calls do not pay for
# lazy binding.
#   bench/count_solver.sh [build-dir]      (default build/bench)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/bench}
driver=$build/bench/count_solver
[ -x "$driver" ] || { echo "no $driver: cmake --preset bench && cmake --build --preset bench" >&2; exit 1; }

count() {
  LD_BIND_NOW=1 valgrind --tool=callgrind --toggle-collect="$1" \
    --callgrind-out-file=/dev/null "$driver" "$2" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

ours=$(count count_solve_band solve_band)
theirs=$(count count_lapack lapack)
echo "solve_band      NEQ 105 JH 50:        $ours instructions"
echo "spbtrf + spbtrs N 105 KD 50 UPLO U:   $theirs instructions"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "ratio solve_band / LAPACK: %.3f\n", a / b }'
