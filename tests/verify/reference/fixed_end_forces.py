"""Fixed-end forces of member loads: the forces (local axes) that the two
clamped ends exert on the bar. By reciprocity each is minus the work the load
does on the deflected shape of a unit displacement of that end, all others
held; for a prismatic bar those shapes are the Hermite cubics (bending) and
straight lines (stretching, twisting), so the result is exact."""
import math

# Three-point Gauss-Legendre rule on [0, 1]: exact to degree 5, above the
# degree 4 of a linear load times a cubic.
_R = math.sqrt(0.6) / 2
GAUSS = ((0.5 - _R, 5 / 18), (0.5, 8 / 18), (0.5 + _R, 5 / 18))


def shapes(axis, x, L):
    """[(dof, N(x), dN/dx(x))] of the unit end displacements that move the
    bar along local `axis` (0 stretching, 1 bending in x-y, 2 bending in x-z)."""
    s = x / L
    if axis == 0:
        return [(0, 1 - s, -1 / L), (6, s, 1 / L)]
    h = ((1 - 3 * s**2 + 2 * s**3, (-6 * s + 6 * s**2) / L),
         (L * (s - 2 * s**2 + s**3), 1 - 4 * s + 3 * s**2),
         (3 * s**2 - 2 * s**3, (6 * s - 6 * s**2) / L),
         (L * (-s**2 + s**3), -2 * s + 3 * s**2))
    if axis == 1:        # v with rotations about z = dv/dx
        dofs, signs = (1, 5, 7, 11), (1, 1, 1, 1)
    else:                # w with rotations about y = -dw/dx
        dofs, signs = (2, 4, 8, 10), (1, -1, 1, -1)
    return [(d, g * n, g * dn) for d, g, (n, dn) in zip(dofs, signs, h)]


def twist_shapes(x, L):
    s = x / L
    return [(3, 1 - s), (9, s)]


def fixed_end_forces(bar, loads):
    """Q_f (12 values) of a bar's member loads."""
    L = bar.length
    q = [0.0] * 12
    for ld in loads:
        if ld.kind == "distributed":
            span = ld.x2 - ld.x1
            for t, w in GAUSS:
                x = ld.x1 + t * span
                intensity = ld.w1 + (ld.w2 - ld.w1) * t
                for dof, n, _ in shapes(ld.axis, x, L):
                    q[dof] -= w * span * intensity * n
        elif ld.kind == "point":
            for dof, n, _ in shapes(ld.axis, ld.x1, L):
                q[dof] -= ld.value * n
        elif ld.kind == "moment":
            if ld.axis == 0:
                for dof, n in twist_shapes(ld.x1, L):
                    q[dof] -= ld.value * n
            elif ld.axis == 1:   # about y: rotation -dw/dx
                for dof, _, dn in shapes(2, ld.x1, L):
                    q[dof] += ld.value * dn
            else:                # about z: rotation dv/dx
                for dof, _, dn in shapes(1, ld.x1, L):
                    q[dof] -= ld.value * dn
        else:
            raise ValueError(ld.kind)
    return q
