"""Two results documents (the shape of RESULTS.JSON) compared kind by kind.

A kind's difference is the largest difference of its values over the largest
value of the kind in the reference. A kind that is zero everywhere in the
reference (the moments of a truss, the rotations of a frame that does not
turn: below 1e-9 of its partner) is measured against a hundredth of its
partner instead: rotations against translations over the frame's size,
moments against forces times it, and back. (A truss's end moments in single
precision are some 3e-5 of its forces times its size.)"""

KINDS = ("translations", "rotations", "end forces", "end moments", "reaction forces", "reaction moments")
ZERO = 1e-9
FLOOR = 1e-2


def values(case):
    """{kind: {key: value}} of one load case or combination."""
    out = {k: {} for k in KINDS}
    for name, n in case["nodes"].items():
        for c, v in enumerate(n["displacement"]):
            if v is not None:
                out["translations" if c < 3 else "rotations"][(name, c)] = v
    for bar, b in case["bars"].items():
        for c, v in enumerate(b["end_forces"]):
            out["end forces" if c % 6 < 3 else "end moments"][(bar, c)] = v
    for name, r in case.get("reactions", {}).items():
        for c, v in enumerate(r):
            out["reaction forces" if c < 3 else "reaction moments"][(name, c)] = v
    return out


def frame_size(case):
    xyz = [n["xyz"] for n in case["nodes"].values()]
    return max((max(p[k] for p in xyz) - min(p[k] for p in xyz) for k in range(3)), default=1.0) or 1.0


def scales(ref, size):
    big = {k: max((abs(v) for v in ref[k].values()), default=0.0) for k in KINDS}
    partner = {"translations": ("rotations", size), "rotations": ("translations", 1 / size),
               "end forces": ("end moments", 1 / size), "end moments": ("end forces", size),
               "reaction forces": ("reaction moments", 1 / size),
               "reaction moments": ("reaction forces", size)}
    return {k: big[k] if big[k] > ZERO * big[p] * f else FLOOR * big[p] * f for k, (p, f) in partner.items()}


def compare_case(got, ref, kinds=KINDS):
    """{kind: (ratio, key, got, want)} for the kinds both documents hold."""
    g, r = values(got), values(ref)
    scale = scales(r, frame_size(ref))
    out = {}
    for kind in kinds:
        if not g[kind] and kind.startswith("reaction"):
            continue                    # a document without reactions
        worst = (0.0, None, None, None)
        for key in set(g[kind]) | set(r[kind]):
            a, b = g[kind].get(key, 0.0), r[kind].get(key, 0.0)
            ratio = abs(a - b) / scale[kind] if scale[kind] else abs(a - b)
            if ratio > worst[0]:
                worst = (ratio, key, a, b)
        out[kind] = worst
    return out


def compare(got, ref, kinds=KINDS):
    """[(case name, {kind: (ratio, key, got, want)})] over the load cases and
    then the combinations, matched by their order."""
    out = []
    for part in ("load_cases", "combinations"):
        g, r = got.get(part, []), ref.get(part, [])
        if len(g) != len(r):
            raise ValueError(f"{len(g)} {part} against {len(r)}")
        for a, b in zip(g, r):
            out.append((b["name"], compare_case(a, b, kinds)))
    return out


def worst_by_kind(comparison):
    """{kind: largest ratio over all cases}."""
    out = {}
    for _, kinds in comparison:
        for kind, (ratio, *_rest) in kinds.items():
            out[kind] = max(out.get(kind, 0.0), ratio)
    return out


def describe(comparison):
    lines = []
    for name, kinds in comparison:
        for kind, (ratio, key, a, b) in kinds.items():
            where = "" if key is None else f" at {key[0]} component {key[1] + 1}: {a:.6g} against {b:.6g}"
            lines.append(f"{name}: {kind} {ratio:.2e}{where}")
    return lines
