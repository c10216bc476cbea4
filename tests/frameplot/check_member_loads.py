#!/usr/bin/env python3
"""frameplot on a model with a member load, as framemodel leaves it.

usage: check_member_loads.py FRAMECALC FRAMEPLOT FRAMEMODEL MODEL_TOML CONTINUOUS_TOML WORK_DIR

A simple beam of one bar, 600 cm along X, pinned at its first end and on a
roller at its second, carries 1 kgf/cm down along its whole length. Its
KARKp0.DAT holds the equivalent nodal loads (the moments -Q_f at the free
rotations), its MODEL.JSON the load and the bar's fixed-end forces Q_f, as
framemodel writes them. framecalc runs in the case folder, then frameplot:
MOMENTS.SVG must show the parabola of beam theory, w L^2 / 8 = 45000 kgf*cm
at mid-span (sagging, negative as the bar's internal My), and FRAME.SVG the
deflection 5 w L^4 / 384 E I at mid-span, both at the scales they state.
The same with the case in a folder of its own below MODEL.JSON; a MODEL.JSON
of another KARKp0.DAT, or one that is not such a document, is refused. Last,
framemodel on MODEL_TOML (the documentation's example, with loads along its
bars), then framecalc and frameplot in each case folder: every loaded bar is
drawn deflected under its loads, and both pictures say so. And the
continuous beam of the examples (CONTINUOUS_TOML): MOMENTS.SVG writes the
sagging moment within each span where the support moment is larger, and
states its sign against the true end forces; one case's results copied
into the other's folder are refused as an earlier run's; and its files in a
folder of their own, without MODEL.JSON, draw with the note that the
pictures show the nodal loads only.
"""
import json
import os
import re
import shutil
import subprocess
import sys

from svg_checks import Failure, bar_lines, check, elements, read_svg

L, W, E, IY = 600.0, -1.0, 2.1e6, 8356.0
QF = [0, 0, -W * L / 2, 0, W * L * L / 12, 0, 0, 0, -W * L / 2, 0, -W * L * L / 12, 0]
MODEL = ("SIMPLE BEAM UNDER A UNIFORM LOAD\r\n3 1\r\n2.1E6\r\n53.8\r\n8.1E5\r\n600\r\n"
         "0 90 90 90 0 90 90 90 0\r\n20.1 8356 604\r\n0 0 0 0 1 0 2 0 0 0 3 0\r\n"
         "%g 0 %g\r\n" % (-QF[4], -QF[10]))


