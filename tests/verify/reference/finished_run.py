"""The results of finished framecalc runs as a results document, in the
model's units: of a hand-numbered folder (COS.DAT, st_S.DAT, KARK00.RES), or
of the folders framemodel wrote (MODEL.JSON, and KARK00.RES in each case
folder, whose end forces get the fixed-end forces of MODEL.JSON added)."""
import json
import os
import re

from .model import scale_of

PAIR = r"\s+\d+\s+(-?\.\d+E[+-]\d+)"


def read_report(path):
    """(displacements of unknowns 1..NEQ, [12 end forces] per bar) of a
    KARK00.RES."""
    with open(path, "rb") as f:
        lines = f.read().decode("cp866").split("\r\n")
    neq = int(lines[5][1:4])
    at = next(k for k, line in enumerate(lines) if "ПAPAMETP OШИБKИ" in line) + 1
    disp = []
    while len(disp) < neq:
        line = lines[at]
        disp += [float(line[1 + 12 * k:13 + 12 * k]) for k in range((len(line) - 1) // 12)]
        at += 1
    forces = []
    for line in lines[at:]:
        m = re.fullmatch(PAIR * 6, line)
        if m:
            forces += [float(v) for v in m.groups()]
    return disp, [forces[12 * i:12 * i + 12] for i in range(len(forces) // 12)]


def free_numbers(path):
    """The reals of a free-form file after its first line, by whitespace."""
    with open(path, "rb") as f:
        lines = f.read().decode("cp866").splitlines()
    return int(lines[0].split()[0]), [float(v) for line in lines[1:] for v in line.replace(",", " ").split()]


def index_matrix(st_s):
    with open(st_s, "rb") as f:
        lines = f.read().decode("cp866").split("\r\n")
    nbars = int(lines[0])
    first = 1 + (nbars + 9) // 10 + nbars
    return [[int(v) for v in lines[first + i].split()] for i in range(nbars)]


def displacement_in(units, c, v):
    """Component c of a displacement from cm into the model's length unit."""
    return v / scale_of(units)[0] if c < 3 else v


def end_force_in(units, c, v):
    """End force c from kgf and kgf*cm into the model's units."""
    cm, kgf = scale_of(units)
    return v / kgf if c % 6 < 3 else v / (kgf * cm)


def hand_numbered(cos_dat, outputs, model):
    """A hand-numbered run (st_S.DAT and KARK00.RES in folder `outputs`)
    against `model`, its nodes found by the coordinates of the bar ends in
    `cos_dat`."""
    cm, _ = scale_of(model.units)
    nbars, xyz = free_numbers(cos_dat)
    index = index_matrix(os.path.join(outputs, "st_S.DAT"))
    disp, forces = read_report(os.path.join(outputs, "KARK00.RES"))
    size = max(abs(v) for p in model.nodes.values() for v in p) or 1.0

    def node_at(p):
        for name, q in model.nodes.items():
            if all(abs(a - b * cm) <= 1e-6 * size * cm for a, b in zip(p, q)):
                return name
        raise ValueError(f"no node of the model at {p}")

    nodes = {name: {"xyz": list(p), "displacement": [0.0] * 6} for name, p in model.nodes.items()}
    for i in range(nbars):
        v = xyz[9 * i:9 * i + 9]
        for end in range(2):
            node = nodes[node_at((v[end], v[3 + end], v[6 + end]))]
            for c, n in enumerate(index[i][6 * end:6 * end + 6]):
                if n:
                    node["displacement"][c] = displacement_in(model.units, c, disp[n - 1])
    bars = {str(b.number): {"nodes": list(b.nodes),
                            "end_forces": [end_force_in(model.units, c, v) for c, v in enumerate(forces[i])]}
            for i, b in enumerate(model.bars)}
    return {"units": dict(model.units),
            "load_cases": [{"name": model.cases[0].name, "nodes": nodes, "bars": bars}], "combinations": []}


def case_folders(output):
    """Each load case of a folder framemodel wrote, from framecalc's report
    and MODEL.JSON: displacements and end forces with the member loads."""
    with open(os.path.join(output, "MODEL.JSON"), encoding="utf-8") as f:
        doc = json.load(f)
    cm, kgf = doc["scale"]["length"], doc["scale"]["force"]
    cases = []
    for case in doc["load_cases"]:
        disp, forces = read_report(os.path.join(output, case["folder"], "KARK00.RES"))
        nodes = {}
        for n in doc["nodes"]:
            numbers = doc["numbering"]["unknowns"][n["name"]]
            d = [disp[k - 1] if k > 0 else 0.0 for k in numbers]
            nodes[n["name"]] = {"xyz": n["xyz"], "displacement": [v / cm if c < 3 else v for c, v in enumerate(d)]}
        bars = {}
        for bar, f in zip(doc["bars"], forces):
            q = case["fixed_end_forces"].get(str(bar["number"]), [0.0] * 12)
            bars[str(bar["number"])] = {"nodes": bar["nodes"],
                                        "end_forces": [(a + b) / (kgf if c % 6 < 3 else kgf * cm)
                                                       for c, (a, b) in enumerate(zip(f, q))]}
        cases.append({"name": case["name"], "nodes": nodes, "bars": bars})
    return {"units": doc["units"], "load_cases": cases, "combinations": []}
