#!/bin/sh
# Renders the pictures of the documentation into PNG with rsvg-convert
# (Debian's librsvg2-bin): the two figures of model-file.md from their SVG,
# and the README's pictures: frameplot on the golden results of two examples
# and their COS.DAT, FRAME.SVG and MOMENTS.SVG of each. Needs a dev build (tools/run-tests).
#
#   docs/render_pictures.sh
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
for figure in local-axes end-forces; do
  rsvg-convert -b white -o "$root/docs/$figure.png" "$root/docs/$figure.svg"
done
frameplot=$root/build/dev/frameplot/frameplot
work=$(mktemp -d "${TMPDIR:-/tmp}/pictures.XXXXXX")
trap 'rm -rf "$work"' EXIT
for example in vierendeel-girder building-frame; do
  mkdir "$work/$example"
  cp "$root/examples/$example/expected/st_S.DAT" "$root/examples/$example/expected/st_DB.DAT" \
     "$root/examples/$example/expected/KARK00.RES" "$root/examples/$example/COS.DAT" "$work/$example"
  (cd "$work/$example" && "$frameplot" >/dev/null)
  rsvg-convert -b white -o "$root/docs/frameplot_${example}_frame.png" "$work/$example/FRAME.SVG"
  rsvg-convert -b white -o "$root/docs/frameplot_${example}_moments.png" "$work/$example/MOMENTS.SVG"
done
