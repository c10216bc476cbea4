#!/usr/bin/env python3
"""The reference analysis against closed forms, on the models of models/.

Each row is one result of one load case: a node's displacement, a bar's end
force (local axes, the forces the nodes exert on the bar) or a reaction
(global, the forces the supports exert on the frame), against its value from
beam theory; a row holds to 1e-9 of the largest value of its kind in the
case (translations and rotations apart). The .3dd model has no closed form: its loads, summed by hand from the
format's definitions, must balance the reactions, forces and moments."""
import math
import os
import sys
import unittest

sys.dont_write_bytecode = True     # nothing written into the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from reference.analysis import analyse          # noqa: E402
from reference.read_model import read_model     # noqa: E402

E, G = 2.1e8, 8.1e7                            # kN/m2
HEB200 = dict(A=7.81e-3, I=5.696e-5)           # m2, m4 (strong axis)
IPE300 = dict(A=5.38e-3, I=8.356e-5)
CHS89 = dict(A=1.07e-3, I=9.63e-7)
UX, UZ, RY = 0, 2, 4                           # displacement components
N1, V1, M1, N2, V2, M2 = 0, 2, 4, 6, 8, 10     # in-plane end forces: axial, along local z, about local y
RX, RZ = 0, 2                                  # reaction components


EXAMPLES = os.path.join(HERE, "..", "..", "examples")


def results(model):
    return analyse(read_model(os.path.join(HERE, "models", model)))


def largest(case, kind):
    """The largest value of a kind; for displacements that of the
    translations and of the rotations, these at least the translations over
    the frame's size (a frame may turn nowhere)."""
    if kind == "displacement":
        nodes = case["nodes"].values()
        size = max(abs(a - b) for m in nodes for n in nodes for a, b in zip(m["xyz"], n["xyz"]))
        move = max(abs(v) for n in nodes for v in n["displacement"][:3])
        return move, max(max(abs(v) for n in nodes for v in n["displacement"][3:]), move / size)
    if kind == "end_forces":
        return max(abs(v) for b in case["bars"].values() for v in b["end_forces"])
    return max(abs(v) for r in case["reactions"].values() for v in r)


def got(case, kind, key, k):
    if kind == "displacement":
        return case["nodes"][key]["displacement"][k]
    if kind == "end_forces":
        return case["bars"][key]["end_forces"][k]
    return case["reactions"][key][k]


class Rows(unittest.TestCase):
    def check(self, model, rows, doc=None):
        """rows: (case, kind, node or bar, component, expected)."""
        doc = doc or results(model)
        cases = {c["name"]: c for c in doc["load_cases"] + doc["combinations"]}
        for name, kind, key, k, want in rows:
            case = cases[name]
            scale = largest(case, kind)
            if kind == "displacement":
                scale = scale[0] if k < 3 else scale[1]
            with self.subTest(model=model, case=name, kind=kind, key=key, component=k):
                self.assertLess(abs(got(case, kind, key, k) - want), 1e-9 * scale,
                                f"got {got(case, kind, key, k)!r}, want {want!r}")


