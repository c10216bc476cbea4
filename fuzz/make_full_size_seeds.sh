#!/usr/bin/env bash
# Writes the seeds of the largest model the package takes: a braced building
# of 999 bars (bench/make_building.py 7 4 9 1,5; NEQ 2160, JH
# 251), its lengths and angles through dircos as an operator copies them,
# analysed by framecalc. Each target gets its input as its own seed,
# fuzz/corpus/<target>/building_999:
#   dircos     COS.DAT (52 KB)
#   framecalc  KARKp0.DAT (166 KB), 0x00, the operator's answer
#   frameplot  flags 0, the sizes of st_S.DAT and st_DB.DAT, st_S.DAT,
#              st_DB.DAT, KARK00.RES (690 KB in all)
#   read_free  a read recipe byte, then the model's index matrix three times
#              over (165 KB of integers that every kind of item reads, so
#              the reads go on to the end of the file)
#
#   fuzz/make_full_size_seeds.sh [build folder, default build/dev]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${1:-build/dev}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 bench/make_building.py 7 4 9 1,5 "$work" >/dev/null
(cd "$work" && "$build/dircos/dircos" >/dev/null)
python3 bench/make_building.py 7 4 9 1,5 "$work" >/dev/null
(cd "$work" && "$build/framecalc/framecalc" <stdin.txt >/dev/null)

python3 - "$work" "$root/fuzz/corpus" <<'PY'
import os, sys
work, corpus = sys.argv[1], sys.argv[2]
def read(name):
    with open(os.path.join(work, name), "rb") as f:
        return f.read()
def seed(target, data):
    with open(os.path.join(corpus, target, "building_999"), "wb") as f:
        f.write(data)
    print(f"fuzz/corpus/{target}/building_999: {len(data)} bytes")
seed("dircos", read("COS.DAT"))
seed("framecalc", read("KARKp0.DAT") + b"\0" + read("stdin.txt"))
side, nodes = read("st_S.DAT"), read("st_DB.DAT")
seed("frameplot", b"\0" + len(side).to_bytes(4, "little") + len(nodes).to_bytes(4, "little") +
     side + nodes + read("KARK00.RES"))
lines = read("KARKp0.DAT").split(b"\r\n")
index = [l for l in lines if len(l.split()) == 12 and all(w.isdigit() for w in l.split())]
seed("read_free", b"\x12" + b"".join(l + b"\r\n" for l in index) * 3)
PY
