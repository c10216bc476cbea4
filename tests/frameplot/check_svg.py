#!/usr/bin/env python3
"""Runs frameplot on a case folder and checks the FRAME.SVG it writes.

usage: check_svg.py FRAMEPLOT CASE_DIR WORK_DIR

The picture must parse as XML, hold one <line> per bar in the undeformed and
in the deformed group, keep every point inside its view box, and state its
scale. For a one-bar case (the cantilever) the moved end must lie off the
undeformed one by exactly the scaled translation of st_DB.DAT, as drawn.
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
        if group.get("id") in ("undeformed", "deformed"):
            lines = [[float(line.get(k)) for k in ("x1", "y1", "x2", "y2")]
                     for line in group.iter(SVG + "line")]
            if len(lines) != nbars or len(list(group)) != nbars:
                fail("%s holds %d elements for %d bars" % (group.get("id"), len(list(group)), nbars))
            for x1, y1, x2, y2 in lines:
                if not all(0 <= x <= width for x in (x1, x2)) or not all(0 <= y <= height for y in (y1, y2)):
                    fail("a bar of %s leaves the picture" % group.get("id"))
            shapes[group.get("id")] = lines
    if set(shapes) != {"undeformed", "deformed"}:
        fail("groups found: %s" % sorted(shapes))

    scale_text = [t.text for t in root.iter(SVG + "text") if t.get("id") == "scale"]
    match = re.search(r"translations x ([0-9.e+-]+)", scale_text[0] if scale_text else "")
    if not match:
        fail("no scale on the picture")
    scale = float(match.group(1))

    if nbars == 1:
        # Isometric view: a bar of length L along X is drawn L*s pixels long;
        # a translation t along Z moves its end t*s pixels up.
        with open(work + "/st_S.DAT", "rb") as f:
            f.readline()
            length = float(f.readline())
        with open(work + "/st_DB.DAT", "rb") as f:
            data = f.read()
        nodes = (len(data) - 2) // 12
        tx, ty, tz = (struct.unpack_from("<f", data, 2 + 4 * (k * nodes))[0] for k in range(3))
        if (tx, ty) != (0.0, 0.0):
            fail("the cantilever check wants a tip moving along Z only")
        (ux1, uy1, ux2, uy2), = shapes["undeformed"]
        (dx1, dy1, dx2, dy2), = shapes["deformed"]
        pixels = math.hypot(ux2 - ux1, uy2 - uy1) / length
        want = -scale * tz * pixels
        if abs(dx1 - ux1) > 0.011 or abs((dy1 - uy1) - want) > 0.011:
            fail("tip drawn moved by (%.2f, %.2f), want (0, %.2f)" % (dx1 - ux1, dy1 - uy1, want))
        if (dx2, dy2) != (ux2, uy2):
            fail("the fixed end moved")
    print("check_svg: %s: %d bars in each shape, scale %g" % (case, nbars, scale))


main()
