#!/usr/bin/env python3
"""How long REPORT.HTML of the largest model takes to draw, against an empty
page: the time from asking headless chromium for a page until its body has
data-ready="1", for
  - an empty page (a file whose only script sets data-ready at once),
  - the page of the one-bar cantilever (framereport's fixed cost: its
    script, style and tables with next to no data),
  - the page of a 999-bar braced building (7 x 4 bays, 9 storeys),
in ROUNDS interleaved rounds in one browser session; the medians and the
ratios to the empty page. The target: the 999-bar page within 3 times. (The
page's tables are filled when they come into view, so this is the drawing
and the page's data.)

    bench/report_ready.py BUILD_DIR [ROUNDS]     (default 9; /usr/bin/python3)
"""
import os
import shutil
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "framereport"))
sys.path.insert(0, os.path.join(ROOT, "tests", "framereport", "browser"))
import models  # noqa: E402
import browser  # noqa: E402


def make_pages(build, work):
    """The three pages in `work`: [(name, path)], and the 999-bar page's size."""
    empty = os.path.join(work, "empty.html")
    with open(empty, "w") as f:
        f.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><link rel=\"icon\" href=\"data:,\">"
                "<title>empty</title></head><body><script>document.body.setAttribute('data-ready', '1')"
                "</script></body></html>\n")
    cantilever = os.path.join(work, "cantilever")
    os.makedirs(cantilever)
    src = os.path.join(ROOT, "examples", "cantilever")
    shutil.copy(os.path.join(src, "COS.DAT"), cantilever)
    for f in ("KARK00.RES", "st_S.DAT", "st_DB.DAT"):
        shutil.copy(os.path.join(src, "expected", f), cantilever)
    models.subprocess.run([models.programs(build)["framereport"]], cwd=cantilever, check=True, capture_output=True)
    large = os.path.join(work, "999")
    run = models.make(build, large, "plain-7x4x9-1,5")
    if run.returncode != 0:
        sys.exit(run.stderr.decode(errors="replace"))
    size = os.path.getsize(os.path.join(large, "REPORT.HTML"))
    return [("empty page", empty), ("one bar", os.path.join(cantilever, "REPORT.HTML")),
            ("999 bars", os.path.join(large, "REPORT.HTML"))], size


def main(build, rounds):
    work = tempfile.mkdtemp(prefix="frame-bench-")
    pages, size = make_pages(build, work)
    times = {name: [] for name, _ in pages}
    d = browser.session()
    try:
        for name, path in pages:  # one unmeasured load each: the files in the cache
            browser.load(d, path)
        for _ in range(rounds):
            for name, path in pages:
                d.get("about:blank")
                start = time.monotonic()
                browser.load(d, path)
                times[name].append(time.monotonic() - start)
    finally:
        d.quit()
        shutil.rmtree(work)
    base = statistics.median(times["empty page"])
    print("page        median ms  ratio to the empty page   (%d rounds; the 999-bar page is %d KB)"
          % (rounds, size // 1024))
    for name, _ in pages:
        m = statistics.median(times[name])
        print("%-10s %9.1f  %6.2f" % (name, 1000 * m, m / base))


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), int(sys.argv[2]) if len(sys.argv) > 2 else 9)
