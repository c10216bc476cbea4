#!/bin/bash
# What whole framecalc runs cost as frames grow: the 30-bar building example,
# braced buildings of 100, 300, 600 and 999 bars (bench/make_building.py,
# lengths and angles through dircos as an operator copies them),
# and the largest band the arrays hold (bench/make_big_model.py: 999 bars,
# 5994 unknowns, half-band 743). For each:
#  1. instructions of the whole run and of solve_band in it (callgrind,
#     empty environment), and how each part grows: solve_band's per NEQ*JH^2,
#     the rest's (reading, assembly, end forces, writing) per NEQ*JH and per
#     bar;
#  2. wall time of the whole run against a process that only writes the same
#     files (paired rounds, bench/paired_runs.cpp, as bench/run_cost.sh), and
#     of solve_band alone on the same model (bench/solve_alone.cpp).
# The target on frames of 600 bars and more with JH above 100: the whole run
# costs at most 1.5 times its solve_band alone. Then, for each solver form the
# CPU offers beyond the baseline, the whole run under it against the whole
# run under the baseline form (FRAME_CPU, paired rounds), and solve_band
# alone under each (target: the largest band's run in at most 0.55 of the
# baseline's time). The first table's runs take the form framecalc chooses
# by itself. Measures and prints; asserts nothing.
#
#   bench/scale_cost.sh [rounds]     (default 5 rounds)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}

cd "$root"
cmake --preset dev >/dev/null
cmake --build --preset dev --target framecalc dircos >/dev/null
cmake --preset bench >/dev/null
cmake --build --preset bench --target solve_alone >/dev/null
framecalc=$root/build/dev/framecalc/framecalc
dircos=$root/build/dev/dircos/dircos
solve_alone=$root/build/bench/bench/solve_alone
valgrind=$(command -v valgrind || true)