class ClosedForms(Rows):

    def test_propped_cantilever(self):
        L, w, P, a = 6.0, 12.0, 30.0, 2.0
        EI = E * IPE300["I"]
        RB = P * a**2 * (3 * L - a) / (2 * L**3)     # the prop, from the tip deflection
        self.check("propped_cantilever.toml", [
            ("uniform", "reactions", "A", RZ, 5 * w * L / 8),
            ("uniform", "reactions", "B", RZ, 3 * w * L / 8),
            ("uniform", "reactions", "A", 4, -w * L**2 / 8),
            ("uniform", "displacement", "B", RY, -w * L**3 / (48 * EI)),
            ("uniform", "end_forces", "1", M2, 0.0),
            ("point", "reactions", "B", RZ, RB),
            ("point", "reactions", "A", RZ, P - RB),
            ("point", "end_forces", "1", M1, -(P * a - RB * L)),
            # The slope at the prop: the cantilever's under P and under RB.
            ("point", "displacement", "B", RY,
             P * a**2 / (2 * EI) - RB * L**2 / (2 * EI)),
        ])

    def test_fixed_end_beam(self):
        L, w, P, a, t = 8.0, 15.0, 40.0, 2.0, 18.0
        b, EI = L - a, E * HEB200["I"]
        # Deflection at mid-span (x = L/2 > a) of the beam under P at a.
        x = L / 2
        mid = P * a**2 * (L - x)**2 * (3 * b * L - 3 * b * (L - x) - a * (L - x)) / (6 * EI * L**3)
        self.check("fixed_end_beam.toml", [
            ("uniform", "reactions", "A", RZ, w * L / 2),
            ("uniform", "reactions", "A", 4, -w * L**2 / 12),
            ("uniform", "reactions", "B", 4, w * L**2 / 12),
            ("uniform", "displacement", "M", UZ, -w * L**4 / (384 * EI)),
            ("uniform", "displacement", "M", RY, 0.0),
            ("uniform", "end_forces", "1", M2, -w * L**2 / 24),   # the mid-span moment wL^2/24
            ("point", "reactions", "A", RZ, P * b**2 * (3 * a + b) / L**3),
            ("point", "reactions", "B", RZ, P * a**2 * (a + 3 * b) / L**3),
            ("point", "reactions", "A", 4, -P * a * b**2 / L**2),
            ("point", "reactions", "B", 4, P * a**2 * b / L**2),
            ("point", "displacement", "M", UZ, -mid),
            ("triangle", "reactions", "A", RZ, 3 * t * L / 20),
            ("triangle", "reactions", "B", RZ, 7 * t * L / 20),
            ("triangle", "reactions", "A", 4, -t * L**2 / 30),
            ("triangle", "reactions", "B", 4, t * L**2 / 20),
            ("right half", "reactions", "A", RZ, 3 * 10.0 * L / 32),
            ("right half", "reactions", "B", RZ, 13 * 10.0 * L / 32),
            ("right half", "reactions", "A", 4, -5 * 10.0 * L**2 / 192),
            ("right half", "reactions", "B", 4, 11 * 10.0 * L**2 / 192),
        ])

    def test_portal_under_wind(self):
        # The force method: the horizontal reaction X at D (toward A) is the
        # redundant; bending of all three bars and stretching of the beam
        # (the only bar X stretches) enter its flexibility.
        h, L, w, H = 4.0, 6.0, 3.0, 10.0
        EIc, EIb, EAb, EAc = E * HEB200["I"], E * IPE300["I"], E * IPE300["A"], E * HEB200["A"]
        d11 = 2 * h**3 / (3 * EIc) + h**2 * L / EIb + L / EAb
        X_w = (5 * w * h**4 / (24 * EIc) + w * h**3 * L / (4 * EIb)) / d11
        X_H = (H * h**3 / (3 * EIc) + H * h**2 * L / (2 * EIb)) / d11
        # Sway of B by a unit load at B on the frame with D on a roller.
        sway_w = (5 * w * h**4 / (24 * EIc) + w * h**3 * L / (6 * EIb) + w * h**4 / (L**2 * EAc)
                  - X_w * (h**3 / (3 * EIc) + h**2 * L / (2 * EIb)))
        sway_H = (H * h**3 / (3 * EIc) + H * h**2 * L / (3 * EIb) + 2 * H * h**3 / (L**2 * EAc)
                  - X_H * (h**3 / (3 * EIc) + h**2 * L / (2 * EIb)))
        rows = []
        for name, X, V, knee, sway in (("wind", X_w, w * h**2 / (2 * L), -w * h**2 / 2 + X_w * h, sway_w),
                                       ("eaves", X_H, H * h / L, -H * h + X_H * h, sway_H)):
            total = w * h if name == "wind" else H
            rows += [(name, "reactions", "A", RX, -total + X), (name, "reactions", "D", RX, -X),
                     (name, "reactions", "A", RZ, -V), (name, "reactions", "D", RZ, V),
                     (name, "end_forces", "windward", M2, knee), (name, "end_forces", "beam", M1, -knee),
                     (name, "end_forces", "leeward", M2, -X * h), (name, "end_forces", "beam", N1, X),
                     (name, "displacement", "B", UX, sway),
                     (name, "displacement", "C", UX, sway - X * L / EAb)]
        rows = [(c, k, {"windward": "1", "beam": "2", "leeward": "3"}.get(key, key), i, v)
                for c, k, key, i, v in rows]
        rows.append(("wind and eaves", "reactions", "D", RX, -(1.5 * X_w + 0.9 * X_H)))
        rows.append(("wind and eaves", "displacement", "B", UX, 1.5 * sway_w + 0.9 * sway_H))
        self.check("portal_wind.toml", rows)

    def test_pin_ended_brace(self):
        L, h, H, q = 5.0, 4.0, 20.0, 8.0
        d = math.hypot(L, h)
        EAc, EAb, EAd = E * HEB200["A"], E * IPE300["A"], E * CHS89["A"]
        # Joints: the beam pushes H, the brace pulls H d/L, the far column
        # is pressed by H h/L, the near one carries nothing.
        sway = H * (L / EAb + d**3 / (L**2 * EAd) + h**3 / (L**2 * EAc))
        self.check("pinned_brace.toml", [
            ("sway", "end_forces", "4", N1, -H * d / L),
            ("sway", "end_forces", "2", N1, H),
            ("sway", "end_forces", "3", N1, H * h / L),
            ("sway", "end_forces", "1", N1, 0.0),
            ("sway", "reactions", "A", RX, -H),
            ("sway", "reactions", "A", RZ, -H * h / L),
            ("sway", "reactions", "D", RZ, H * h / L),
            ("sway", "displacement", "B", UX, sway),
            ("sway", "end_forces", "4", M1, 0.0),
            # A beam hinged at both ends: half the load at each end, no moment.
            ("floor", "end_forces", "2", V1, q * L / 2),
            ("floor", "end_forces", "2", V2, q * L / 2),
            ("floor", "end_forces", "2", M1, 0.0),
            ("floor", "end_forces", "2", M2, 0.0),
            ("floor", "end_forces", "4", N1, 0.0),
            ("floor", "reactions", "D", RZ, q * L / 2),
            ("floor", "displacement", "B", UZ, -(q * L / 2) * h / EAc),
        ])

    def test_tripod(self):
        EA, Lg = E * CHS89["A"], 5.0
        Fx, Fz = 9.0, 24.0
        W = 77.0 * CHS89["A"] * Lg                  # one leg's weight
        # Joint equilibrium at the apex (legs 3-4-5): the vertical load
        # presses each leg by 5 Fz / 12; the horizontal one presses leg 1 by
        # 10 Fx / 9 and pulls legs 2 and 3 by 5 Fx / 9.
        N = [-5 * Fz / 12 - 10 * Fx / 9, -5 * Fz / 12 + 5 * Fx / 9, -5 * Fz / 12 + 5 * Fx / 9]
        rows = [("apex", "end_forces", str(k + 1), N1, -N[k]) for k in range(3)]
        rows += [("apex", "displacement", "apex", UX, 750 * Fx / (81 * EA)),
                 ("apex", "displacement", "apex", UZ, -375 * Fz / (144 * EA)),
                 ("apex", "reactions", "foot1", RZ, Fz / 3 + 4 * 10 * Fx / (9 * 5)),
                 ("apex", "end_forces", "1", 4, 0.0), ("apex", "end_forces", "2", 11, 0.0)]
        # Half of each leg's weight reaches the apex; each foot carries a leg.
        rows += [("self-weight", "displacement", "apex", UZ, -375 * (1.5 * W) / (144 * EA)),
                 ("self-weight", "reactions", "foot2", RZ, W),
                 ("self-weight", "end_forces", "3", 4, 0.0)]
        self.check("tripod.toml", rows)


