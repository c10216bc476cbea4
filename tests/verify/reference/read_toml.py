"""MODEL.TOML into a Model."""
import tomllib

from . import axes as local_axes
from .member_loads import concentrated, distributed, self_weight
from .model import Bar, LoadCase, Model, ModelError
from .vectors import norm, sub

PLANE_HELD = {"xz": (1, 3, 5), "xy": (2, 3, 4), "yz": (0, 4, 5)}
ROTATIONS = {"rx": 0, "ry": 1, "rz": 2}
LOCAL_ROTATIONS = {"mx": 0, "my": 1, "mz": 2}
DIRECTIONS = {"x": 0, "y": 1, "z": 2}


def support_flags(kind):
    if kind == "fixed":
        return [True] * 6
    if kind == "pinned":
        return [True] * 3 + [False] * 3
    if isinstance(kind, dict) and "roller" in kind:
        free = {DIRECTIONS[d] for d in kind["roller"]}
        return [c not in free for c in range(3)] + [False] * 3
    if isinstance(kind, list) and len(kind) == 6:
        return [bool(v) for v in kind]
    raise ModelError(f"support {kind!r}")


def released(given, axes):
    """Global rotations freed at a bar end: rx, ry, rz by name, or mx, my, mz
    about a local axis that lies along a global one."""
    if given == "all":
        return frozenset(range(3))
    out = set()
    for r in given:
        if r in ROTATIONS:
            out.add(ROTATIONS[r])
            continue
        along = [g for g in range(3) if abs(abs(axes[LOCAL_ROTATIONS[r]][g]) - 1.0) <= 1e-9]
        if not along:
            raise ModelError(f"release {r!r}: the local axis lies along no global one")
        out.add(along[0])
    return frozenset(out)


def bar_axes(p1, p2, orient, nodes):
    if not orient:
        return local_axes.rolled(p1, p2)
    if "roll" in orient:
        return local_axes.rolled(p1, p2, orient["roll"])
    if "node" in orient:
        return local_axes.toward(p1, p2, sub(nodes[orient["node"]], p1))
    if "point" in orient:
        return local_axes.toward(p1, p2, sub(tuple(orient["point"]), p1))
    if "vector" in orient:
        return local_axes.toward(p1, p2, tuple(orient["vector"]))
    raise ModelError(f"orient {orient!r}")


def read_bars(doc, nodes):
    bars = []
    for number, b in enumerate(doc.get("bars", []), 1):
        n1, n2 = b["nodes"]
        mat, sec = doc["materials"][b["material"]], doc["sections"][b["section"]]
        p1, p2 = nodes[n1], nodes[n2]
        rel, axes = b.get("release", {}), bar_axes(p1, p2, b.get("orient"), nodes)
        bars.append(Bar(number=number, name=b.get("name"), nodes=(n1, n2), E=mat["E"], G=mat["G"],
                        A=sec["A"], Jt=sec["Jt"], Iy=sec["Iy"], Iz=sec["Iz"], weight=mat.get("density"),
                        axes=axes, length=norm(sub(p2, p1)),
                        released=(released(rel.get("end1", []), axes), released(rel.get("end2", []), axes))))
    return bars


def bar_named(bars, key):
    for b in bars:
        if (isinstance(key, int) and b.number == key) or (isinstance(key, str) and b.name == key):
            return b
    raise ModelError(f"no bar {key!r}")


def read_case(given, bars):
    case = LoadCase(given["name"])
    for n in given.get("nodal", []):
        v = case.nodal.setdefault(n["node"], [0.0] * 6)
        for c, x in enumerate(list(n.get("force", [0, 0, 0])) + list(n.get("moment", [0, 0, 0]))):
            v[c] += x

    def put(bar, pieces):
        case.member.setdefault(bar.number, []).extend(pieces)

    if "self_weight" in given:
        for bar in bars:
            put(bar, self_weight(bar, given["self_weight"]))
    for ld in given.get("bar_loads", []):
        axes, per = ld.get("axes", "global"), ld.get("per", "length")
        for key in ld["bars"]:
            bar = bar_named(bars, key)
            if "uniform" in ld:
                put(bar, distributed(bar, 0.0, bar.length, ld["uniform"], ld["uniform"], axes, per))
            elif "trapezoid" in ld:
                t = ld["trapezoid"]
                put(bar, distributed(bar, t.get("from", 0.0), t.get("to", bar.length), t["w1"], t["w2"], axes, per))
            elif "point" in ld:
                put(bar, concentrated(bar, "point", ld["point"]["at"], ld["point"]["force"], axes))
            elif "moment" in ld:
                put(bar, concentrated(bar, "moment", ld["moment"]["at"], ld["moment"]["moment"], axes))
            else:
                raise ModelError(f"bar load {ld!r}")
    return case


def read_toml(path):
    with open(path, "rb") as f:
        doc = tomllib.load(f)
    nodes = {name: tuple(float(v) for v in xyz) for name, xyz in doc["nodes"].items()}
    bars = read_bars(doc, nodes)
    held = {name: support_flags(kind) for name, kind in doc.get("supports", {}).items()}
    if "plane" in doc:
        for name in nodes:
            h = held.setdefault(name, [False] * 6)
            for c in PLANE_HELD[doc["plane"]]:
                h[c] = True
    cases = [read_case(c, bars) for c in doc.get("load_cases", [])]
    combinations = [(c["name"], list(c["factors"].items())) for c in doc.get("combinations", [])]
    return Model(title=doc.get("title", ""), units=dict(doc.get("units", {"length": "cm", "force": "kgf"})),
                 nodes=nodes, bars=bars, held=held, cases=cases, combinations=combinations)