def fnv1a64(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xffffffffffffffff
    return "%016x" % h


def model_json(folder, digest):
    bar = {"number": 1, "name": None, "nodes": ["A", "B"], "section": "IPE300", "material": "steel",
           "length": L, "rotation": [1, 0, 0, 0, 1, 0, 0, 0, 1], "EA": E * 53.8, "EIy": E * IY,
           "EIz": E * 604, "GJ": 8.1e5 * 20.1, "index": [0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 3, 0]}
    case = {"name": "dead", "folder": folder, "answer": [1, 1], "model_digest": digest,
            "nodal_loads": {},
            "member_loads": {"1": [{"kind": "distributed", "axis": "z", "x1": 0, "x2": L, "w1": W, "w2": W}]},
            "fixed_end_forces": {"1": QF}, "held_loads": {}}
    return {"format": "frame MODEL.JSON", "version": 1, "title": "Simple beam",
            "source": {"file": "beam.toml", "format": "toml"}, "units": {"length": "cm", "force": "kgf"},
            "scale": {"length": 1, "force": 1}, "plane": "xz",
            "nodes": [{"name": "A", "xyz": [0, 0, 0]}, {"name": "B", "xyz": [L, 0, 0]}],
            "bars": [bar], "supports": {"A": [True, True, True, True, False, True],
                                        "B": [False, True, True, True, False, True]},
            "numbering": {"order": "as-given", "neq": 3, "half_band": 2, "half_band_as_given": 2,
                          "unknowns": {"A": [0, 0, 0, 0, 1, 0], "B": [2, 0, 0, 0, 3, 0]}},
            "load_cases": [case], "combinations": []}


def make_case(top, case, json_text=None, model=MODEL):
    """The case folder `case` below `top` ("." for MODEL.JSON beside the
    results), with framecalc run in it."""
    shutil.rmtree(top, ignore_errors=True)
    folder = os.path.join(top, case)
    os.makedirs(folder)
    with open(folder + "/KARKp0.DAT", "wb") as f:
        f.write(MODEL.encode())
    run = subprocess.run([FRAMECALC], cwd=folder, input=b"1 1\r\n", capture_output=True)
    check(run.returncode == 0, "framecalc ended with status %d: %r" % (run.returncode, run.stderr))
    with open(os.path.join(top, "MODEL.JSON"), "w") as f:
        f.write(json_text if json_text is not None else json.dumps(model_json(case, fnv1a64(MODEL.encode()))))
    if model != MODEL:
        with open(folder + "/KARKp0.DAT", "wb") as f:
            f.write(model.encode())
    return folder


def stated(root, pattern):
    text = " ".join(t.text or "" for t in elements(root, "legend", "text"))
    m = re.search(pattern, text)
    check(m, "the legend does not state %r: %r" % (pattern, text))
    return float(m.group(1))


def check_pictures(folder):
    frame, moments = read_svg(folder + "/FRAME.SVG"), read_svg(folder + "/MOMENTS.SVG")
    x1, y1, x2, y2 = bar_lines(frame)[1]
    per_cm = (x2 - x1) / L
    # The deflected axis, through its stations, and the deflection of beam theory.
    (curve,) = [e for e in elements(frame, "loaded", "path")]
    points = [tuple(float(v) for v in p.split(",")) for p in re.findall(r"-?[0-9.]+,-?[0-9.]+", curve.get("d"))]
    sag = max(py - y1 for px, py in points)
    scale = stated(frame, r"translations x ([0-9.e+-]+)")
    want = 5 * -W * L ** 4 / (384 * E * IY)
    check(abs(sag / (scale * per_cm) - want) < 0.01 * want,
          "mid-span deflection %.5f cm drawn, beam theory %.5f" % (sag / (scale * per_cm), want))
    check(abs(stated(frame, r"largest deflection ([0-9.e+-]+) cm, within bar 1") - want) < 0.01 * want,
          "the largest deflection stated")
    # The moment: a parabola under the bar (tension at the bottom), its peak
    # written as the bar's internal My.
    x1, y1, x2, y2 = bar_lines(moments)[1]
    per_cm = (x2 - x1) / L
    (diagram,) = [e for e in elements(moments, "moment", "path")]
    points = [tuple(float(v) for v in p.split(",")) for p in re.findall(r"-?[0-9.]+,-?[0-9.]+", diagram.get("d"))]
    ms = stated(moments, r"ordinate 1 cm = ([0-9.e+-]+) kgf\*cm")
    peak = max(points, key=lambda p: p[1])
    check(abs((peak[1] - y1) / per_cm * ms - 45000) < 450, "mid-span ordinate %g kgf*cm" % ((peak[1] - y1) / per_cm * ms))
    check(abs(peak[0] - (x1 + x2) / 2) < 0.02 * (x2 - x1), "the peak of the parabola off mid-span")
    quarter = min(points, key=lambda p: abs(p[0] - (x1 + (x2 - x1) / 4)))
    check(abs((quarter[1] - y1) / per_cm * ms - 33750) < 700, "quarter-span ordinate, w L^2 3/32 = 33750")
    values = [t.text for t in elements(moments, "moment-value", "text")]
    check(values == ["-45000"], "moment values %s, want the mid-span -45000 alone" % values)
    for root in (frame, moments):
        check("member loads of MODEL.JSON on 1 bar, included" in
              [t.text for t in elements(root, "legend", "text")], "no word of the member loads")


def refused(folder, want):
    run = subprocess.run([FRAMEPLOT], cwd=folder, stdin=subprocess.DEVNULL, capture_output=True)
    check(run.returncode == 1 and re.fullmatch(want, run.stderr.decode()),
          "status %d, %r; want %r" % (run.returncode, run.stderr, want))
    check(not os.path.exists(folder + "/FRAME.SVG"), "a refused run drew")


KNM = 1e5 / 9.80665  # kgf*cm in a kN*m
SIGNS = "signs: internal moments My = -F5, Mz = -F6 at end 1, My = F11, Mz = F12 at end 2 (KARK00.RES)"
SIGNS_WITH_LOADS = ("signs: internal moments My = -(F5+Q5), Mz = -(F6+Q6) at end 1, My = F11+Q11, Mz = F12+Q12 "
                    "at end 2 (F: KARK00.RES, Q: fixed-end forces of MODEL.JSON)")
NODAL_ONLY = "nodal loads only: without MODEL.JSON no member loads are included"


def legend_texts(root):
    return [t.text for t in elements(root, "legend", "text")]


def check_continuous_beam(framemodel, toml, work):
    """Spans of 6, 8 and 6 m under 6 kN/m ("dead"): by the three-moment
    equation M_B = M_C = -1092/36 kN*m (hogging, +My at B), so the first
    span sags by R_A^2 / 2q with R_A = qL/2 + M_B/L, the middle one by
    qL^2/8 + M_B; both smaller than the support moment, both written."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    run = subprocess.run([framemodel, toml, "-o", "out"], cwd=work, capture_output=True)
    check(run.returncode == 0, "framemodel on the continuous beam: %r" % run.stderr)
    out = os.path.join(work, "out")
    for case in ("LC1", "LC2"):
        folder = os.path.join(out, case)
        with open(folder + "/ANSWER.TXT", "rb") as answer:
            run = subprocess.run([FRAMECALC], cwd=folder, stdin=answer, capture_output=True)
        check(run.returncode == 0, "framecalc in %s: %r" % (case, run.stderr))
        run = subprocess.run([FRAMEPLOT], cwd=folder, stdin=subprocess.DEVNULL, capture_output=True)
        check(run.returncode == 0, "frameplot in %s: %r" % (case, run.stderr))
    q, support = 6.0, -1092.0 / 36
    r_a = q * 6 / 2 + support / 6
    moments = read_svg(os.path.join(out, "LC1", "MOMENTS.SVG"))
    values = {}
    for t in elements(moments, "moment-value", "text"):
        values.setdefault(t.get("data-bar"), []).append(float(t.text))
    for bar, want, what in (("1", -r_a * r_a / (2 * q), "the first span's sag"),
                            ("1", -support, "the moment over B"),
                            ("2", -(q * 8 * 8 / 8 + support), "the middle span's sag")):
        check(any(abs(v - want * KNM) <= 5e-3 * abs(want * KNM) for v in values.get(bar, [])),
              "%s, %.0f kgf*cm, is not written on bar %s: %s" % (what, want * KNM, bar, values.get(bar)))
    (sign,) = [t.text for t in moments.iter() if t.get("id") == "moment-sign"]
    check(sign == SIGNS_WITH_LOADS, "the sign of the values with member loads: %r" % sign)
    check(NODAL_ONLY not in legend_texts(moments), "a picture of MODEL.JSON's case says nodal loads only")

    # LC1's results in LC2, beside LC2's own KARKp0.DAT: an earlier run's.
    lc2 = os.path.join(out, "LC2")
    for f in ("KARK00.RES", "st_S.DAT", "st_DB.DAT"):
        shutil.copy(os.path.join(out, "LC1", f), lc2)
    for f in ("FRAME.SVG", "MOMENTS.SVG"):
        os.remove(os.path.join(lc2, f))
    refused(lc2, r"frameplot: the results here are not those of KARKp0\.DAT \(an earlier run's\?\): the report "
                 r"echoes another model: .* differs; run framecalc here again\r\n")

    # LC1's files alone: the nodal loads of its KARKp0.DAT, and the pictures say so.
    plain = os.path.join(work, "plain")
    os.makedirs(plain)
    for f in ("KARKp0.DAT", "COS.DAT", "KARK00.RES", "st_S.DAT", "st_DB.DAT"):
        shutil.copy(os.path.join(out, "LC1", f), plain)
    run = subprocess.run([FRAMEPLOT], cwd=plain, stdin=subprocess.DEVNULL, capture_output=True)
    check(run.returncode == 0, "frameplot in a plain folder: %r" % run.stderr)
    for name in ("FRAME.SVG", "MOMENTS.SVG"):
        check(NODAL_ONLY in legend_texts(read_svg(os.path.join(plain, name))), "%s does not say nodal loads only" % name)
    (sign,) = [t.text for t in read_svg(os.path.join(plain, "MOMENTS.SVG")).iter() if t.get("id") == "moment-sign"]
    check(sign == SIGNS, "the sign of the values without member loads: %r" % sign)


def check_framemodel_cases(framemodel, toml, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    run = subprocess.run([framemodel, toml, "-o", "out"], cwd=work, capture_output=True)
    check(run.returncode == 0, "framemodel ended with status %d: %r" % (run.returncode, run.stderr))
    with open(work + "/out/MODEL.JSON") as f:
        model = json.load(f)
    for case in model["load_cases"]:
        folder = os.path.join(work, "out", case["folder"])
        with open(folder + "/ANSWER.TXT", "rb") as answer:
            run = subprocess.run([FRAMECALC], cwd=folder, stdin=answer, capture_output=True)
        check(run.returncode == 0, "framecalc in %s: %r" % (case["folder"], run.stderr))
        run = subprocess.run([FRAMEPLOT], cwd=folder, stdin=subprocess.DEVNULL, capture_output=True)
        check(run.returncode == 0, "frameplot in %s: %r" % (case["folder"], run.stderr))
        loaded = sorted(int(b) for b, loads in case["member_loads"].items() if loads)
        frame = read_svg(folder + "/FRAME.SVG")
        drawn = sorted(int(e.get("data-bar")) for e in elements(frame, "loaded", "path"))
        check(drawn == loaded, "%s: bars %s drawn loaded, MODEL.JSON loads %s" % (case["folder"], drawn, loaded))
        note = "member loads of MODEL.JSON on %d %s, included" % (len(loaded), "bar" if len(loaded) == 1 else "bars")
        for root in (frame, read_svg(folder + "/MOMENTS.SVG")):
            check(note in [t.text for t in elements(root, "legend", "text")], "%s: no %r" % (case["folder"], note))


def main():
    global FRAMECALC, FRAMEPLOT
    FRAMECALC, FRAMEPLOT, framemodel, toml, continuous, work = (os.path.abspath(p) for p in sys.argv[1:7])
    try:
        for case in (".", "LC1"):
            folder = make_case(os.path.join(work, "case" if case == "." else "cases"), case)
            run = subprocess.run([FRAMEPLOT], cwd=folder, stdin=subprocess.DEVNULL, capture_output=True)
            check(run.returncode == 0, "frameplot ended with status %d: %r" % (run.returncode, run.stderr))
            check_pictures(folder)
        folder = make_case(os.path.join(work, "edited"), ".", model=MODEL.replace("600\r\n", "610\r\n"))
        refused(folder, r"frameplot: MODEL\.JSON's load case dead: its KARKp0\.DAT is not the one MODEL\.JSON was "
                        r"written with; run framemodel again\r\n")
        folder = make_case(os.path.join(work, "broken"), ".", json_text='{"format": "frame MODEL.JSON"}')
        refused(folder, r"frameplot: MODEL\.JSON: .*\r\n")
        check_framemodel_cases(framemodel, toml, os.path.join(work, "framemodel"))
        check_continuous_beam(framemodel, continuous, os.path.join(work, "continuous"))
    except Failure as f:
        print("check_member_loads: %s" % f)
        sys.exit(1)
    print("check_member_loads: the beams' moments and deflection with their member loads")


main()