def three_moment_term(loads, L):
    """6 A a / L of a simply supported span: A the area of its free moment
    diagram, a the distance of its centroid from the span's left end; that
    is the integral of q(x) x (L^2 - x^2) / L. Loads ("P", P, at) or
    ("W", x1, x2, w1, w2), downward."""
    t = 0.0
    for kind, *v in loads:
        if kind == "P":
            P, a = v
            t += P * a * (L * L - a * a) / L
        else:
            x1, x2, w1, w2 = v
            c1 = (w2 - w1) / (x2 - x1)
            c0 = w1 - c1 * x1
            F = lambda x: c0 * (L * L * x * x / 2 - x**4 / 4) + c1 * (L * L * x**3 / 3 - x**5 / 5)
            t += (F(x2) - F(x1)) / L
    return t


def mirrored(loads, L):
    return [("P", v[0], L - v[1]) if k == "P" else ("W", L - v[1], L - v[0], v[3], v[2]) for k, *v in loads]


def continuous_beam(spans, L):
    """Support moments (sagging positive) and reactions (upward) of a beam
    continuous over three spans on simple supports, constant EI: the
    three-moment equation at the two inner supports, then statics span by
    span."""
    r = [three_moment_term(spans[k], L[k]) + three_moment_term(mirrored(spans[k + 1], L[k + 1]), L[k + 1])
         for k in range(2)]
    a, b, d = 2 * (L[0] + L[1]), L[1], 2 * (L[1] + L[2])
    MB = -(d * r[0] - b * r[1]) / (a * d - b * b)
    MC = -(a * r[1] - b * r[0]) / (a * d - b * b)
    m, R = [0.0, MB, MC, 0.0], [0.0] * 4
    for k, loads in enumerate(spans):
        total = about_left = 0.0
        for kind, *v in loads:
            if kind == "P":
                total, about_left = total + v[0], about_left + v[0] * v[1]
            else:
                x1, x2, w1, w2 = v
                W = (w1 + w2) / 2 * (x2 - x1)
                total, about_left = total + W, about_left + W * (x1 + (x2 - x1) * (w1 + 2 * w2) / (3 * (w1 + w2)))
        shear = (m[k + 1] - m[k]) / L[k]
        R[k] += total - about_left / L[k] + shear
        R[k + 1] += about_left / L[k] - shear
    return (MB, MC), R


