#!/usr/bin/env python3
"""Titles of every kind on both pictures of the portal frame.

usage: check_titles.py FRAMEPLOT EXAMPLE_DIR WORK_DIR [RSVG_CONVERT]

The portal's expected results are copied into a folder per title, the title
line of KARK00.RES replaced. Both pictures must parse as XML, show the title
as its text (code page 866 read as such, blanks round it dropped, control
bytes as '?', tab and CR kept as character references, the title's 80
columns only), keep the markup of the title as text, and render with
RSVG_CONVERT. Exit status 77 (skipped) without a renderer, once the XML is
checked.
"""
import os
import sys

from svg_checks import Failure, SVG, check, read_svg, render_and_count, run_frameplot

CYRILLIC = "ПОРТАЛЬНАЯ РАМА С ЗАЩЕМЛЁННЫМИ ОПОРАМИ И РИГЕЛЕМ ИЗ ДВУТАВРА ПО ЧЕРТЕЖУ КМ"
TITLES = [
    # (what, the bytes of the title line after its 10 blanks, the text shown)
    ("eighty Cyrillic letters", CYRILLIC.encode("cp866"), CYRILLIC),
    ("ampersand and angle brackets", b"A & B < C > D &amp;", "A & B < C > D &amp;"),
    ("a closing script tag", b"</script><script>alert(1)</script>", "</script><script>alert(1)</script>"),
    ("an attribute break-out", b'"><svg onload=alert(1)>', '"><svg onload=alert(1)>'),
    ("control bytes", b"A\x01B\x1bC\x7fD\tE\rF\x00G", "A?B?C?D\tE\rF?G"),
    ("a line of ten thousand letters", "Ж".encode("cp866") * 10000, "Ж" * 80),
]


def shown_title(root):
    titles = [e for e in root.iter(SVG + "text") if e.get("class") == "title"]
    check(len(titles) == 1, "%d titles" % len(titles))
    return titles[0].text


def main():
    program, example, work = (os.path.abspath(p) for p in sys.argv[1:4])
    renderer = sys.argv[4] if len(sys.argv) > 4 else ""
    expected = example + "/expected"
    with open(expected + "/KARK00.RES", "rb") as f:
        lines = f.read().split(b"\r\n")
    for k, (what, title, shown) in enumerate(TITLES):
        source, folder = "%s/report-%d" % (work, k), "%s/%d" % (work, k)
        os.makedirs(source, exist_ok=True)
        with open(source + "/KARK00.RES", "wb") as f:
            f.write(b"\r\n".join([b" " * 10 + title.ljust(80)] + lines[1:]))
        run = run_frameplot(program, [expected + "/st_S.DAT", expected + "/st_DB.DAT",
                                      source + "/KARK00.RES"], folder)
        try:
            check(run.returncode == 0, "frameplot ended with status %d: %r" % (run.returncode, run.stderr))
            for svg in ("FRAME", "MOMENTS"):
                root = read_svg("%s/%s.SVG" % (folder, svg))
                check(shown_title(root) == shown, "%s.SVG shows %r" % (svg, shown_title(root)))
                check(sum(1 for _ in root.iter(SVG + "script")) == 0, "%s.SVG holds a script" % svg)
                check(all(e.get("onload") is None for e in root.iter()), "%s.SVG has an onload" % svg)
                if renderer and os.access(renderer, os.X_OK):
                    area, inked, _ = render_and_count(renderer, "%s/%s.SVG" % (folder, svg),
                                                      "%s/%s.png" % (folder, svg), [])
                    check(inked > 0.01 * area, "%s.png is blank" % svg)
        except Failure as f:
            print("check_titles: %s: %s" % (what, f))
            sys.exit(1)
    if not renderer or not os.access(renderer, os.X_OK):
        print("check_titles: no rsvg-convert, the XML of %d titles checked, not rendered" % len(TITLES))
        sys.exit(77)
    print("check_titles: %d titles shown as text on both pictures" % len(TITLES))


main()
