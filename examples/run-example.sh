#!/bin/sh
# Runs one shipped example from scratch: builds the programs, runs dircos and
# framecalc in a fresh scratch folder, answers framecalc's query with the
# example's stdin.txt, shows the console and the report in UTF-8, then runs
# framecheck on the same folder.
#
#   examples/run-example.sh [example]      (default: portal-frame)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
example=${1:-portal-frame}
src=$root/examples/$example
if [ ! -f "$src/COS.DAT" ]; then
  echo "no example '$example'; the examples are:" >&2
  for d in "$root"/examples/*/COS.DAT; do echo "  $(basename "$(dirname "$d")")" >&2; done
  exit 2
fi

cd "$root"
# The programs only: no test framework is needed to run an example.
bin=$root/build/example
cmake -S "$root" -B "$bin" -DCMAKE_BUILD_TYPE=Release -DFRAME_TESTS=OFF >/dev/null
cmake --build "$bin" --target dircos framecalc framecheck -j 4 >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/$example.XXXXXX")
cp "$src/COS.DAT" "$src/KARKp0.DAT" "$work"
cd "$work"
to_utf8() { iconv -f CP866 -t UTF-8 "$@" | tr -d '\r'; }

echo "== $work: dircos reads COS.DAT, writes COS.RES"
"$bin/dircos/dircos" </dev/null | to_utf8
echo "== framecalc reads KARKp0.DAT; the operator answers: $(cat "$src/stdin.txt")"
"$bin/framecalc/framecalc" <"$src/stdin.txt" | to_utf8
echo "== KARK00.RES"
to_utf8 KARK00.RES
echo "== framecheck checks the run (UTF-8 already)"
status=0
"$bin/framecheck/framecheck" || status=$?
echo "== framecheck exit status $status"
