#!/usr/bin/env python3
"""Runs frameplot on a shipped example's results and checks both pictures.

usage: check_pictures.py FRAMEPLOT EXAMPLE_DIR WORK_DIR [RSVG_CONVERT]

The example's expected st_S.DAT, st_DB.DAT and KARK00.RES are copied into
WORK_DIR (an example of examples/, or the beam_in_plan chain case, a simple
beam in the X-Y plane loaded along -Y). FRAME.SVG must show the supports of the table below (from the
example's README and index matrix), one deformed curve per bar, curved where
the report gives the bar end moments and straight where it gives none, the
closed-form elastic curve of the cantilever and of the simple beam, the view
the frame's shape calls for, and labels clear of every bar (up to 200 bars,
where frameplot searches for their places). MOMENTS.SVG must
show a diagram for every bar that bends, at the scale it states, the report's
end values and the axial forces by colour. Both are rendered by RSVG_CONVERT
and must not be blank. Exit status 77 (skipped) without a renderer.
"""
import os
import re
import struct
import sys

from svg_checks import (Failure, bar_lines, bezier, check, check_labels_clear, classes,
                        elements, off_chord, path_points, read_svg, render_and_count,
                        run_frameplot)

# Supports by node. Fully restrained bar ends are each a node of their own,
# so the building's two ground-floor diagonals have supports of their own
# (nodes 9 and 10). The Vierendeel girder is held across its plane only at
# the top ends of its end posts (nodes 2 and 20): one translation, a roller
# seen end on.
SUPPORTS = {
    "cantilever": {1: "fixed"},
    "simple-beam": {1: "pinned", 3: "roller"},
    "portal-frame": {1: "fixed", 4: "fixed"},
    "table-frame": {1: "fixed", 3: "fixed", 5: "fixed", 7: "fixed"},
    "building-frame": {1: "fixed", 3: "fixed", 5: "fixed", 7: "fixed", 9: "fixed", 10: "fixed"},
    "vierendeel-girder": {1: "pinned", 2: "roller", 19: "roller", 20: "roller"},
    "beam_in_plan": {1: "pinned", 3: "roller"},
    # Its 22 column feet, each a fully restrained bar end: a node of its own.
    "office-building": 22 * ["fixed"],
}
# frameplot places labels clear of the bars up to this many bars; beyond,
# where they are placed without a search, they may overlap.
LABELLED_BARS = 200

# The plane each plane frame is drawn in, and the local axis it bends about.
PLANE = {"cantilever": ("X-Z", "y"), "simple-beam": ("X-Z", "y"), "portal-frame": ("X-Z", "y"),
         "vierendeel-girder": ("X-Z", "y"), "beam_in_plan": ("X-Y", "z")}

# Axial forces that statics gives: the table's legs carry its weight; the
# girder's bottom chord is stretched and its top chord squeezed; the table's
# cross beams carry nothing.
AXIAL = {
    "table-frame": {1: "compression", 2: "compression", 3: "compression", 4: "compression",
                    6: None, 8: None},
    "vierendeel-girder": dict([(b, "tension") for b in range(2, 27, 3)] +
                              [(b, "compression") for b in range(3, 28, 3)]),
}


