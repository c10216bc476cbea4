"""Models for framereport's tests, written as the programs before it leave them.

A model folder as framemodel writes it: MODEL.JSON and one case folder per
load case (KARKp0.DAT, COS.DAT, ANSWER.TXT), the model in metres and
kilonewtons, the member loads in local axes with their fixed-end forces and
equivalent nodal loads worked out here from the textbook formulas of a bar
held at both ends. run_chain() then does what framerun does in each case
folder (framecalc < ANSWER.TXT keeping CONSOLE.TXT, framecheck --json into
CHECK.JSON) and runs framereport in the model folder. A plain folder is an
model typed by hand (bench/make_building.py), run the same way.

    python3 models.py BUILD_DIR FOLDER NAME   writes and runs the model NAME
"""
import hashlib
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))
import make_building  # noqa: E402

M = 100.0                      # cm in a metre
KN = 1000.0 / 9.80665          # kgf in a kilonewton
E = float(make_building.E_STEEL)
G = float(make_building.G_STEEL)


def sub(a, b): return [a[k] - b[k] for k in range(3)]
def dot(a, b): return sum(a[k] * b[k] for k in range(3))
def cross(a, b): return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
def unit(a):
    n = math.sqrt(dot(a, a))
    return [v / n for v in a]


def rotation(p1, p2, p3):
    """lambda: local x from P1 to P2, z toward P3, y = z x x; rows x, y, z."""
    x = unit(sub(p2, p1))
    w = sub(p3, p1)
    z = unit([w[k] - dot(w, x) * x[k] for k in range(3)])
    y = cross(z, x)
    return x + y + z


def fixed_end_point(axis, a, p, L):
    """Forces the clamps exert on a bar of length L held at both ends, for a
    force p along local axis 0, 1, 2 at a from end 1 (report's sign)."""
    b = L - a
    q = [0.0] * 12
    if axis == 0:
        q[0], q[6] = -p * b / L, -p * a / L
    else:
        f1, f2 = -p * b * b * (3 * a + b) / L ** 3, -p * a * a * (a + 3 * b) / L ** 3
        m1, m2 = p * a * b * b / L ** 2, -p * a * a * b / L ** 2
        q[axis], q[6 + axis] = f1, f2
        if axis == 2:
            q[4], q[10] = m1, m2
        else:
            q[5], q[11] = -m1, -m2
    return q


GAUSS = [(-0.9061798459386640, 0.2369268850561891), (-0.5384693101056831, 0.4786286704993665),
         (0.0, 0.5688888888888889), (0.5384693101056831, 0.4786286704993665),
         (0.9061798459386640, 0.2369268850561891)]


def fixed_end(load, L):
    """Fixed-end forces of one local load of MODEL.JSON (cm, kgf)."""
    axis = "xyz".index(load["axis"])
    if load["kind"] == "point":
        return fixed_end_point(axis, load["x"], load["value"], L)
    x1, x2, w1, w2 = load["x1"], load["x2"], load["w1"], load["w2"]
    q = [0.0] * 12
    for t, weight in GAUSS:
        s = (x1 + x2) / 2 + t * (x2 - x1) / 2
        w = w1 + (w2 - w1) * (s - x1) / (x2 - x1)
        one = fixed_end_point(axis, s, w * weight * (x2 - x1) / 2, L)
        q = [q[k] + one[k] for k in range(12)]
    return q


def global_of(lam, v12):
    """lambda transposed times each three of a twelve-vector."""
    out = []
    for part in range(4):
        v = v12[3 * part:3 * part + 3]
        out += [lam[k] * v[0] + lam[3 + k] * v[1] + lam[6 + k] * v[2] for k in range(3)]
    return out


