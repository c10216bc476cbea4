#!/bin/bash
# Fails if a program holds an instruction beyond the x86-64 baseline of the
# kinds the compiler emits for a target attribute (VEX or EVEX encoded: AVX,
# FMA, AVX-512 and its mask registers, BMI) anywhere but in a function whose
# name says it is a CPU's own form: the solver's row_sums_avx2 and
# row_sums_avx512, and the C library's variants (memcpy_avx_unaligned,
# strlen_evex, acos_fma, ...), each run only where the CPU offers it.
#
#   vector_instructions.sh OBJDUMP PROGRAM...
set -euo pipefail
objdump=$1
shift
for program in "$@"; do
  "$objdump" -d --no-show-raw-insn "$program" | awk -v program="$program" '
    /^[0-9a-f]+ <.*>:$/ { fn = $2; functions++ }
    $2 ~ /^(v[a-z0-9]+|k[a-z]+[bwdq]|andn|bextr|blsi|blsmsk|blsr|bzhi|mulx|pdep|pext|rorx|sarx|shlx|shrx)$/ &&
      $2 !~ /^(verr|verw|vm[a-z]+)$/ && fn !~ /avx|evex|_fma/ && !(fn in seen) {
      seen[fn] = 1; print program ": " fn " uses " $2; bad++
    }
    END {
      if (functions == 0) { print program ": nothing disassembled"; exit 1 }
      exit bad > 0
    }'
done
