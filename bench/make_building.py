#!/usr/bin/env python3
"""Writes a braced multi-storey building for the cost scripts, the way an
operator types a model: COS.DAT (bar ends and orientation points), stdin.txt
(the operator's answer) and, once dircos's COS.RES is in the folder,
KARKp0.DAT with the lengths (length table, E13.6) and the angle records
(F8.2, without the bar number) copied from it as printed.

    make_building.py BAYS_X BAYS_Y STOREYS BRACED_BAYS FOLDER

BRACED_BAYS as 1 or 1,5. The index matrix is numbered node by node in the
order the nodes are listed, floor by floor: the free components of each node
get the next numbers, 0 where restrained. (The shipped examples describe
their frames by nodes and bars in their own MODEL.TOML.)
"""
import os
import sys

E_STEEL = "2.1E6"   # kgf/cm2
G_STEEL = "8.1E5"

# Sections: A (cm2), Jt, Iy, Iz (cm4). Iy is about local y, the axis normal to
# the plane of the bar and its orientation point; bending in that plane uses Iy.
SECTIONS = {
    "IPE300": ("53.8", "20.1", "8356.", "604."),
    "IPE240": ("39.1", "12.9", "3892.", "284."),
    "HEB200": ("78.1", "59.3", "5696.", "2003."),
    "CHS88.9x4": ("10.7", "193.", "96.3", "96.3"),
}

FREE = (1, 1, 1, 1, 1, 1)
FIXED = (0, 0, 0, 0, 0, 0)


def add(p, d):
    return tuple(a + b for a, b in zip(p, d))


def braced_building(bays_x, bays_y, storeys, braced_bays=(1,), wind=500.0, weight=3000.0):
    """A multi-storey space frame on a grid of bays_x x bays_y bays of
    600 x 500 cm, storeys of 350 cm: HEB 200 columns, IPE 300 beams along X,
    IPE 240 beams along Y, and in each storey one CHS diagonal in each of the
    `braced_bays` (counted from 0) of both facades along X. Every floor node carries `weight`
    down; the nodes of the windward facade (x = 0) `wind` along X. Nodes are
    listed floor by floor, so the half-band grows with the plan, not the
    height."""
    height = 350.0
    grid = [(i, j) for j in range(bays_y + 1) for i in range(bays_x + 1)]
    name = lambda s, i, j: f"{s}.{i}.{j}"
    nodes = []
    for s in range(1, storeys + 1):
        nodes += [(name(s, i, j), (600.0 * i, 500.0 * j, s * height), FREE) for i, j in grid]
    nodes += [(name(0, i, j), (600.0 * i, 500.0 * j, 0.0), FIXED) for i, j in grid]
    pos = {n: p for n, p, _ in nodes}
    bars = []
    for s in range(1, storeys + 1):
        for i, j in grid:
            a = name(s - 1, i, j)
            bars.append((a, name(s, i, j), add(pos[a], (-100.0, 0.0, 0.0)), "HEB200"))
        for i, j in grid:
            if i < bays_x:
                a = name(s, i, j)
                bars.append((a, name(s, i + 1, j), add(pos[a], (0.0, 0.0, 100.0)), "IPE300"))
        for i, j in grid:
            if j < bays_y:
                a = name(s, i, j)
                bars.append((a, name(s, i, j + 1), add(pos[a], (0.0, 0.0, 100.0)), "IPE240"))
        for j in (0, bays_y):
            for b in braced_bays:
                a = name(s - 1, b, j)
                bars.append((a, name(s, b + 1, j), add(pos[a], (0.0, 0.0, 100.0)), "CHS88.9x4"))
    loads = {name(s, i, j): (wind if i == 0 else 0, 0, -weight, 0, 0, 0)
             for s in range(1, storeys + 1) for i, j in grid}
    return dict(nodes=nodes, bars=bars, loads=loads)