def fnv1a64(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def write_model(folder, model):
    """MODEL.JSON and the case folders of `model` (see frame48 for its keys)."""
    os.makedirs(folder, exist_ok=True)
    pos = {n: [c * M for c in xyz] for n, xyz in model["nodes"]}
    held = {n: list(model["supports"].get(n, [0] * 6)) for n, _ in model["nodes"]}
    if model.get("plane") == "xz":
        for n in held:
            for k in (1, 3, 5):
                held[n][k] = 1
    numbers, neq = {}, 0
    for n, _ in model["nodes"]:
        row = []
        for k in range(6):
            if held[n][k]:
                row.append(0)
            else:
                neq += 1
                row.append(neq)
        numbers[n] = row
    bars = []
    for number, (a, b, p3, section) in enumerate(model["bars"], 1):
        A, Jt, Iy, Iz = (float(v) for v in make_building.SECTIONS[section])
        p3cm = [c * M for c in p3]
        L = math.sqrt(dot(sub(pos[b], pos[a]), sub(pos[b], pos[a])))
        bars.append(dict(number=number, name=None, nodes=[a, b], section=section, material="steel",
                         length=L, rotation=rotation(pos[a], pos[b], p3cm),
                         EA=E * A, EIy=E * Iy, EIz=E * Iz, GJ=G * Jt,
                         index=numbers[a] + numbers[b], p3=p3cm))
    doc = dict(format="frame MODEL.JSON", version=1, title=model["title"],
               source=dict(file="model.toml", format="toml"),
               units=dict(length="m", force="kN"), scale=dict(length=M, force=KN),
               plane=model.get("plane"),
               nodes=[dict(name=n, xyz=list(xyz)) for n, xyz in model["nodes"]],
               bars=[{k: v for k, v in b.items() if k != "p3"} for b in bars],
               supports={n: [bool(f) for f in flags] for n, flags in model["supports"].items()},
               numbering=dict(order="as-given", neq=neq, half_band=0, half_band_as_given=0,
                              unknowns=numbers),
               load_cases=[], combinations=model.get("combinations", []))
    doc["numbering"]["half_band"] = doc["numbering"]["half_band_as_given"] = max(
        max(v for v in b["index"] if v) - min(v for v in b["index"] if v) for b in bars)
    cases = model["cases"]
    for k, case in enumerate(cases):
        sub_folder = "." if len(cases) == 1 else "LC%d" % (k + 1)
        os.makedirs(os.path.join(folder, sub_folder), exist_ok=True)
        nodal = {n: [v * (KN if c < 3 else KN * M) for c, v in enumerate(f)] for n, f in case.get("nodal", {}).items()}
        member, fef = {}, {}
        total = {n: list(nodal.get(n, [0.0] * 6)) for n, _ in model["nodes"]}
        for bar, loads in case.get("member", {}).items():
            b = bars[bar - 1]
            cm = []
            for l in loads:
                l = dict(l)
                for key in ("x", "x1", "x2"):
                    if key in l:
                        l[key] *= M
                for key in ("w1", "w2"):
                    if key in l:
                        l[key] *= KN / M
                if l["kind"] == "point":
                    l["value"] *= KN
                cm.append(l)
            q = [0.0] * 12
            for l in cm:
                q = [a + c for a, c in zip(q, fixed_end(l, b["length"]))]
            member[str(bar)], fef[str(bar)] = cm, q
            equivalent = global_of(b["rotation"], q)
            for e, n in enumerate(b["nodes"]):
                for c in range(6):
                    total[n][c] -= equivalent[6 * e + c]
        # KARKp0.DAT as framemodel writes it: nine significant digits.
        lengths = ["%.9g" % b["length"] for b in bars]
        angles = [" ".join("%.9g" % math.degrees(math.acos(max(-1.0, min(1.0, c)))) for c in b["rotation"])
                  for b in bars]
        kark = dict(title=model["title"], bars=[(a, b_, p3, s) for a, b_, p3, s in
                                                ((b["nodes"][0], b["nodes"][1], b["p3"], b["section"]) for b in bars)],
                    nodes=[(n, pos[n], [0 if h else 1 for h in held[n]]) for n, _ in model["nodes"]],
                    loads={n: ["%.9g" % v for v in total[n]] for n in total})
        lines = make_building.karkp0_dat(kark, lengths, angles)
        base = os.path.join(folder, sub_folder)
        make_building.write_lines(os.path.join(base, "KARKp0.DAT"), lines)
        make_building.write_lines(os.path.join(base, "COS.DAT"), make_building.cos_dat(kark))
        make_building.write_lines(os.path.join(base, "ANSWER.TXT"), ["1 1"])
        with open(os.path.join(base, "KARKp0.DAT"), "rb") as f:
            digest = fnv1a64(f.read())
        held_loads = {}
        doc["load_cases"].append(dict(name=case["name"], folder=sub_folder, answer=[1, 1], model_digest=digest,
                                      nodal_loads=nodal, member_loads=member, fixed_end_forces=fef,
                                      held_loads=held_loads))
    with open(os.path.join(folder, "MODEL.JSON"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
    return doc


# --- the models ---------------------------------------------------------------

FIXED = [1, 1, 1, 1, 1, 1]


def frame48():
    """Two storeys of 2 x 2 bays, 4 x 3 m, storeys 3.5 m: 18 columns, 24
    beams and 6 braces. Case "dead": every beam a uniform 12 kN/m down,
    every third beam also a point load; case "wind": nodal loads along x.
    Combinations ULS = 1.35 dead + 1.5 wind, SLS = dead + wind,
    UPLIFT = dead - 1.5 wind."""
    name = lambda s, i, j: "%d.%d.%d" % (s, i, j)
    grid = [(i, j) for j in range(3) for i in range(3)]
    nodes = [(name(s, i, j), (4.0 * i, 3.0 * j, 3.5 * s)) for s in range(3) for i, j in grid]
    pos = dict(nodes)
    bars, beams = [], []
    for s in range(1, 3):
        for i, j in grid:
            a = name(s - 1, i, j)
            bars.append((a, name(s, i, j), [pos[a][0] - 1, pos[a][1], pos[a][2]], "HEB200"))
        for i, j in grid:
            for b, section in (((i + 1, j), "IPE300"), ((i, j + 1), "IPE240")):
                if b[0] < 3 and b[1] < 3:
                    a = name(s, i, j)
                    bars.append((a, name(s, *b), [pos[a][0], pos[a][1], pos[a][2] + 1], section))
                    beams.append(len(bars))
        for a, b in (((0, 0), (1, 0)), ((0, 2), (1, 2)), ((0, 0), (0, 1))):
            a = name(s - 1, *a)
            bars.append((a, name(s, *b), [pos[a][0], pos[a][1], pos[a][2] + 1], "CHS88.9x4"))
    assert len(bars) == 48, len(bars)
    member = {b: [dict(kind="distributed", axis="z", x1=0.0, x2=4.0 if bars[b - 1][3] == "IPE300" else 3.0,
                       w1=-12.0, w2=-12.0)] for b in beams}
    for b in beams[1::3]:
        member[b].append(dict(kind="point", axis="z", x=1.5, value=-20.0))
    wind = {name(s, 0, j): [8.0 * s, 0, 0, 0, 0, 0] for s in range(1, 3) for j in range(3)}
    return dict(title="Two-storey frame, 2 x 2 bays, braced", nodes=nodes, bars=bars,
                supports={name(0, i, j): FIXED for i, j in grid},
                cases=[dict(name="dead", member=member), dict(name="wind", nodal=wind)],
                combinations=[dict(name="ULS", factors=[dict(case="dead", factor=1.35), dict(case="wind", factor=1.5)]),
                              dict(name="SLS", factors=[dict(case="dead", factor=1.0), dict(case="wind", factor=1.0)]),
                              dict(name="UPLIFT", factors=[dict(case="dead", factor=1.0), dict(case="wind", factor=-1.5)])])


def beams():
    """Two beams of 6 m side by side, each split at mid-span into two bars:
    "clamped", held at both ends (its middle node free), and "propped", held
    at one end and on a roller at the other. One uniform load of 10 kN/m
    down and a point load of 30 kN at a quarter of the span."""
    nodes = [("C0", (0.0, 0.0, 0.0)), ("C1", (3.0, 0.0, 0.0)), ("C2", (6.0, 0.0, 0.0)),
             ("P0", (0.0, 2.0, 0.0)), ("P1", (3.0, 2.0, 0.0)), ("P2", (6.0, 2.0, 0.0))]
    bars = [("C0", "C1", [0, 0, 1], "IPE300"), ("C1", "C2", [3, 0, 1], "IPE300"),
            ("P0", "P1", [0, 2, 1], "IPE300"), ("P1", "P2", [3, 2, 1], "IPE300")]
    uniform = dict(kind="distributed", axis="z", x1=0.0, x2=3.0, w1=-10.0, w2=-10.0)
    return dict(title="Clamped and propped beams", nodes=nodes, bars=bars, plane=None,
                supports={"C0": FIXED, "C2": FIXED, "P0": FIXED, "P2": [0, 1, 1, 1, 0, 0],
                          "C1": [0, 1, 0, 1, 0, 1], "P1": [0, 1, 0, 1, 0, 1]},
                cases=[dict(name="uniform", member={b: [uniform] for b in (1, 2, 3, 4)}),
                       dict(name="point", member={b: [dict(kind="point", axis="z", x=1.5, value=-30.0)] for b in (1, 3)})],
                combinations=[dict(name="both", factors=[dict(case="uniform", factor=1.0), dict(case="point", factor=1.0)])])


def mechanism():
    """A cantilever whose section is given no torsion constant: the tip's
    twist has no stiffness, so the stiffness matrix is not positive definite
    and the case has no results; a second case's run failed."""
    m = dict(title="Cantilever without torsion", nodes=[("wall", (0.0, 0.0, 0.0)), ("tip", (2.5, 0.0, 0.0))],
             bars=[("wall", "tip", [0, 0, 1], "NOTORSION")], supports={"wall": FIXED},
             cases=[dict(name="twist", nodal={"tip": [0, 0, -8, 0, 0, 0]}),
                    dict(name="failed", nodal={"tip": [0, 0, -8, 0, 0, 0]})],
             combinations=[dict(name="sum", factors=[dict(case="twist", factor=1.0), dict(case="failed", factor=1.0)])])
    return m


make_building.SECTIONS.setdefault("NOTORSION", ("35.8", "0.", "1829.", "613."))

HOSTILE_NAMES = ["</script><script>document.title='x'</script>", "\"><svg onload=alert(1)>", "A & B &amp; <C>",
                 "ctl\x01\x02\x1b\x7f", "N" * 10000, "\u2028line\u2029", "'single'"]


def hostile():
    """A portal whose title, node names and case names are hostile text."""
    names = HOSTILE_NAMES
    nodes = [(names[0], (0.0, 0.0, 0.0)), (names[1], (0.0, 0.0, 4.0)), (names[2], (6.0, 0.0, 4.0)),
             (names[3], (6.0, 0.0, 0.0)), (names[4], (3.0, 0.0, 4.0))]
    bars = [(names[0], names[1], [-1, 0, 0], "HEB200"), (names[1], names[4], [0, 0, 5], "IPE300"),
            (names[4], names[2], [3, 0, 5], "IPE300"), (names[3], names[2], [5, 0, 0], "HEB200")]
    return dict(title="</title><script>alert('title')</script> & \x07 \"quoted\" " + "T" * 200, nodes=nodes, bars=bars,
                supports={names[0]: FIXED, names[3]: FIXED},
                cases=[dict(name=names[5], nodal={names[1]: [10, 0, 0, 0, 0, 0]}),
                       dict(name=names[1], member={2: [dict(kind="distributed", axis="z", x1=0, x2=3, w1=-5, w2=-5)]})],
                combinations=[dict(name=names[0], factors=[dict(case=names[5], factor=1.0), dict(case=names[1], factor=1.0)])])


def building(bays_x=7, bays_y=4, storeys=9, braced=(1, 5)):
    """bench/make_building.py's braced building (by default the largest model,
    999 bars) as a model of MODEL.JSON: case "dead", every beam 10 kN/m down;
    case "wind", 5 kN along x at each floor node of the windward facade;
    their sum as a combination."""
    b = make_building.braced_building(bays_x, bays_y, storeys, braced)
    nodes = [(n, tuple(c / M for c in p)) for n, p, _ in b["nodes"]]
    bars = [(a, e, [c / M for c in p3], s) for a, e, p3, s in b["bars"]]
    span = {"IPE300": 6.0, "IPE240": 5.0}
    dead = {k: [dict(kind="distributed", axis="z", x1=0.0, x2=span[bar[3]], w1=-10.0, w2=-10.0)]
            for k, bar in enumerate(bars, 1) if bar[3] in span}
    wind = {n: [5.0, 0, 0, 0, 0, 0] for n, p in nodes if p[0] == 0 and p[2] > 0}
    return dict(title="Braced building, %d storeys of %d x %d bays" % (storeys, bays_x, bays_y), nodes=nodes,
                bars=bars, supports={n: FIXED for n, _, free in b["nodes"] if free == make_building.FIXED},
                cases=[dict(name="dead", member=dead), dict(name="wind", nodal=wind)],
                combinations=[dict(name="both", factors=[dict(case="dead", factor=1.0), dict(case="wind", factor=1.0)])])


MODELS = {"frame48": frame48, "beams": beams, "mechanism": mechanism, "hostile": hostile, "building": building}


def plain_building(folder, bays_x, bays_y, storeys, braced=(1,)):
    """A braced building of bench/make_building.py typed by hand: COS.DAT,
    and KARKp0.DAT with lengths and angles to nine digits."""
    model = make_building.braced_building(bays_x, bays_y, storeys, braced)
    model.update(title="BRACED FRAME OF %d STOREYS, %dX%d BAYS" % (storeys, bays_x, bays_y), query="1 1")
    pos = {n: p for n, p, _ in model["nodes"]}
    lengths, angles = [], []
    for a, b, p3, _ in model["bars"]:
        lam = rotation(pos[a], pos[b], p3)
        lengths.append("%.9g" % math.sqrt(dot(sub(pos[b], pos[a]), sub(pos[b], pos[a]))))
        angles.append(" ".join("%.9g" % math.degrees(math.acos(max(-1.0, min(1.0, c)))) for c in lam))
    os.makedirs(folder, exist_ok=True)
    make_building.write_lines(os.path.join(folder, "COS.DAT"), make_building.cos_dat(model))
    make_building.write_lines(os.path.join(folder, "KARKp0.DAT"), make_building.karkp0_dat(model, lengths, angles))
    make_building.write_lines(os.path.join(folder, "ANSWER.TXT"), ["1 1"])
    return model


def programs(build):
    return {p: os.path.join(os.path.abspath(build), p, p) for p in ("framemodel", "framecalc", "framecheck", "framereport")}


def run_case(build, case_folder, fail=False):
    """framecalc and framecheck in one case folder, as framerun runs them."""
    p = programs(build)
    with open(os.path.join(case_folder, "ANSWER.TXT"), "rb") as answer:
        run = subprocess.run([p["framecalc"]], cwd=case_folder, stdin=answer, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, timeout=120)
    console = run.stdout
    if fail:  # as a run that met a failure would have left it
        console = b"VVEDITE i and j fo [K]-?\r\n\r\nrun-time error F6601: WRITE(KARK00.RES)\r\n- cannot write file\r\n"
    with open(os.path.join(case_folder, "CONSOLE.TXT"), "wb") as f:
        f.write(console)
    with open(os.path.join(case_folder, "CHECK.JSON"), "wb") as f:
        subprocess.run([p["framecheck"], "--json"], cwd=case_folder, stdout=f, timeout=300)


def run_chain(build, folder, failed=()):
    """framecalc and framecheck in every case folder, then framereport."""
    with open(os.path.join(folder, "MODEL.JSON"), encoding="utf-8") as f:
        doc = json.load(f)
    for case in doc["load_cases"]:
        run_case(build, os.path.join(folder, case["folder"]), case["name"] in failed)
    return subprocess.run([programs(build)["framereport"]], cwd=folder, capture_output=True, timeout=300)


def make(build, folder, name):
    """Writes model `name` into `folder` and runs the chain; returns framereport's run."""
    if name.startswith("plain-"):
        # plain-BXxBYxSTOREYS, or with the braced bays: plain-7x4x9-1,5
        size, _, bays = name[len("plain-"):].partition("-")
        bx, by, storeys = (int(v) for v in size.split("x"))
        plain_building(folder, bx, by, storeys, tuple(int(v) for v in (bays or "1").split(",")))
        run_case(build, folder)
        return subprocess.run([programs(build)["framereport"]], cwd=folder, capture_output=True, timeout=300)
    write_model(folder, MODELS[name]())
    return run_chain(build, folder, failed=("failed",) if name == "mechanism" else ())


if __name__ == "__main__":
    r = make(sys.argv[1], sys.argv[2], sys.argv[3])
    sys.stdout.buffer.write(r.stdout + r.stderr)
    sys.exit(r.returncode)
