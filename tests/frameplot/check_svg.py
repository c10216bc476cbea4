#!/usr/bin/env python3
"""Runs frameplot on a case folder of side files alone and checks FRAME.SVG.

usage: check_svg.py FRAMEPLOT CASE_DIR WORK_DIR

Without a report the deformed bars are chords: the picture must parse as
XML, hold one bar and one chord per bar, keep every point inside its view
box, keep its labels clear of the bars, and state its scale. For a one-bar
case (the cantilever, bar along a global axis) each end of the chord must be
drawn moved by exactly the scaled translation of st_DB.DAT.
"""
import math
import os
import re
import struct
import sys

from svg_checks import (Failure, bar_lines, check, check_labels_clear, elements, path_points,
                        read_svg, run_frameplot)


def check_cantilever(work, bars, chords, scale):
    with open(work + "/st_S.DAT", "rb") as f:
        f.readline()
        length = float(f.readline())
    with open(work + "/st_DB.DAT", "rb") as f:
        data = f.read()
    nodes = (len(data) - 2) // 12
    (ux1, uy1, ux2, uy2), = bars.values()
    (d1, d2), = chords.values()
    # Square on to the bar's plane: every axis in it at the same pixels per
    # cm, which the bar itself gives; screen y grows downwards.
    pixels = math.hypot(ux2 - ux1, uy2 - uy1) / length
    for node, (ux, uy), (dx, dy) in ((0, (ux1, uy1), d1), (1, (ux2, uy2), d2)):
        tx, ty, tz = (struct.unpack_from("<f", data, 2 + 4 * (k * nodes + node))[0] for k in range(3))
        want = (scale * pixels * tx, -scale * pixels * tz)
        check(abs((dx - ux) - want[0]) < 0.011 and abs((dy - uy) - want[1]) < 0.011,
              "node %d drawn moved by (%.2f, %.2f), want (%.2f, %.2f)"
              % (node + 1, dx - ux, dy - uy, want[0], want[1]))


def main():
    program, case, work = (os.path.abspath(p) for p in sys.argv[1:4])
    files = [os.path.join(case, f) for f in ("st_S.DAT", "st_DB.DAT")]
    run = run_frameplot(program, files, work)
    try:
        check(run.returncode == 0, "frameplot ended with status %d: %r" % (run.returncode, run.stderr))
        with open(work + "/st_S.DAT", "rb") as f:
            nbars = int(f.readline())
        root = read_svg(work + "/FRAME.SVG")
        _, _, width, height = (float(v) for v in root.get("viewBox").split())
        bars = bar_lines(root)
        check(sorted(bars) == list(range(1, nbars + 1)), "bars %s for %d bars" % (sorted(bars), nbars))
        chords = {}
        for e in elements(root, "deformed", "path"):
            kind, points = path_points(e.get("d"))
            check(kind == "L", "bar %s is curved without a report" % e.get("data-bar"))
            chords[int(e.get("data-bar"))] = points
        check(sorted(chords) == list(range(1, nbars + 1)), "chords %s for %d bars" % (sorted(chords), nbars))
        for points in [[(x1, y1), (x2, y2)] for x1, y1, x2, y2 in bars.values()] + list(chords.values()):
            for x, y in points:
                check(0 <= x <= width and 0 <= y <= height, "a bar leaves the picture")
        text = [t.text for t in elements(root, "legend", "text") if t.get("id") == "scale"]
        m = re.search(r"translations x ([0-9.e+-]+)", text[0] if text else "")
        check(m, "no scale on the picture")
        if nbars == 1:
            check_cantilever(work, bars, chords, float(m.group(1)))
        check_labels_clear(root, "FRAME.SVG")
    except Failure as f:
        print("check_svg: %s: %s" % (os.path.basename(case), f))
        sys.exit(1)
    print("check_svg: %s: %d bars and chords" % (os.path.basename(case), nbars))


main()
