#!/usr/bin/env python3
"""Writes the model folders of framecheck's failure cases into cases/.

Each case is a frame given by its nodes (coordinates, and which of the six
components are free), its bars (ends, orientation point, section) and its
nodal loads. The script numbers the free components node by node, computes
each bar's length and nine angles the way dircos does (from the coordinates
rounded to single precision), prints them as dircos
prints them (E13.6 and F8.2, no digit before the point), and writes
KARKp0.DAT, COS.DAT and a README line. Run it again after changing a case.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

FREE = (1, 1, 1, 1, 1, 1)
FIXED = (0, 0, 0, 0, 0, 0)
PINNED = (0, 0, 0, 1, 1, 1)

STEEL = dict(E="2.1E6", G="8.1E5")
# A, Jt, Iy, Iz
HEB200 = ("78.1", "59.3", "5696.", "2003.")
IPE300 = ("53.8", "20.1", "8356.", "604.")


def single(v):
    """v as dircos reads it: rounded to single precision."""
    return struct.unpack("f", struct.pack("f", v))[0]


def local_axes(p1, p2, p3):
    p1, p2, p3 = ([single(c) for c in p] for p in (p1, p2, p3))
    d = [b - a for a, b in zip(p1, p2)]
    length = math.sqrt(sum(c * c for c in d))
    x = [c / length for c in d]
    e = [b - a for a, b in zip(p1, p3)]
    w = [e[1] * x[2] - e[2] * x[1], e[2] * x[0] - e[0] * x[2], e[0] * x[1] - e[1] * x[0]]
    wn = math.sqrt(sum(c * c for c in w))
    y = [c / wn for c in w]
    z = [x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]]
    return length, [math.degrees(math.acos(max(-1.0, min(1.0, c)))) for c in x + y + z]


def e13_6(v):
    exp = math.floor(math.log10(abs(v))) + 1
    digits = round(abs(v) / 10 ** exp * 1e6)
    if digits >= 1000000:
        digits, exp = digits // 10, exp + 1
    return ("-" if v < 0 else "") + ".%06dE%+03d" % (digits, exp)


def f8_2(v):
    s = "%.2f" % v
    if s.startswith("0."):
        s = s[1:]
    elif s.startswith("-0."):
        s = "-" + s[2:]
    if s in ("-.00",):
        s = ".00"
    return s.rjust(8)


def write_case(name, why, title, nodes, bars, loads):
    folder = os.path.join(HERE, "cases", name)
    os.makedirs(folder, exist_ok=True)
    numbers, n = {}, 0
    for node, (_, free) in nodes.items():
        numbers[node] = []
        for f in free:
            n += f
            numbers[node].append(n if f else 0)
    lines = [title, "%d %d" % (n, len(bars))]
    geometry = []
    lines.append(" ".join(b[3]["E"] for b in bars))
    lines.append(" ".join(b[3]["section"][0] for b in bars))
    lines.append(" ".join(b[3]["G"] for b in bars))
    lengths, angles = [], []
    for a, b, p3, _ in bars:
        length, angle = local_axes(nodes[a][0], nodes[b][0], p3)
        lengths.append(e13_6(length))
        angles.append("".join(f8_2(v) for v in angle))
        p1, p2 = nodes[a][0], nodes[b][0]
        geometry.append("  ".join(" ".join("%g" % p[k] for p in (p1, p2, p3)) for k in range(3)))
    lines.append(" ".join(lengths))
    lines += angles
    lines += [" ".join(b[3]["section"][1:]) for b in bars]
    lines += ["".join("%4d" % v for v in numbers[a] + numbers[b]) for a, b, _, _ in bars]
    vector = [0.0] * n
    for node, values in loads.items():
        for k, v in enumerate(values):
            if v:
                vector[numbers[node][k] - 1] = v
    lines.append(" ".join("%g" % v for v in vector))
    with open(os.path.join(folder, "KARKp0.DAT"), "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(folder, "COS.DAT"), "w", newline="\r\n") as f:
        f.write("%d\n" % len(bars) + "\n".join(geometry) + "\n")
    with open(os.path.join(folder, "README"), "w") as f:
        f.write(why + "\n")


def section(props, scale=1):
    if scale == 1:
        return props
    return tuple("%g" % (float(v) * scale) for v in props)


def main():
    column = dict(E=STEEL["E"], G=STEEL["G"], section=HEB200)
    beam = dict(E=STEEL["E"], G=STEEL["G"], section=IPE300)

    # A column that hardly resists twisting (torsion constant 1) under an
    # arm far stiffer than itself: a horizontal load at the arm's tip twists it.
    soft = dict(column, section=(HEB200[0], "1", HEB200[2], HEB200[3]))
    stiff = dict(E="999000", G=STEEL["G"], section=section(IPE300, 1000))
    write_case(
        "ill-conditioned",
        "A column of torsion constant 1 under an arm with E = 999000 and 1000 times an IPE 300's "
        "section, loaded sideways at the tip: scaled condition number about 1e8, framecalc's "
        "displacements tens of percent off.",
        "COLUMN OF TORSION CONSTANT 1 UNDER A FAR STIFFER ARM",
        {"A": ((0, 0, 0), FIXED), "B": ((0, 0, 400), FREE), "C": ((300, 0, 400), FREE)},
        [("A", "B", (-100, 0, 0), soft), ("B", "C", (0, 0, 500), stiff)],
        {"C": (0, 100, -1000, 0, 0, 0)})

    # An L-shaped cantilever whose 400 cm leg ends in a short link bar.
    for link, name in ((2, "short-link-2cm"), (0.5, "short-link-0.5cm"), (0.1, "short-link-0.1cm")):
        write_case(
            name,
            "L-shaped cantilever, 400 cm HEB 200 leg whose last %g cm are a separate bar, 300 cm "
            "arm, 1000 kgf down at the tip: the link's stiffness swamps the leg's in single "
            "precision." % link,
            "L-SHAPED CANTILEVER, %g CM LINK BAR AT THE TOP OF ITS 400 CM LEG" % link,
            {"A": ((0, 0, 0), FIXED), "B": ((0, 0, 400 - link), FREE), "C": ((0, 0, 400), FREE),
             "D": ((300, 0, 400), FREE)},
            [("A", "B", (-100, 0, 0), column), ("B", "C", (-100, 0, 400 - link), column),
             ("C", "D", (0, 0, 500), beam)],
            {"D": (0, 0, -1000, 0, 0, 0)})

    write_case(
        "no-support",
        "A cantilever whose fixed end was forgotten: both ends free, six rigid-body motions.",
        "CANTILEVER WITHOUT ITS SUPPORT",
        {"A": ((0, 0, 0), FREE), "B": ((250, 0, 0), FREE)},
        [("A", "B", (0, 0, 100), beam)],
        {"B": (0, 0, -800, 0, 0, 0)})
    # framecalc's solver gives -1 on the 600 cm beam, but on the 480 cm one
    # the twist's pivot rounds to a tiny positive value: error parameter 10, a
    # warning only, and exit status 0.
    for span, name, why in (
            (600, "free-torsion", ""),
            (480, "free-torsion-480cm", " Spanning 480 cm, framecalc's solver only warns (error "
             "parameter 10, the pivot of unknown 11) and framecalc ends with exit status 0.")):
        mid = span // 2
        write_case(
            name,
            "A beam in two bars on pins at both ends, every rotation free: nothing stops it "
            "twisting about its axis." + why,
            "BEAM ON TWO PINS, TORSION RESTRAINED NOWHERE" + ("" if span == 600 else ", %d CM" % span),
            {"A": ((0, 0, 0), PINNED), "M": ((mid, 0, 0), FREE),
             "B": ((span, 0, 0), (1, 0, 0, 1, 1, 1))},
            [("A", "M", (0, 0, 100), beam), ("M", "B", (mid, 0, 100), beam)],
            {"M": (0, 0, -2000, 0, 0, 0)})
    write_case(
        "pinned-one-end",
        "A column pinned at its foot and free at its top: it topples about X and Y and spins "
        "about its axis.",
        "COLUMN PINNED AT THE FOOT, FREE AT THE TOP",
        {"A": ((0, 0, 0), PINNED), "B": ((0, 0, 400), FREE)},
        [("A", "B", (-100, 0, 0), column)],
        {"B": (100, 0, 0, 0, 0, 0)})


if __name__ == "__main__":
    main()
