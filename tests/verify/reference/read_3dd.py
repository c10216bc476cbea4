"""A Frame3DD .3dd file into a Model: its numbers in the file's own units."""
import re

from . import axes as local_axes
from .member_loads import distributed, self_weight
from .model import Bar, LoadCase, MemberLoad, Model, ModelError
from .vectors import norm, sub


class Numbers:
    """The numbers after the title line, comments dropped and commas,
    quotes and semicolons read as blanks."""

    def __init__(self, text):
        words = []
        for line in text.splitlines()[1:]:
            line = re.split(r"[#%?]", line, maxsplit=1)[0]
            words += re.sub(r'[,";]', " ", line).split()
        self.words, self.at = words, 0

    def real(self):
        if self.at >= len(self.words):
            raise ModelError("the file ends early")
        self.at += 1
        return float(self.words[self.at - 1])

    def count(self):
        return int(self.real())

    def reals(self, n):
        return [self.real() for _ in range(n)]


def read_3dd(path, units=None):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    title = text.splitlines()[0].strip() if text else ""
    r = Numbers(text)
    nodes = {}
    for _ in range(r.count()):
        j, x, y, z, _radius = r.reals(5)
        nodes[str(int(j))] = (x, y, z)
    nodes = dict(sorted(nodes.items(), key=lambda kv: int(kv[0])))
    held = {}
    for _ in range(r.count()):
        j, *flags = r.reals(7)
        held[str(int(j))] = [f != 0 for f in flags]
    elements = []
    for _ in range(r.count()):
        m, n1, n2, Ax, _Asy, _Asz, Jxx, Iyy, Izz, E, G, roll, density = r.reals(13)
        elements.append((int(m), str(int(n1)), str(int(n2)), Ax, Jxx, Iyy, Izz, E, G, roll, density))
    bars = []
    for m, n1, n2, Ax, Jxx, Iyy, Izz, E, G, roll, density in sorted(elements):
        p1, p2 = nodes[n1], nodes[n2]
        bars.append(Bar(number=m, name=None, nodes=(n1, n2), E=E, G=G, A=Ax, Jt=Jxx, Iy=Iyy, Iz=Izz,
                        weight=density, axes=local_axes.rolled(p1, p2, roll), length=norm(sub(p2, p1))))
    by_number = {b.number: b for b in bars}
    r.reals(5)  # shear, geometric stiffness, exaggeration, zoom, dx
    cases = []
    for k in range(r.count()):
        case = LoadCase(f"{k + 1}")
        gravity = r.reals(3)

        def put(m, pieces):
            case.member.setdefault(m, []).extend(pieces)

        if any(gravity):
            # Mass density times area times g: a weight per length along g.
            for b in bars:
                put(b.number, self_weight(b, gravity))
        for _ in range(r.count()):
            j, *values = r.reals(7)
            v = case.nodal.setdefault(str(int(j)), [0.0] * 6)
            for c in range(6):
                v[c] += values[c]
        for _ in range(r.count()):
            m, ux, uy, uz = r.reals(4)
            b = by_number[int(m)]
            put(b.number, distributed(b, 0.0, b.length, [ux, uy, uz], [ux, uy, uz], axes="local"))
        for _ in range(r.count()):
            b = by_number[int(r.real())]
            for axis in range(3):
                x1, x2, w1, w2 = r.reals(4)
                if w1 != 0.0 or w2 != 0.0:
                    put(b.number, [MemberLoad("distributed", axis, x1, x2, w1, w2)])
        for _ in range(r.count()):
            m, *p, x = r.reals(5)
            put(int(m), [MemberLoad("point", a, x, value=p[a]) for a in range(3) if p[a] != 0.0])
        if r.count() != 0:
            raise ModelError("temperature loads")
        if r.count() != 0:
            raise ModelError("prescribed displacements")
        cases.append(case)
    return Model(title=title, units=dict(units or {"length": "cm", "force": "kgf"}), nodes=nodes,
                 bars=bars, held=held, cases=cases)
