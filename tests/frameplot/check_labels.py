#!/usr/bin/env python3
"""Which numbers the pictures write, by --labels and by the size of the frame.

usage: check_labels.py FRAMEPLOT EXAMPLES_DIR WORK_DIR

Up to 200 bars both pictures write every number by default; above, none,
and the legends say how to have them. --labels chooses: bar numbers (and the
moment values, which belong to the bars), node numbers, both or none.
"""
import os
import sys

from svg_checks import Failure, check, classes, elements, read_svg, run_frameplot

NOTE = "no numbers written above 200 bars: frameplot --labels all writes them"
BOTH = ({"node-number", "bar-number"}, {"bar-number", "moment-value"})
CASES = [
    # (example, arguments, label kinds on FRAME.SVG, on MOMENTS.SVG, the note shown)
    ("portal-frame", [], *BOTH, False),
    ("portal-frame", ["--labels", "none"], set(), set(), False),
    ("portal-frame", ["--labels=bars"], {"bar-number"}, {"bar-number", "moment-value"}, False),
    ("portal-frame", ["--labels", "nodes"], {"node-number"}, set(), False),
    ("office-building", [], set(), set(), True),
    ("office-building", ["--labels", "all"], *BOTH, False),
    ("office-building", ["--labels", "nodes"], {"node-number"}, set(), False),
]
KINDS = {"node-number", "bar-number", "moment-value"}


def main():
    program, examples, work = (os.path.abspath(p) for p in sys.argv[1:4])
    for k, (example, args, frame, moments, note) in enumerate(CASES):
        expected = "%s/%s/expected" % (examples, example)
        files = [expected + "/" + f for f in ("st_S.DAT", "st_DB.DAT", "KARK00.RES")]
        run = run_frameplot(program, files, "%s/%d" % (work, k), args)
        try:
            check(run.returncode == 0, "frameplot ended with status %d: %r" % (run.returncode, run.stderr))
            for svg, want in (("FRAME", frame), ("MOMENTS", moments)):
                root = read_svg("%s/%d/%s.SVG" % (work, k, svg))
                got = {c for e in elements(root, "label") for c in classes(e) if c in KINDS}
                check(got == want, "%s.SVG writes %s, want %s" % (svg, sorted(got), sorted(want)))
                legend = [t.text for t in elements(root, "legend", "text")]
                check((NOTE in legend) == note, "%s.SVG %s the note" % (svg, "lacks" if note else "has"))
        except Failure as f:
            print("check_labels: %s %s: %s" % (example, " ".join(args), f))
            sys.exit(1)
    print("check_labels: %d choices of labels as they should be" % len(CASES))


main()