class Examples(Rows):
    """The two examples with member loads, against their READMEs."""

    def test_continuous_beam(self):
        L = [6.0, 8.0, 6.0]
        cases = {"dead": [[("W", 0.0, l, 6.0, 6.0)] for l in L],
                 "imposed": [[("P", 40.0, 2.5)], [("W", 1.0, 7.0, 5.0, 15.0)], [("W", 0.0, 6.0, 12.0, 0.0)]]}
        solved = {name: continuous_beam(spans, L) for name, spans in cases.items()}
        solved["ULS"] = tuple([1.35 * a + 1.5 * b for a, b in zip(solved["dead"][k], solved["imposed"][k])]
                              for k in range(2))
        rows = []
        for name, ((MB, MC), R) in solved.items():
            rows += [(name, "reactions", n, RZ, r) for n, r in zip("ABCD", R)]
            # The moment about local y at a bar's second end is minus the
            # sagging moment there.
            rows += [(name, "end_forces", "1", M2, -MB), (name, "end_forces", "2", M1, MB),
                     (name, "end_forces", "2", M2, -MC)]
        doc = analyse(read_model(os.path.join(EXAMPLES, "continuous-beam", "MODEL.TOML")))
        self.check("continuous-beam", rows, doc)
        # The figures the README states.
        self.assertEqual([round(v, 2) for v in solved["imposed"][0]], [-45.95, -42.42])
        self.assertEqual([round(v, 2) for v in solved["ULS"][1]], [40.99, 140.05, 160.09, 24.87])

    def test_two_storey_frame(self):
        doc = analyse(read_model(os.path.join(EXAMPLES, "two-storey-frame", "MODEL.TOML")))
        weight = 78.5 * (6 * 3.5 * 91.0e-4 + 2 * 6 * 72.7e-4 + 2 * 6 * 53.8e-4)
        floors = 2 * 6 * 20.0 + 2 * 6 * 12.0
        wind = 7 * 3.0 + 7 * 1.5                      # along X, at mid-height 3.5 m
        # (vertical load, base shear) of each case and combination
        totals = {"self-weight": (weight, 0.0), "floors": (floors, 0.0), "wind": (0.0, wind),
                  "ULS gravity": (1.35 * weight + 1.5 * floors, 0.0),
                  "ULS wind": (1.35 * weight + 1.05 * floors, 1.5 * wind),
                  "SLS": (weight + floors, 0.6 * wind)}
        for case in doc["load_cases"] + doc["combinations"]:
            down, shear = totals[case["name"]]
            R = case["reactions"]
            force = [sum(r[k] for r in R.values()) for k in range(3)]
            # About the global Y axis through the origin: the bases lie on
            # z = 0, the wind's resultant at 3.5 m.
            turning = sum(r[4] - case["nodes"][n]["xyz"][0] * r[2] for n, r in R.items()) + 3.5 * shear
            with self.subTest(case=case["name"]):
                self.assertAlmostEqual(force[2], down, delta=1e-9 * (down + shear))
                self.assertAlmostEqual(force[0], -shear, delta=1e-9 * (down + shear))
                # Gravity loads and the frame are symmetric about x = 6 m.
                self.assertAlmostEqual(turning + 6.0 * down, 0.0, delta=1e-9 * 7 * (down + shear))
        self.assertEqual(round(weight, 2), 26.92)


