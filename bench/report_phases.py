#!/usr/bin/env python3
"""Where the time goes while REPORT.HTML of the 999-bar building (the page
bench/report_ready.py times) is read and drawn, from Chromium's own trace
(the devtools.timeline and blink categories the DevTools performance panel
records): the page loaded ROUNDS times in one headless session and, per
load, the milliseconds of
  parse      the HTML parser outside the page's script (the page's data above all),
  script     the page's script: the data's JSON.parse and building the drawing,
             with the style and layout it asks for,
  style      styling elements (UpdateLayoutTree), in the script and after it,
  layout, pre-paint, paint   the same for the later steps of rendering,
  to the end of parsing      from the first byte parsed,
medians over the loads after the first.

    bench/report_phases.py BUILD_DIR [ROUNDS]     (default 7; /usr/bin/python3)
"""
import json
import os
import shutil
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, ROOT)
import report_ready  # noqa: E402
browser = report_ready.browser

PHASES = [("parse", None), ("script", "EvaluateScript"), ("style", "UpdateLayoutTree"), ("layout", "Layout"),
          ("pre-paint", "PrePaint"), ("paint", "Paint")]


def loads_of(trace, page):
    """Per load of `page`: {phase: ms}."""
    events = [e for e in trace["traceEvents"] if e.get("ph") == "X"]
    url = "file://" + os.path.abspath(page)
    starts = sorted((e for e in events if e["name"] == "ParseHTML" and
                     e.get("args", {}).get("beginData", {}).get("url") == url and
                     e["args"]["beginData"].get("startLine") == 0), key=lambda e: e["ts"])
    out = []
    for first in starts:
        thread = [e for e in events if (e["pid"], e["tid"]) == (first["pid"], first["tid"]) and e["ts"] >= first["ts"]]
        ends = [e["ts"] + e["dur"] for e in thread if e["name"] == "Document::FinishedParsing"]
        if not ends:
            continue
        within = [e for e in thread if e["ts"] < min(ends)]
        total = lambda name: sum(e["dur"] for e in within if e["name"] == name) / 1000
        load = {phase: total(name) for phase, name in PHASES if name}
        load["parse"] = total("ParseHTML") - load["script"]
        load["to the end of parsing"] = (min(ends) - first["ts"]) / 1000
        out.append(load)
    return out


def main(build, rounds):
    work = tempfile.mkdtemp(prefix="frame-bench-")
    pages, size = report_ready.make_pages(build, work)
    page = dict(pages)["999 bars"]
    trace_file = os.path.join(work, "trace.json")
    seconds = 10 + 2 * rounds  # the trace is written when this ends
    flags = ["--trace-startup=devtools.timeline,blink,v8", "--trace-startup-format=json",
             "--trace-startup-file=" + trace_file, "--trace-startup-duration=%d" % seconds]
    began = time.monotonic()
    d = browser.session(flags=flags)
    try:
        for _ in range(rounds + 1):
            d.get("about:blank")
            browser.load(d, page)
            time.sleep(0.3)  # the frames after the load, apart from the next load
        time.sleep(max(0.0, seconds + 3 - (time.monotonic() - began)))
    finally:
        d.quit()
    with open(trace_file) as f:
        loads = loads_of(json.load(f), page)[1:]
    shutil.rmtree(work)
    if not loads:
        sys.exit("no load of the page in the trace")
    print("the 999-bar page (%d KB), medians of %d loads, ms" % (size // 1024, len(loads)))
    for phase in [p for p, _ in PHASES] + ["to the end of parsing"]:
        print("%-22s %6.1f" % (phase, statistics.median(l[phase] for l in loads)))


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), int(sys.argv[2]) if len(sys.argv) > 2 else 7)
