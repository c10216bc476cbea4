#!/usr/bin/env python3
"""Runs frameplot on a case folder and checks the FRAME.SVG it writes.

usage: check_svg.py FRAMEPLOT CASE_DIR WORK_DIR

The picture must parse as XML, hold one <line> per bar in the undeformed and
in the deformed group, keep every point inside its view box, and state its
scale. For a one-bar case (the cantilever, bar along a global axis, fixed at
its second end) the first end must be drawn moved by exactly the scaled
translation of st_DB.DAT, and the second not at all.
"""
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"


def fail(text):
    print("check_svg: " + text)
    sys.exit(1)


def check_cantilever(work, shapes, scale):
    with open(work + "/st_S.DAT", "rb") as f:
        f.readline()
        length = float(f.readline())
    with open(work + "/st_DB.DAT", "rb") as f:
        data = f.read()
    nodes = (len(data) - 2) // 12
    # X, Y and Z of node 1: the first float of each block.
    tx, ty, tz = (struct.unpack_from("<f", data, 2 + 4 * k * nodes)[0] for k in range(3))
    (ux1, uy1, ux2, uy2), = shapes["undeformed"]
    (dx1, dy1, dx2, dy2), = shapes["deformed"]
    # Isometric view: every global axis is drawn at the same pixels per cm,
    # so the bar itself gives them; screen y grows downwards.
    pixels = math.hypot(ux2 - ux1, uy2 - uy1) / length
    want_x = scale * pixels * (tx - ty) * math.cos(math.pi / 6)
    want_y = -scale * pixels * (tz - (tx + ty) / 2)
    if abs((dx1 - ux1) - want_x) > 0.011 or abs((dy1 - uy1) - want_y) > 0.011:
        fail("tip drawn moved by (%.2f, %.2f), want (%.2f, %.2f)"
             % (dx1 - ux1, dy1 - uy1, want_x, want_y))
    if (dx2, dy2) != (ux2, uy2):
        fail("the fixed end moved")


def main():
    program, case, work = (os.path.abspath(p) for p in sys.argv[1:4])
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(case, work, ignore=shutil.ignore_patterns("expected*", "README", "stdin.txt"))
    run = subprocess.run([program], cwd=work, stdin=subprocess.DEVNULL, capture_output=True)
    if run.returncode != 0:
        fail("frameplot ended with status %d: %r" % (run.returncode, run.stderr))

    with open(work + "/st_S.DAT", "rb") as f:
        nbars = int(f.readline())
    root = ET.parse(work + "/FRAME.SVG").getroot()
    if root.tag != SVG + "svg":
        fail("root element is %s" % root.tag)
    _, _, width, height = (float(v) for v in root.get("viewBox").split())

    shapes = {}
    for group in root.iter(SVG + "g"):
        name = group.get("id")
        if name not in ("undeformed", "deformed"):
            continue
        lines = [[float(line.get(k)) for k in ("x1", "y1", "x2", "y2")]
                 for line in group.iter(SVG + "line")]
        if len(lines) != nbars or len(list(group)) != nbars:
            fail("%s holds %d elements for %d bars" % (name, len(list(group)), nbars))
        for x1, y1, x2, y2 in lines:
            if not (0 <= min(x1, x2) and max(x1, x2) <= width and
                    0 <= min(y1, y2) and max(y1, y2) <= height):
                fail("a bar of %s leaves the picture" % name)
        shapes[name] = lines
    if set(shapes) != {"undeformed", "deformed"}:
        fail("groups found: %s" % sorted(shapes))

    scale_text = [t.text for t in root.iter(SVG + "text") if t.get("id") == "scale"]
    match = re.search(r"translations x ([0-9.e+-]+)", scale_text[0] if scale_text else "")
    if not match:
        fail("no scale on the picture")
    scale = float(match.group(1))

    if nbars == 1:
        check_cantilever(work, shapes, scale)
    print("check_svg: %s: %d bars in each shape, scale %g" % (os.path.basename(case), nbars, scale))


main()
