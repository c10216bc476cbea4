#!/bin/sh
# Wall time of solve_band, in each solver form the CPU offers, against
# reference LAPACK spbtrf + spbtrs on the same systems (solve_band_bench.cpp):
# NEQ/JH 105/50, 360/50 and 360/359. The benchmark links Debian's reference
# LAPACK and BLAS from their own folders (not the alternatives' choice, which
# may be OpenBLAS) and says which library it loaded. The benchmarks run in
# random interleaving, repeated; the ratio of each size is that of the two
# medians.
#   bench/solver_vs_lapack.sh [repetitions]      (default 15)
set -eu
cd "$(dirname "$0")/.."
reps=${1:-15}
cmake --preset bench >/dev/null
cmake --build --preset bench --target solve_band_bench >/dev/null
build/bench/bench/solve_band_bench --benchmark_repetitions="$reps" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 2>&1 |
  awk '$1 == "lapack:" { print "LAPACK loaded from " $2 }
       $1 ~ /_median$/ {
         split($1, name, "/"); size = name[2] "/" substr(name[3], 1, index(name[3], "_") - 1)
         t[name[1], size] = $2; sizes[size] = 1
         if (name[1] ~ /^SolveBand_/) forms[substr(name[1], 11)] = 1
       }
       END {
         for (s in sizes)
           for (f in forms)
             printf "NEQ/JH %-8s %-8s solve_band %8.1f us, LAPACK %8.1f us, ratio %.2f\n",
                    s, f, t["SolveBand_" f, s], t["Lapack", s], t["SolveBand_" f, s] / t["Lapack", s]
       }' | sort -k2,2V -k3,3
