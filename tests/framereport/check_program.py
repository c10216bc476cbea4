#!/usr/bin/env python3
"""framereport as a program: on the shipped examples as plain folders and on
model folders of MODEL.JSON (models.py), its RESULTS.JSON against closed
forms, global equilibrium, framecheck's reactions, combinations and
envelopes done here by hand; and the folders it must refuse, each leaving
every file as it was, among them a table of results that are not their
model file's.

    check_program.py BUILD_DIR EXAMPLES_DIR CASES_DIR WORK
"""
import hashlib
import json
import math
import os
import shutil
import subprocess
import sys

import models

BUILD, EXAMPLES, CASES, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
FRAMEREPORT = models.programs(BUILD)["framereport"]
FRAMECHECK = models.programs(BUILD)["framecheck"]
failures = []


def fail(where, what):
    failures.append("%s: %s" % (where, what))


def snapshot(folder):
    """Every file below `folder` and a digest of its bytes."""
    out = {}
    for root, _, files in os.walk(folder):
        for f in files:
            p = os.path.join(root, f)
            with open(p, "rb") as h:
                out[os.path.relpath(p, folder)] = hashlib.sha256(h.read()).hexdigest()
    return out


def run(folder):
    return subprocess.run([FRAMEREPORT], cwd=folder, capture_output=True, timeout=300)


def results(folder):
    with open(os.path.join(folder, "RESULTS.JSON"), encoding="utf-8") as f:
        return json.load(f)


def close(a, b, tolerance):
    return abs(a - b) <= tolerance


