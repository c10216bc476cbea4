#!/usr/bin/env python3
"""Writes the largest model framecalc accepts, for timing framecheck.

    make_big_model.py <folder> [bars unknowns band-entries]

Without the three numbers they are read from package/capacities.hpp
(MAX_BARS, MAX_NEQ, MAX_BAND). The frame is a row of fixed-base masts of
350 cm storeys, one bar per free node (so every unknown is carried and the
matrix is positive definite): as many free nodes as the bars and the
unknowns allow, numbered storey by storey, with as many masts per storey as
keep the band within its capacity. So the order, the half-band width and the
band entries are all as large as framecalc's arrays allow together.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COLUMN = "90.00   90.00     .00   90.00     .00   90.00  180.00   90.00   90.00"


def capacities():
    text = open(os.path.join(ROOT, "package", "capacities.hpp")).read()
    value = {}
    for name in ("MAX_BARS", "MAX_NEQ", "MAX_BAND"):
        m = re.search(r"constexpr int %s = ([0-9,' ]+);" % name, text)
        value[name] = int(re.sub(r"[^0-9]", "", m.group(1)))
    return value["MAX_BARS"], value["MAX_NEQ"], value["MAX_BAND"]


def band_entries(neq, jh):
    return (jh + 1) * neq - jh * (jh + 1) // 2


def main():
    folder = sys.argv[1]
    bars, max_neq, max_band = (map(int, sys.argv[2:5]) if len(sys.argv) > 4 else capacities())
    nodes = min(bars, max_neq // 6)
    neq = 6 * nodes
    # Masts per storey: a bar joins numbers 6*masts + 5 apart.
    masts = 1
    while masts < nodes and 6 * (masts + 1) + 5 <= neq - 1 and \
            band_entries(neq, 6 * (masts + 1) + 5) <= max_band:
        masts += 1
    jh = 6 * masts + 5
    lines = ["ROW OF %d FIXED-BASE MASTS, %d STOREYS OF 350 CM" % (masts, -(-nodes // masts)),
             "%d %d" % (neq, nodes),
             "%d*2.1E6" % nodes, "%d*78.1" % nodes, "%d*8.1E5" % nodes,
             "%d*350" % nodes]
    lines += [COLUMN] * nodes
    lines += ["59.3 5696. 2003."] * nodes
    geometry = ["%d" % nodes]
    for i in range(nodes):
        below = i - masts
        lower = [0] * 6 if below < 0 else [6 * below + k for k in range(1, 7)]
        upper = [6 * i + k for k in range(1, 7)]
        lines.append(" ".join(str(n) for n in lower + upper))
        x, z = 400 * (i % masts), 350 * (i // masts)
        geometry.append("%d %d %d  0 0 0  %d %d %d" % (x, x, x - 100, z, z + 350, z))
    lines.append(" ".join("100 50 -1000 0 0 0".split() * nodes))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "KARKp0.DAT"), "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(folder, "COS.DAT"), "w", newline="\r\n") as f:
        f.write("\n".join(geometry) + "\n")
    print("%d bars, %d unknowns, half-band %d, %d band entries"
          % (nodes, neq, jh, band_entries(neq, jh)))


if __name__ == "__main__":
    main()