def end_forces(report):
    """The twelve local end forces of every bar: the lines of six (K, value)
    pairs, two per bar, in bar order."""
    pair = r"\s+(\d+)\s+(-?\.\d+E[+-]\d+)"
    forces = []
    with open(report, "rb") as f:
        for line in f.read().split(b"\r\n"):
            m = re.fullmatch((pair * 6).encode(), line)
            if m:
                forces += [float(m.group(2 * k + 2)) for k in range(6)]
    return [forces[12 * i:12 * i + 12] for i in range(len(forces) // 12)]


def node_translations(db):
    with open(db, "rb") as f:
        data = f.read()
    n = (len(data) - 2) // 12
    v = struct.unpack("<%df" % (3 * n), data[2:])
    return [(v[j], v[n + j], v[2 * n + j]) for j in range(n)]


def scale_of(root):
    text = [t.text for t in elements(root, "legend", "text") if t.get("id") == "scale"]
    m = re.search(r"translations x ([0-9.e+-]+)", text[0] if text else "")
    check(m, "no deformation scale on the picture")
    return float(m.group(1))


def check_beams(name, root, work):
    """Closed forms of beam theory against the drawn curves."""
    curves = {int(e.get("data-bar")): path_points(e.get("d"))[1]
              for e in elements(root, "deformed", "path")}
    bars = bar_lines(root)
    scale = scale_of(root)
    trans = node_translations(work + "/st_DB.DAT")
    if name == "cantilever":
        # Fixed at node 1, loaded across at node 2, 250 cm away:
        # w(x) = w(L) x^2 (3L - x) / (2 L^3).
        L, tip, cases = 250.0, trans[1][2], [(1, 0.0)]
        shape = lambda x: x * x * (3 * L - x) / (2 * L ** 3)
    elif name in ("simple-beam", "beam_in_plan"):
        # A point load at mid-span (node 2) of a 600 cm span:
        # w(x) = w(L/2) x (3 L^2 - 4 x^2) / L^3 for x up to L/2, symmetric;
        # along Z, or along Y for the beam in plan (screen up either way).
        L, cases = 600.0, [(1, 0.0), (2, 300.0)]
        tip = trans[1][2] if name == "simple-beam" else trans[1][1]
        shape = lambda x: min(x, L - x) * (3 * L * L - 4 * min(x, L - x) ** 2) / L ** 3
    else:
        return
    for bar, start in cases:
        x1, y1, x2, y2 = bars[bar]
        pixels = abs(x2 - x1) / (300.0 if name != "cantilever" else L)
        for k in range(21):
            px, py = bezier(curves[bar], k / 20)
            x = start + (px - x1) / pixels
            want = y1 - scale * pixels * tip * shape(x)
            check(abs(py - want) < 0.25,
                  "%s bar %d at x = %.1f cm: curve at y %.2f, beam theory %.2f" % (name, bar, x, py, want))


def check_frame(name, root, work):
    nbars = len(end_forces(work + "/KARK00.RES"))
    got = {int(e.get("data-node")): classes(e)[1] for e in elements(root, "support", "g")}
    want = SUPPORTS[name]
    if isinstance(want, list):
        # Too many nodes to list: the kinds, counted.
        got = sorted(got.values())
    check(got == want, "supports %s, want %s" % (got, want))

    curves = {}
    for e in elements(root, "deformed", "path"):
        bar = int(e.get("data-bar"))
        check(bar not in curves, "bar %d has two deformed curves" % bar)
        kind, points = path_points(e.get("d"))
        check(kind == "C", "bar %d is drawn as a chord" % bar)
        curves[bar] = points
    check(sorted(curves) == list(range(1, nbars + 1)), "deformed curves of bars %s" % sorted(curves))

    forces = end_forces(work + "/KARK00.RES")
    largest = max(abs(f[k]) for f in forces for k in (4, 5, 10, 11))
    # Past 200 bars a bar is a few pixels long: curved at all, if not visibly.
    curved = 0.3 if nbars <= LABELLED_BARS else 0.05
    for bar, f in enumerate(forces, 1):
        moment = max(abs(f[k]) for k in (4, 5, 10, 11))
        bend = off_chord(curves[bar])
        if moment >= 0.1 * largest:
            check(bend > curved, "bar %d carries %g kgf*cm but is drawn straight" % (bar, moment))
        elif moment <= 1e-4 * largest:
            check(bend < 0.05, "bar %d carries no moment but is drawn %.2f px off its chord" % (bar, bend))

    legend = " ".join(t.text or "" for t in elements(root, "legend", "text"))
    if name in PLANE:
        check("view normal to the %s plane" % PLANE[name][0] in legend, "%s not drawn in its plane" % name)
        for bar, (x1, y1, x2, y2) in bar_lines(root).items():
            check(abs(x1 - x2) < 0.01 or abs(y1 - y2) < 0.01,
                  "bar %d of the plane frame is drawn askew" % bar)
    else:
        check("isometric view" in legend, "%s not drawn in the isometric view" % name)
    check_beams(name, root, work)
    if nbars <= LABELLED_BARS:
        check_labels_clear(root, "FRAME.SVG")


def check_moments(name, root, work):
    forces = end_forces(work + "/KARK00.RES")
    largest = max(abs(f[k]) for f in forces for k in (4, 5, 10, 11))
    diagrams = {}
    for e in elements(root, "moment", "path"):
        diagrams.setdefault(int(e.get("data-bar")), []).append(e)
    for bar, f in enumerate(forces, 1):
        if name not in PLANE:
            break
        # Plane frames bend in their plane, about one local axis.
        axis = PLANE[name][1]
        if max(abs(f[k]) for k in ((4, 10) if axis == "y" else (5, 11))) >= 0.05 * largest:
            check(any("about-" + axis in classes(e) for e in diagrams.get(bar, [])),
                  "bar %d bends but has no diagram about local %s" % (bar, axis))

    text = [t.text for t in elements(root, "legend", "text") if t.get("id") == "moment-scale"]
    m = re.search(r"ordinate 1 cm = ([0-9.e+-]+) kgf\*cm", text[0] if text else "")
    check(m, "no moment scale on the picture")
    per_cm = float(m.group(1))
    # The drawn ordinates, against the stated scale: the longest ordinate is
    # the corner of a diagram furthest from its bar.
    bars = bar_lines(root)
    drawn = 0.0
    for bar, shapes in diagrams.items():
        x1, y1, x2, y2 = bars[bar]
        length = ((x2 - x1) ** 2 + (y2 - y1) ** 2) ** 0.5
        for e in shapes:
            for p in re.findall(r"-?[0-9.]+,-?[0-9.]+", e.get("d")):
                px, py = (float(v) for v in p.split(","))
                drawn = max(drawn, abs((x2 - x1) * (py - y1) - (y2 - y1) * (px - x1)) / length)
    frame_px = max(max(b[0], b[2]) for b in bars.values()) - min(min(b[0], b[2]) for b in bars.values())
    frame_py = max(max(b[1], b[3]) for b in bars.values()) - min(min(b[1], b[3]) for b in bars.values())
    check(0.03 <= drawn / max(frame_px, frame_py) <= 0.25,
          "largest ordinate %.1f px in a frame of %.1f px" % (drawn, max(frame_px, frame_py)))
    if name in PLANE:
        # Seen square on, the longest ordinate is the largest moment at the
        # stated scale; pixels per cm from a bar along X of known length.
        x1, y1, x2, y2 = bars[1 if name != "vierendeel-girder" else 2]
        span = {"cantilever": 250.0, "simple-beam": 300.0, "portal-frame": 400.0,
                "vierendeel-girder": 200.0, "beam_in_plan": 300.0}[name]
        per_px = span / ((x2 - x1) ** 2 + (y2 - y1) ** 2) ** 0.5
        check(abs(drawn * per_px * per_cm - largest) < 0.01 * largest + per_cm * per_px,
              "largest ordinate %.1f px is %g kgf*cm at the stated scale, the report gives %g"
              % (drawn, drawn * per_px * per_cm, largest))

    # On the tension side: below a sagging beam; at the windward column's
    # base, outside the frame.
    def corners(bar):
        return [tuple(float(v) for v in p.split(","))
                for e in diagrams[bar] for p in re.findall(r"-?[0-9.]+,-?[0-9.]+", e.get("d"))]
    if name in ("simple-beam", "beam_in_plan"):
        for bar in (1, 2):
            check(all(y >= bars[bar][1] - 0.01 for x, y in corners(bar)),
                  "the sagging moment of bar %d is not drawn below it" % bar)
    if name == "portal-frame":
        x_column, base = bars[1][0], max(bars[1][1], bars[1][3])
        check(min(x for x, y in corners(1) if abs(y - base) < 0.01) < x_column - 10,
              "the base moment of the windward column is not drawn on its windward side")

    # The values are the bars' internal moments: -F5 at a first end, F11 at
    # a second, as the legend says.
    signs = [t.text for t in elements(root, "legend", "text") if t.get("id") == "moment-sign"]
    check(signs and "My = -F5" in signs[0] and "My = F11" in signs[0], "no sign of the values: %s" % signs)
    values = [t.text for t in elements(root, "moment-value", "text")]
    if name == "simple-beam":
        check("-300000" in values, "mid-span moment P L / 4 not written: %s" % values)
    if name == "beam_in_plan":
        check("150000" in values, "mid-span moment P L / 4 not written: %s" % values)
    if name == "portal-frame":
        check("115010" in values, "the base moment of the report not written: %s" % values)

    for bar, want in AXIAL.get(name, {}).items():
        (line,) = [e for e in elements(root, "bar", "line") if int(e.get("data-bar")) == bar]
        kinds = [c for c in classes(line) if c in ("tension", "compression")]
        check(kinds == ([want] if want else []), "bar %d drawn as %s, want %s" % (bar, kinds, want))
    if len(forces) <= LABELLED_BARS:
        check_labels_clear(root, "MOMENTS.SVG")


def main():
    program, example, work = (os.path.abspath(p) for p in sys.argv[1:4])
    renderer = sys.argv[4] if len(sys.argv) > 4 else ""
    name = os.path.basename(example)
    expected = example + "/expected"
    run = run_frameplot(program, [expected + "/" + f for f in ("st_S.DAT", "st_DB.DAT", "KARK00.RES")], work)
    try:
        check(run.returncode == 0, "frameplot ended with status %d: %r" % (run.returncode, run.stderr))
        # No closed loop of the examples misses by more than its rounding.
        check(run.stdout == b"Stop - Program terminated.\r\n", "console: %r" % run.stdout)
        check_frame(name, read_svg(work + "/FRAME.SVG"), work)
        check_moments(name, read_svg(work + "/MOMENTS.SVG"), work)
        if not renderer or not os.access(renderer, os.X_OK):
            print("check_pictures: %s: no rsvg-convert, pictures not rendered" % name)
            sys.exit(77)
        # The deformed curves' red; the diagrams' amber at their opacity on white.
        for svg, colour in (("FRAME", (0xd1, 0x40, 0x1f)), ("MOMENTS", (0xf4, 0xdb, 0xac))):
            area, inked, (coloured,) = render_and_count(renderer, work + "/%s.SVG" % svg,
                                                        work + "/%s.png" % svg, [colour])
            check(inked > 0.01 * area and coloured > 500,
                  "%s.png is blank: %d of %d pixels inked, %d in the shape's colour"
                  % (svg, inked, area, coloured))
    except Failure as f:
        print("check_pictures: %s: %s" % (name, f))
        sys.exit(1)
    print("check_pictures: %s: pictures as they should be" % name)


main()