def scratch(name):
    folder = os.path.join(WORK, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def plain_example(name, with_cos=True, src=None):
    """A plain folder of an example's files and golden results, or of those
    in `src` (a case folder)."""
    folder = scratch("plain-%s%s" % (name, "" if with_cos else "-placed"))
    src = src or os.path.join(EXAMPLES, name)
    results_in = os.path.join(src, "expected") if os.path.isdir(os.path.join(src, "expected")) else src
    for f in ["KARKp0.DAT"] + (["COS.DAT"] if with_cos else []):
        shutil.copy(os.path.join(src, f), folder)
    for f in ("KARK00.RES", "st_S.DAT", "st_DB.DAT"):
        shutil.copy(os.path.join(results_in, f), folder)
    return folder


def continuous_beam_case():
    """The first case folder of the continuous beam of the examples, through
    framemodel and framecalc: a beam held against Z at every node, every
    node but A on a roller."""
    folder = scratch("continuous-beam-model")
    r = subprocess.run([models.programs(BUILD)["framemodel"], os.path.join(EXAMPLES, "continuous-beam", "MODEL.TOML"),
                        "-o", "."], cwd=folder, capture_output=True, timeout=120)
    if r.returncode != 0:
        fail("continuous-beam", "framemodel: %s" % r.stderr.decode(errors="replace"))
    models.run_case(BUILD, os.path.join(folder, "LC1"))
    return os.path.join(folder, "LC1")


def cos_positions(folder):
    with open(os.path.join(folder, "COS.DAT")) as f:
        values = f.read().split()
    n = int(values[0])
    v = [float(x) for x in values[1:1 + 9 * n]]
    return [[(v[9 * b + 3 * k + e]) for k in range(3)] for b in range(n) for e in range(2)]


def check_plain_examples():
    """Nodes numbered by their places in the order the bar ends first
    appear; the reactions framecheck works out in double precision; the
    same nodes without COS.DAT, from the bars' placement; nothing else
    changed in the folder. The continuous beam's case folder, as a plain
    folder, has a support at every node: Z held at each of them is no
    condition of its plane."""
    sources = {name: None for name in ("cantilever", "simple-beam", "portal-frame", "table-frame", "building-frame",
                                       "vierendeel-girder")}
    sources["continuous-beam"] = continuous_beam_case()
    for name, src in sources.items():
        folder = plain_example(name, src=src)
        before = snapshot(folder)
        r = run(folder)
        if r.returncode != 0:
            fail(name, "exit %d: %s" % (r.returncode, r.stderr.decode(errors="replace")))
            continue
        after = snapshot(folder)
        added = set(after) - set(before)
        if added != {"RESULTS.JSON", "REPORT.HTML"} or any(after[f] != before[f] for f in before):
            fail(name, "the run changed more than its two outputs: %s" % sorted(added))
        doc = results(folder)
        case = doc["load_cases"][0]
        ends = cos_positions(folder)
        places = []
        for p in ends:
            if not any(all(abs(p[k] - q[k]) <= 1e-6 * 1000 for k in range(3)) for q in places):
                places.append(p)
        nodes = list(case["nodes"].items())
        if [n for n, _ in nodes] != [str(k + 1) for k in range(len(places))]:
            fail(name, "nodes are not numbered 1.. in order: %s" % [n for n, _ in nodes][:10])
        for (n, v), p in zip(nodes, places):
            if any(abs(v["xyz"][k] - p[k]) > 1e-6 for k in range(3)):
                fail(name, "node %s stands at %s, its first bar end at %s" % (n, v["xyz"], p))
        for b, bar in case["bars"].items():
            i = int(b) - 1
            for e in range(2):
                node = bar["nodes"][e]
                if any(abs(case["nodes"][node]["xyz"][k] - ends[2 * i + e][k]) > 1e-3 for k in range(3)):
                    fail(name, "bar %s end %d is not at node %s" % (b, e + 1, node))

        check = subprocess.run([FRAMECHECK, "--json"], cwd=folder, capture_output=True, timeout=120)
        theirs = json.loads(check.stdout)["reactions"]
        largest = max([abs(v) for r in theirs for v in r["force"] + r["moment"]] + [1.0])
        # Every node with a reaction is a support framecheck names, with its
        # values; framecheck's others carry nothing (the plane frame's condition).
        for n, got in case["reactions"].items():
            at = case["nodes"][n]["xyz"]
            same = [r for r in theirs if all(abs(at[k] - r["xyz"][k]) < 1e-3 for k in range(3))]
            if len(same) != 1:
                fail(name, "node %s has a reaction, framecheck none there" % n)
                continue
            for k, want in enumerate(same[0]["force"] + same[0]["moment"]):
                if not close(got[k], want, 1e-4 * largest):
                    fail(name, "reaction %d at node %s: %g, framecheck %g" % (k, n, got[k], want))
        for r in theirs:
            listed = any(all(abs(v["xyz"][k] - r["xyz"][k]) < 1e-3 for k in range(3)) for n, v in case["nodes"].items()
                         if n in case["reactions"])
            if not listed and max(abs(v) for v in r["force"] + r["moment"]) > 1e-6 * largest:
                fail(name, "framecheck's reaction at %s is not reported" % r["xyz"])

        if name == "continuous-beam" and sorted(case["reactions"]) != ["1", "2", "3", "4"]:
            fail(name, "reactions at nodes %s, not at each of its four supports" % sorted(case["reactions"]))
        placed = plain_example(name, with_cos=False, src=src)
        if run(placed).returncode != 0:
            fail(name, "without COS.DAT the run fails")
            continue
        # Placed from lengths and angles as typed, the first node at the
        # origin: every node lies where COS.DAT has a bar end (the reader of
        # the run may keep apart ends that the rounding of the angles sets apart).
        other = results(placed)["load_cases"][0]
        origin = case["nodes"]["1"]["xyz"]
        places = [[p[k] - origin[k] for k in range(3)] for p in ends]
        for n, v in other["nodes"].items():
            if not any(all(abs(v["xyz"][k] - p[k]) < 0.05 for k in range(3)) for p in places):
                fail(name, "node %s placed at %s, where COS.DAT has no bar end" % (n, v["xyz"]))
        if list(other["nodes"])[:len(places)] != [str(k + 1) for k in range(len(other["nodes"]))][:len(places)]:
            fail(name, "without COS.DAT the nodes are not numbered 1.. in order")


def model(name, **changes):
    folder = scratch(name)
    m = models.MODELS[name]()
    m.update(changes)
    doc = models.write_model(folder, m)
    return folder, doc, models.run_chain(BUILD, folder, failed=("failed",) if name == "mechanism" else ())


def check_beams():
    """Clamped and propped beams of 6 m under 10 kN/m and a point load of
    30 kN at 1.5 m: the textbook reactions, moments and deflection."""
    folder, _, r = model("beams")
    if r.returncode != 0:
        return fail("beams", r.stderr.decode(errors="replace"))
    doc = results(folder)
    q, L, P, a = 10.0, 6.0, 30.0, 1.5
    b = L - a
    EI = 2.1e6 * 8356.0 / models.KN / models.M ** 2  # kN m2
    uniform, point = doc["load_cases"]
    rows = [
        (uniform, "reactions", "C0", 2, q * L / 2), (uniform, "reactions", "C0", 4, -q * L * L / 12),
        (uniform, "reactions", "P0", 2, 5 * q * L / 8), (uniform, "reactions", "P0", 4, -q * L * L / 8),
        (uniform, "reactions", "P2", 2, 3 * q * L / 8),
        (point, "reactions", "C0", 2, P * b * b * (3 * a + b) / L ** 3),
        (point, "reactions", "C0", 4, -P * a * b * b / L ** 2),
        (point, "reactions", "C2", 4, P * a * a * b / L ** 2),
    ]
    for case, key, node, k, want in rows:
        got = case[key][node][k]
        if not close(got, want, 2e-4 * abs(want)):
            fail("beams", "%s %s of %s [%d]: %g, closed form %g" % (case["name"], key, node, k, got, want))
    span = uniform["bars"]["1"]["span"]
    for what, got, want in (("mid-span moment", span["My"]["min"], -q * L * L / 24),
                            ("its place", span["My"]["at_min"], L / 2),
                            ("mid-span deflection", uniform["nodes"]["C1"]["displacement"][2], -q * L ** 4 / (384 * EI)),
                            ("deflection in the span", span["uz"]["min"], -q * L ** 4 / (384 * EI)),
                            ("propped span's largest moment", uniform["bars"]["4"]["span"]["My"]["min"], -9 * q * L * L / 128),
                            ("its place from the roller", L - 3 - uniform["bars"]["4"]["span"]["My"]["at_min"], 3 * L / 8)):
        if not close(got, want, 5e-4 * abs(want)):
            fail("beams", "%s: %g, closed form %g" % (what, got, want))


def loads_of(doc, case):
    """Every load of a case as (point, force, moment) in model units."""
    pos = {n["name"]: n["xyz"] for n in doc["nodes"]}
    out = []
    for n, f in case["nodal_loads"].items():
        out.append((pos[n], [v / models.KN for v in f[:3]], [v / models.KN / models.M for v in f[3:]]))
    for b, loads in case["member_loads"].items():
        bar = doc["bars"][int(b) - 1]
        lam, p1 = bar["rotation"], pos[bar["nodes"][0]]
        for l in loads:
            axis = "xyz".index(l["axis"])
            pieces = [(l["x"], l["value"])] if l["kind"] == "point" else \
                [((l["x1"] + l["x2"]) / 2 + t * (l["x2"] - l["x1"]) / 2,
                  (l["w1"] + (l["w2"] - l["w1"]) * (t + 1) / 2) * w * (l["x2"] - l["x1"]) / 2) for t, w in models.GAUSS]
            for x, f in pieces:
                at = [p1[k] + x / models.M * lam[k] for k in range(3)]
                out.append((at, [f / models.KN * lam[3 * axis + k] for k in range(3)], [0, 0, 0]))
    return out


def check_frame48():
    """Each case and combination in equilibrium (reactions and loads, about
    the origin); the combinations the factored sums of their cases; the
    envelope the largest and smallest of them."""
    folder, model_doc, r = model("frame48")
    if r.returncode != 0:
        return fail("frame48", r.stderr.decode(errors="replace"))
    before = snapshot(folder)
    again = run(folder)
    if again.returncode != 0 or snapshot(folder) != before:
        fail("frame48", "run again on its own outputs, framereport changed a file")
    doc = results(folder)
    cases = {c["name"]: c for c in doc["load_cases"]}
    if len(doc["load_cases"]) != 2 or len(doc["combinations"]) != 3 or len(cases["dead"]["bars"]) != 48:
        fail("frame48", "not 2 cases, 3 combinations and 48 bars")
    for c, given in zip(doc["load_cases"], model_doc["load_cases"]):
        force, moment, size = [0.0] * 3, [0.0] * 3, 0.0
        terms = [(c["nodes"][n]["xyz"], r[:3], r[3:]) for n, r in c["reactions"].items()] + loads_of(model_doc, given)
        for at, f, m in terms:
            for k in range(3):
                force[k] += f[k]
            arm = models.cross(at, f)
            for k in range(3):
                moment[k] += arm[k] + m[k]
            size += sum(abs(v) for v in f)
        if max(abs(v) for v in force + moment) > 1e-4 * size:
            fail("frame48", "%s out of balance: force %s, moment %s" % (c["name"], force, moment))
    for combo in doc["combinations"]:
        for b, bar in combo["bars"].items():
            want = [sum(f["factor"] * cases[f["case"]]["bars"][b]["end_forces"][k] for f in combo["factors"]) for k in range(12)]
            if any(not close(g, w, 1e-6 * (1 + abs(w))) for g, w in zip(bar["end_forces"], want)):
                fail("frame48", "%s bar %s: %s, by hand %s" % (combo["name"], b, bar["end_forces"], want))
                break
    env = doc["envelopes"]
    for b in ("1", "25", "48"):
        for k in range(12):
            values = [(c["bars"][b]["end_forces"][k], c["name"]) for c in doc["combinations"]]
            hi, lo = max(values, key=lambda v: v[0]), min(values, key=lambda v: v[0])
            e = env["bars"][b]["end_forces"]
            if not close(e["max"][k], hi[0], 1e-9 + 1e-9 * abs(hi[0])) or not close(e["min"][k], lo[0], 1e-9 + 1e-9 * abs(lo[0])):
                fail("frame48", "envelope of bar %s force %d: %s..%s, by hand %s..%s" % (b, k, e["min"][k], e["max"][k], lo, hi))
        for key in ("My", "uz"):
            values = [(c["bars"][b]["span"][key]["max"], c["name"]) for c in doc["combinations"]]
            if env["bars"][b]["span"][key]["max"] != max(values)[0]:
                fail("frame48", "span envelope of bar %s %s" % (b, key))


def check_not_valid():
    """A mechanism, a failed run, a combination of them, and a matrix that
    is not positive definite: "valid": false, a reason, and no numbers."""
    folder, _, r = model("mechanism")
    if r.returncode != 0:
        return fail("mechanism", r.stderr.decode(errors="replace"))
    doc = results(folder)
    for c, says in zip(doc["load_cases"] + doc["combinations"], ("mechanism", "run failed", "not valid")):
        if c["valid"] or says not in c.get("why", "") or "bars" in c or "nodes" in c:
            fail("mechanism", "%s: %s" % (c["name"], c))
    if doc["envelopes"] is not None:
        fail("mechanism", "an envelope without a valid combination")
    folder = scratch("negative-length")
    src = os.path.join(CASES, "framecalc", "negative_length")
    shutil.copy(os.path.join(src, "KARKp0.DAT"), folder)
    for f in ("KARK00.RES", "st_S.DAT", "st_DB.DAT"):
        shutil.copy(os.path.join(src, "expected", f), folder)
    r = run(folder)
    c = results(folder)["load_cases"][0] if r.returncode == 0 else {}
    if c.get("valid", True) or "not positive definite" not in c.get("why", ""):
        fail("negative length", "exit %d, %s" % (r.returncode, c))


def refused(name, folder, says, lines=1):
    """The run must refuse with `lines` lines naming `says` (a read failure's
    message takes three), leaving every file."""
    for f in ("RESULTS.JSON", "REPORT.HTML"):
        with open(os.path.join(folder, f), "w") as h:
            h.write("old\n")
    before = snapshot(folder)
    r = run(folder)
    err = r.stderr.decode(errors="replace")
    if r.returncode != 1 or says not in err or err.count("\n") != lines:
        fail(name, "not refused with %d lines naming %r: exit %d, %r" % (lines, says, r.returncode, err))
    if snapshot(folder) != before:
        fail(name, "a refused run changed a file")


def check_earlier_runs():
    """Whether each case folder's results are those of its KARKp0.DAT, told
    from the report's echo of the model against the file as framecalc reads
    it, and whether MODEL.JSON describes that file. The two-case beams, run,
    then changed after the run (None: as they are)."""
    def rewritten(change):
        def write(folder):
            m = models.beams()
            change(m)
            models.write_model(folder, m)  # KARKp0.DAT and MODEL.JSON anew, framecalc not run again
        return write

    def other_loads(m):
        m["cases"][1]["member"] = {b: [dict(kind="point", axis="z", x=1.5, value=-45.0)] for b in (1, 3)}

    def other_numbering(m):  # the same bars and loads, the nodes numbered in another order
        m["nodes"][1], m["nodes"][4] = m["nodes"][4], m["nodes"][1]

    def other_section(m):  # the same loads, so framecalc's end forces balance them as before
        m["bars"][0] = m["bars"][0][:3] + ("HEB200",)

    def cut_report(folder):
        path = os.path.join(folder, "LC2", "KARK00.RES")
        with open(path, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:
            f.write(data[:len(data) * 2 // 3])

    def edited_model_json(folder):  # a fixed-end force at a free end, KARKp0.DAT as it was
        path = os.path.join(folder, "MODEL.JSON")
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        doc["load_cases"][1]["fixed_end_forces"]["1"][8] *= 1.01
        with open(path, "w", encoding="utf-8") as f:
            json.dump(doc, f)

    earlier = "the results there are not those of its KARKp0.DAT (an earlier run's?): the report echoes another model: "
    rows = [
        ("the results of its model", None, None, 0),
        ("the same bars under other loads", rewritten(other_loads), "LC2: " + earlier + "the load on unknown ", 1),
        ("another index matrix", rewritten(other_numbering), "LC1: " + earlier + "index number ", 1),
        ("another section under the same loads", rewritten(other_section), "LC1: " + earlier + "the area of bar 1 differs", 1),
        ("a cut report", cut_report, "framereport: KARK00.RES line ", 1),
        ("MODEL.JSON's loads edited", edited_model_json,
         "LC2: MODEL.JSON does not describe its KARKp0.DAT: the load on unknown ", 1),
    ]
    for name, change, says, lines in rows:
        folder, _, r = model("beams")
        if r.returncode != 0:
            fail(name, "the chain failed: %s" % r.stderr.decode(errors="replace"))
            continue
        if change is None:
            r = run(folder)
            if r.returncode != 0:
                fail(name, "refused: %s" % r.stderr.decode(errors="replace"))
            continue
        change(folder)
        refused(name, folder, says, lines)


def check_refusals():
    folder, doc, r = model("beams")
    # Another model's KARKp0.DAT in a case folder.
    with open(os.path.join(folder, "LC1", "KARKp0.DAT"), "ab") as f:
        f.write(b"\r\n")
    refused("another KARKp0.DAT", folder, "LC1: its KARKp0.DAT is not the one MODEL.JSON")

    folder, doc, r = model("beams")
    os.remove(os.path.join(folder, "LC2", "KARK00.RES"))
    os.remove(os.path.join(folder, "LC2", "CONSOLE.TXT"))
    refused("no report", folder, "LC2: no KARK00.RES")

    folder, doc, r = model("beams")
    with open(os.path.join(folder, "MODEL.JSON"), "r+b") as f:
        f.truncate(200)
    refused("a cut MODEL.JSON", folder, "MODEL.JSON: not JSON")

    folder = scratch("empty")
    refused("an empty folder", folder, "no st_S.DAT")

    # A case folder of MODEL.JSON is no plain folder: its member loads would be lost.
    folder, doc, r = model("beams")
    refused("a case folder", os.path.join(folder, "LC1"),
            "framereport: this is a case folder of ../MODEL.JSON: run framereport in the folder of MODEL.JSON")


def check_largest_seeds():
    """The fuzz target's seeds of the largest model, which its runs take
    only in part: each run once whole, ending normally with both outputs as
    the target wants them (RESULTS.JSON parses, the page's data is that
    document and names every bar)."""
    seeds = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fuzz")
    sys.path.insert(0, seeds)
    import make_framereport_seeds
    for name, cases in (("plain-999", 1), ("model-999", 2)):
        folder = scratch("seed-" + name)
        with open(os.path.join(seeds, "corpus", "framereport", name), "rb") as f:
            make_framereport_seeds.unpacked(f.read(), folder)
        r = run(folder)
        if r.returncode != 0:
            fail(name, "exit %d: %s" % (r.returncode, r.stderr.decode(errors="replace")))
            continue
        doc = results(folder)
        with open(os.path.join(folder, "REPORT.HTML"), encoding="utf-8") as f:
            page = f.read()
        data = json.loads(page.split('<script type="application/json" id="report-data">', 1)[1].split("</script>", 1)[0])
        drawn = sorted(b["bar"] for b in data["drawing"]["bars"])
        valid = [c for c in doc["load_cases"] + doc["combinations"] if c["valid"]]
        if data["results"] != doc or len(drawn) != 999 or len(doc["load_cases"]) != cases or \
                any(sorted(c["bars"]) != drawn for c in valid) or not valid:
            fail(name, "the page's data is not RESULTS.JSON, or does not name its 999 bars in every case")


os.makedirs(WORK, exist_ok=True)
for check in (check_plain_examples, check_beams, check_frame48, check_not_valid, check_refusals, check_earlier_runs,
              check_largest_seeds):
    check()
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
