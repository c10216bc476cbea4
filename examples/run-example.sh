#!/bin/sh
# Runs one shipped example from scratch: installs what is missing
# (tools/install-deps run), builds the programs in build/example, and in a
# fresh scratch folder runs them. An example with the package's own files
# (COS.DAT, KARKp0.DAT) gets dircos on COS.DAT, framecalc on KARKp0.DAT with
# the operator's answer from stdin.txt, framecheck (its verdict also kept in
# CHECK.JSON), frameplot and framereport, the console and the report shown
# in UTF-8. An example with a MODEL.TOML gets framerun on it too, in the
# folder framerun/ of the scratch folder (the folder itself for an example
# that has only MODEL.TOML). The folder is kept for a look, and the last
# lines say where each results page REPORT.HTML is and how to open it.
#
#   examples/run-example.sh [example]      (default: portal-frame)
#
# With FRAME_BIN set to a build tree (build/dev), its programs are run and
# nothing is installed or built.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
example=${1:-portal-frame}
src=$root/examples/$example
if [ ! -f "$src/COS.DAT" ] && [ ! -f "$src/MODEL.TOML" ]; then
  echo "no example '$example'; the examples are:" >&2
  for d in "$root"/examples/*/; do
    if [ -f "$d/COS.DAT" ] || [ -f "$d/MODEL.TOML" ]; then echo "  $(basename "$d")" >&2; fi
  done
  exit 2
fi

if [ -n "${FRAME_BIN:-}" ]; then
  bin=$(cd "$FRAME_BIN" && pwd)
else
  "$root/tools/install-deps" run
  # The programs only: no test framework is needed to run an example.
  bin=$root/build/example
  cmake -S "$root" -B "$bin" -DCMAKE_BUILD_TYPE=Release -DFRAME_TESTS=OFF >/dev/null
  cmake --build "$bin" --target dircos framecalc framecheck frameplot framemodel framereport framerun -j 4 >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/$example.XXXXXX")
cd "$work"
# The programs write code page 866 with CR LF line ends.
to_utf8() { iconv -f CP866 -t UTF-8 "$@" | tr -d '\r'; }
pages=

if [ -f "$src/COS.DAT" ]; then
  cp "$src/COS.DAT" "$src/KARKp0.DAT" "$work"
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
  pages=$work/REPORT.HTML
fi

if [ -f "$src/MODEL.TOML" ]; then
  results=$work
  [ -f "$src/COS.DAT" ] && results=$work/framerun
  mkdir -p "$results"
  cp "$src/MODEL.TOML" "$results"
  echo "== framerun runs MODEL.TOML: framemodel, then framecalc, framecheck and frameplot per load case, then framereport"
  status=0
  (cd "$results" && "$bin/framerun/framerun" MODEL.TOML) || status=$?
  echo "== framerun exit status $status"
  pages="$pages $results/REPORT.HTML"
fi
echo "== $work holds every file of the run:"
ls "$work"
for page in $pages; do
  echo "== the results page: $page"
  echo "   open it in a browser: xdg-open $page (or the address file://$page; it loads nothing from the network)"
done
