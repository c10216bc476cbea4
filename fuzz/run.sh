#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang++, libFuzzer, ASan, UBSan) and
# runs each of them, side by side, for a bounded time.
#
#   fuzz/run.sh [seconds per target, default 60] [target...]
#
# Each target starts from its seeds in fuzz/corpus/<target>/ and grows a
# working corpus in build/fuzz/work/<target>/ (kept between runs); at the end
# each prints its runs and the coverage libFuzzer reached (edges, features,
# inputs in the corpus). A finding
# is saved as build/fuzz/findings/<target>/crash-*, timeout-* or leak-*, and
# the script then exits with status 1. Reproduce one with
#   build/fuzz/fuzz/fuzz_<target> build/fuzz/findings/<target>/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(read_free dircos framecalc frameplot model_toml model_3dd framereport framecheck)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

out=build/fuzz
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/work/$t" "$out/findings/$t"
  # -max_len above the largest seed, the 999-bar building of
  # fuzz/make_full_size_seeds.sh (COS.DAT 52 KB, the report and side files
  # 690 KB), so that inputs grow to and past the largest model the package
  # takes; framemodel's models of 999 bars are seeds of up to 90 KB.
  # framecalc keeps 64 KiB: one index number of that model changed to 1900
  # widens its band to 1899, and the run then takes longer than -timeout
  # here; the hostile test runs its 999-bar seed once at full size instead,
  # and 999 bars (cantilevers_999) and the 318-bar office building fit in
  # 64 KiB.
  # framecheck's largest seeds (999 bars, 160-210 KB) take a run of up to a
  # third of a second: its inputs stay at 16 KiB, and tests/hostile runs the
  # largest once at full size. framereport's seeds are whole folders of
  # results, up to 999 bars in two cases (2 MB, a run of 6 s here): its
  # inputs stay at 64 KiB, and framereport's own test runs its largest seeds
  # once whole.
  case $t in
    framecalc | framereport) max_len=65536 ;;
    framecheck) max_len=16384 ;;
    model_toml | model_3dd) max_len=131072 ;;
    frameplot) max_len=1048576 ;;
    *) max_len=262144 ;;
  esac
  "$out/fuzz/fuzz_$t" "$out/work/$t" "fuzz/corpus/$t" \
    -max_total_time="$seconds" -timeout=10 -max_len=$max_len -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$t/" \
    >"$out/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then status=0; else status=$?; fi
  rm -rf "/dev/shm/frame-fuzz-${pids[$i]}" "/tmp/frame-fuzz-${pids[$i]}" \
    "/dev/shm/frame-fuzz-${pids[$i]}-console" "/tmp/frame-fuzz-${pids[$i]}-console"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$t.log" | tail -1)
  coverage=$(grep -E '^#[0-9]+' "$out/$t.log" | tail -1 |
             sed -n 's/.* cov: \([0-9]*\) ft: \([0-9]*\) corp: \([0-9]*\).*/\1 edges, \2 features, \3 inputs/p')
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$t: no finding in ${seconds} s, ${execs:-?} runs, coverage ${coverage:-?}"
  else
    failed=1
    echo "fuzz_$t: FINDING (status $status), see $out/$t.log and $out/findings/$t/"
    grep -E '^\*\*\* finding|^==[0-9]+==ERROR|runtime error|^SUMMARY' "$out/$t.log" | head -5 || true
  fi
done
exit $failed