def number_unknowns(model):
    """Numbers the free components node by node; returns {node: [6 numbers]}."""
    numbers, n = {}, 0
    for name, _, free in model["nodes"]:
        row = []
        for f in free:
            if f:
                n += 1
                row.append(n)
            else:
                row.append(0)
        numbers[name] = row
    return numbers, n


def real(v):
    s = repr(float(v))
    return s[:-2] + "." if s.endswith(".0") else s


def cos_dat(model):
    pos = {n: p for n, p, _ in model["nodes"]}
    lines = [f"{len(model['bars'])}"]
    for a, b, p3, _ in model["bars"]:
        p1, p2 = pos[a], pos[b]
        lines.append("  ".join(" ".join(real(c) for c in (p1[k], p2[k], p3[k])) for k in range(3)))
    return lines


def parse_cos_res(text):
    """Lengths (as printed in the table) and angle records (as printed) of COS.RES."""
    records = text.split("\r\n")
    angles = []
    for k, r in enumerate(records):
        if r.startswith(" \u0423\u0413\u041b\u042b:"):      # angle heading, then the angle record
            angles.append(records[k + 1][5:])
    nbars = len(angles)
    table = records[8 * nbars:]
    lengths = []
    for r in table:
        lengths += r.split()
    return lengths[:nbars], angles


def repeat_runs(values):
    """Free-form text of values with runs of equal values written r*v."""
    out, k = [], 0
    while k < len(values):
        j = k
        while j < len(values) and values[j] == values[k]:
            j += 1
        out.append(values[k] if j - k == 1 else f"{j - k}*{values[k]}")
        k = j
    return " ".join(out)


def karkp0_dat(model, lengths, angles):
    numbers, neq = number_unknowns(model)
    bars = model["bars"]
    sect = [SECTIONS[s] for *_, s in bars]
    lines = [model["title"], f"{neq} {len(bars)}",
             repeat_runs([E_STEEL] * len(bars)),
             repeat_runs([s[0] for s in sect]),
             repeat_runs([G_STEEL] * len(bars))]
    for k in range(0, len(lengths), 10):
        lines.append(" ".join(lengths[k:k + 10]))
    lines += angles
    lines += [" ".join(s[1:]) for s in sect]
    for a, b, *_ in bars:
        lines.append(" ".join(f"{n:3d}" for n in numbers[a] + numbers[b]))
    for name, _, free in model["nodes"]:
        if any(free):
            load = model["loads"].get(name, (0,) * sum(free))
            if len(load) == 6:
                load = [v for v, f in zip(load, free) if f]
            lines.append(" ".join(str(v) for v in load))
    return lines


def write_lines(path, lines):
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp866"))


def write_model(model, folder, cos_res):
    """COS.DAT and stdin.txt into `folder`, and KARKp0.DAT once `cos_res`
    (dircos's COS.RES of that COS.DAT) exists."""
    os.makedirs(folder, exist_ok=True)
    write_lines(os.path.join(folder, "COS.DAT"), cos_dat(model))
    write_lines(os.path.join(folder, "stdin.txt"), [model["query"]])
    if os.path.exists(cos_res):
        with open(cos_res, "rb") as f:
            lengths, angles = parse_cos_res(f.read().decode("cp866"))
        write_lines(os.path.join(folder, "KARKp0.DAT"), karkp0_dat(model, lengths, angles))
    numbers, neq = number_unknowns(model)
    return f"{len(model['bars'])} bars, NEQ = {neq}"


def main():
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    bx, by, storeys = (int(v) for v in sys.argv[1:4])
    bays = tuple(int(v) for v in sys.argv[4].split(","))
    model = braced_building(bx, by, storeys, bays)
    model.update(title=f"BRACED FRAME OF {storeys} STOREYS, {bx}X{by} BAYS OF 600X500 CM", query="1 1")
    folder = sys.argv[5]
    print(write_model(model, folder, os.path.join(folder, "COS.RES")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