class FrameDDDStatics(unittest.TestCase):
    """loaded_frame.3dd: reactions against the loads summed by hand."""

    def test_loads_balance_the_reactions(self):
        doc = results("loaded_frame.3dd")
        nodes = {"1": (0, 0, 0), "2": (4, 0, 0), "3": (0, 3, 0), "4": (4, 3, 0)}
        g, rho = 9.81, 7.85
        d = math.hypot(4.0, 3.5)
        c = (4.0 / d, 0.0, 3.5 / d)                 # the diagonal, node 1 to node 6
        y0, z0 = (0.0, 1.0, 0.0), (-c[2], 0.0, c[0])
        zr = tuple(math.cos(math.radians(30)) * b - math.sin(math.radians(30)) * a for a, b in zip(y0, z0))
        at = lambda s: tuple(s * v for v in c)
        weights = [(rho * g * 7.81e-3 * 3.5, (x, y, 1.75)) for x, y in ((0, 0), (4, 0), (0, 3), (4, 3))]
        weights += [(rho * g * 5.38e-3 * 4.0, (2.0, y, 3.5)) for y in (0, 3)]
        weights += [(rho * g * 3.91e-3 * 3.0, (x, 1.5, 3.5)) for x in (0, 4)]
        weights += [(rho * g * 1.07e-3 * d, at(d / 2))]
        # (force, point) of every load of each case; a moment as (moment, None).
        loads = {
            "1": [((0, 0, -W), p) for W, p in weights] + [((0, 0, -40.0), (2, y, 3.5)) for y in (0, 3)],
            "2": [((0, 0, -12.0), (4, 3, 3.5)), ((0, 1.5, 0), None), ((0, 0, -12.0), (0, 1.5, 3.5)),
                  ((0, 0, -30.0), (2.25, 0, 3.5)), ((0, 3.0, 0), (4, 1.5, 3.5)),
                  ((0, 0, -4.0), (4, 1 + 5 / 12, 3.5)), ((0, 0, -20.0), (1.5, 3, 3.5)),
                  (tuple(2.0 * v - 3.0 * z for v, z in zip(c, zr)), at(2.0))],
            "3": [((6.0, 0, 0), (0, 0, 3.5)), ((6.0, 0, 0), (0, 3, 3.5)), ((8.75, 0, 0), (0, 0, 1.75)),
                  ((8.75, 0, 0), (0, 3, 1.75)), ((0, -5.25, 0), (4, 0, 1 + 17 / 18)),
                  ((-1.5, 0, 0), (0, 1, 3.5))],
        }
        for case in doc["load_cases"]:
            total = [0.0] * 6
            for f, p in loads[case["name"]]:
                m = f if p is None else cross(p, f)
                for k in range(3):
                    total[k] += 0.0 if p is None else f[k]
                    total[3 + k] += m[k]
            for name, r in case["reactions"].items():
                m = cross(nodes[name], r[:3])
                for k in range(3):
                    total[k] += r[k]
                    total[3 + k] += r[3 + k] + m[k]
            scale = max(abs(v) for r in case["reactions"].values() for v in r)
            with self.subTest(case=case["name"]):
                self.assertLess(max(abs(v) for v in total), 1e-9 * scale, total)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


if __name__ == "__main__":
    unittest.main()