work=$(mktemp -d "${TMPDIR:-/tmp}/scale_cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++20 -o "$work/paired_runs" "$root/bench/paired_runs.cpp"

# name, then: example <folder> | building <bays x> <bays y> <storeys> <braced bays> | masts
models=(
  "b30 example building-frame"
  "b100 building 3 1 5 1"
  "b300 building 6 3 4 1"
  "b600 building 6 3 8 1"
  "b999 building 7 4 9 1,5"
  "masts masts"
)
form_rows=()

printf '%-6s %5s %5s %4s %9s | %12s %12s %12s %6s | %7s %7s %7s | %9s %9s %9s %6s %6s\n' \
  model bars NEQ JH MM instr solve_band rest ratio "s/NJ^2" "r/NJ" "r/bar" "run ms" "floor ms" "solve ms" ratio net
for entry in "${models[@]}"; do
  set -- $entry
  name=$1
  dir=$work/$name
  mkdir -p "$dir"
  case $2 in
    example) cp "$root/examples/$3/KARKp0.DAT" "$root/examples/$3/stdin.txt" "$dir" ;;
    building)
      python3 "$root/bench/make_building.py" "$3" "$4" "$5" "$6" "$dir" >/dev/null
      (cd "$dir" && "$dircos" >/dev/null)
      python3 "$root/bench/make_building.py" "$3" "$4" "$5" "$6" "$dir" >/dev/null ;;
    masts)
      python3 "$root/bench/make_big_model.py" "$dir" >/dev/null
      echo "1 1" >"$dir/stdin.txt" ;;
  esac
  cd "$dir"
  "$framecalc" <stdin.txt >console
  read -r _ NBARS < <(sed -n 2p KARKp0.DAT | tr -d '\r')
  read -r _ NEQ _ JH _ MM _ < <("$solve_alone" 1)

  instr=- solve=- rest=- iratio=- per_solve=- per_rest=- per_bar=-
  if [ -n "$valgrind" ]; then
    instr=$("$root/bench/instructions.sh" cg.out "$framecalc" stdin.txt)
    solve=$(callgrind_annotate --inclusive=yes cg.out 2>/dev/null | grep -m1 'solve_band(' |
            awk '{gsub(",", "", $1); print $1}')
    rest=$((instr - solve))
    iratio=$(awk -v a="$instr" -v b="$solve" 'BEGIN {printf "%.3f", a / b}')
    per_solve=$(awk -v s="$solve" -v n="$NEQ" -v j="$JH" 'BEGIN {printf "%.2f", s / (n * j * j)}')
    per_rest=$(awk -v s="$rest" -v n="$NEQ" -v j="$JH" 'BEGIN {printf "%.1f", s / (n * j)}')
    per_bar=$(awk -v s="$rest" -v b="$NBARS" 'BEGIN {printf "%.0f", s / b}')
  fi

  "$root/bench/make_floor.sh"
  # Runs per round: about a second of framecalc per round.
  runs=$(awk -v i="${instr/-/1200000}" 'BEGIN {r = int(2e8 / i); print r < 5 ? 5 : (r > 200 ? 200 : r)}')
  # Each round: the paired runs, then solve_band alone as often, so that the
  # ratio of a round compares times taken under the same load; the figures
  # are the medians over the rounds.
  rows=()
  for ((r = 0; r < rounds; ++r)); do
    times=$("$work/paired_runs" 1 "$runs" stdin.txt "$framecalc" ./write_outputs | tail -1)
    solve_ms=$("$solve_alone" "$runs" | sed -E 's/.*solve_band ([0-9.]+) ms/\1/')
    rows+=("$(echo "$times" | sed -E 's/.*medians ([0-9.]+) ms and ([0-9.]+) ms.*/\1 \2/') $solve_ms")
  done
  read -r run_ms floor_ms solve_ms wratio wnet < <(printf '%s\n' "${rows[@]}" | awk '
    { run[NR] = $1; floor[NR] = $2; solve[NR] = $3; ratio[NR] = $1 / $3; net[NR] = ($1 - $2) / $3 }
    function median(a, n,   i, j, t) {
      for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END { printf "%.3f %.3f %.4f %.2f %.2f\n", median(run, NR), median(floor, NR), median(solve, NR),
                 median(ratio, NR), median(net, NR) }')

  printf '%-6s %5s %5s %4s %9s | %12s %12s %12s %6s | %7s %7s %7s | %9s %9s %9s %6s %6s\n' \
    "$name" "$NBARS" "$NEQ" "$JH" "$MM" "$instr" "$solve" "$rest" "$iratio" "$per_solve" "$per_rest" "$per_bar" \
    "$run_ms" "$floor_ms" "$solve_ms" "$wratio" "$wnet"

  # Each form against the baseline: whole runs paired in the same rounds,
  # then solve_band alone under both.
  for form in avx2 avx512; do
    FRAME_CPU=$form "$solve_alone" 1 >/dev/null 2>&1 || continue
    times=$("$work/paired_runs" "$rounds" "$runs" stdin.txt "$framecalc" "$framecalc" \
            FRAME_CPU=$form FRAME_CPU=baseline | tail -1)
    solve_form=$(FRAME_CPU=$form "$solve_alone" "$runs" | sed -E 's/.*solve_band ([0-9.]+) ms/\1/')
    solve_base=$(FRAME_CPU=baseline "$solve_alone" "$runs" | sed -E 's/.*solve_band ([0-9.]+) ms/\1/')
    form_rows+=("$(printf '%-6s %5s %5s %4s %-8s | %s | solve_band %s ms against %s ms, ratio %s' \
      "$name" "$NBARS" "$NEQ" "$JH" "$form" \
      "$(echo "$times" | sed -E 's/ over .*medians ([0-9.]+) ms and ([0-9.]+) ms.*/; runs \1 ms against \2 ms/')" \
      "$solve_form" "$solve_base" "$(awk -v a="$solve_form" -v b="$solve_base" 'BEGIN {printf "%.3f", a / b}')")")
  done
  cd "$root"
done
echo "instr: callgrind, empty environment (under valgrind the CPU offers no AVX-512, so the avx2 form);"
echo "ratio: whole run over solve_band (instructions, then wall time);"
echo "net: the whole run less the floor (process start and the same files written) over solve_band"
echo "s/NJ^2: solve_band's instructions per NEQ*JH^2; r/NJ, r/bar: the rest's per NEQ*JH and per bar"
echo
echo "each solver form against the baseline form (FRAME_CPU; $rounds paired rounds; ratio: the form's over the baseline's):"
printf '%s\n' "${form_rows[@]}"
