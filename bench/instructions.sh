#!/bin/bash
# Instructions of one run of PROGRAM under callgrind, standard input from
# INPUT (default /dev/null), in an empty environment: the C library's
# start-up looks at every environment variable, some 500 instructions each,
# which would make the figure depend on the shell it is run from (FRAME_CPU,
# the solver form, is passed on when set). Prints the
# count; the profile stays in OUT for callgrind_annotate.
#
#   bench/instructions.sh OUT PROGRAM [INPUT]
set -euo pipefail
out=$1 program=$2 input=${3:-/dev/null}
env -i ${FRAME_CPU:+FRAME_CPU=$FRAME_CPU} "$(command -v valgrind)" --tool=callgrind --callgrind-out-file="$out" "$program" <"$input" >/dev/null 2>/dev/null
sed -n 's/^summary: *//p' "$out"
