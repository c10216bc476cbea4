#!/bin/sh
# Runs one shipped example from scratch: installs what is missing
# (tools/install-deps run), builds the five programs in build/example, and in
# a fresh scratch folder runs dircos on COS.DAT, framecalc on KARKp0.DAT with
# the operator's answer from stdin.txt, framecheck (its verdict also kept in
# CHECK.JSON), frameplot and framereport. The console and the report are
# shown in UTF-8; the folder is kept for a look, and the last lines say
# where the results page is and how to open it.
#
#   examples/run-example.sh [example]      (default: portal-frame)
#
# With FRAME_BIN set to a build tree (build/dev), its programs are run and
# nothing is installed or built.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
example=${1:-portal-frame}
src=$root/examples/$example
if [ ! -f "$src/COS.DAT" ]; then
  echo "no example '$example'; the examples are:" >&2
  for d in "$root"/examples/*/COS.DAT; do echo "  $(basename "$(dirname "$d")")" >&2; done
  exit 2
fi

if [ -n "${FRAME_BIN:-}" ]; then
  bin=$(cd "$FRAME_BIN" && pwd)
else
  "$root/tools/install-deps" run
  # The programs only: no test framework is needed to run an example.
  bin=$root/build/example
  cmake -S "$root" -B "$bin" -DCMAKE_BUILD_TYPE=Release -DFRAME_TESTS=OFF >/dev/null
  cmake --build "$bin" --target dircos framecalc framecheck frameplot framereport -j 4 >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/$example.XXXXXX")
cp "$src/COS.DAT" "$src/KARKp0.DAT" "$work"
cd "$work"
# The programs write code page 866 with CR LF line ends.
to_utf8() { iconv -f CP866 -t UTF-8 "$@" | tr -d '\r'; }

echo "== dircos reads COS.DAT, writes COS.RES"
"$bin/dircos/dircos" </dev/null 2>&1 | to_utf8
echo "== framecalc reads KARKp0.DAT; the operator answers: $(cat "$src/stdin.txt")"
"$bin/framecalc/framecalc" <"$src/stdin.txt" 2>&1 | to_utf8
echo "== KARK00.RES"
to_utf8 KARK00.RES
echo "== framecheck checks the run"
status=0
"$bin/framecheck/framecheck" || status=$?
echo "== framecheck exit status $status"
"$bin/framecheck/framecheck" --json >CHECK.JSON || true
echo "== frameplot draws it"
"$bin/frameplot/frameplot" </dev/null 2>&1 | to_utf8
echo "== framereport gathers the results"
"$bin/framereport/framereport" </dev/null 2>&1 | to_utf8
echo "== $work holds every file of the run:"
ls "$work"
echo "== the results page: $work/REPORT.HTML"
echo "   open it in a browser: xdg-open $work/REPORT.HTML (or the address file://$work/REPORT.HTML)"
