"""A bar's 12 x 12 stiffness in local and in global axes.

Degrees of freedom 0..5 are u, v, w, rotations about x, y, z at the first
end, 6..11 the same at the second; a rotation about y is -dw/dx, about z
dv/dx. Euler-Bernoulli bending, no shear deformation."""


def local_stiffness(bar):
    L, E, G = bar.length, bar.E, bar.G
    k = [[0.0] * 12 for _ in range(12)]

    def put(i, j, v):
        k[i][j] += v
        if i != j:
            k[j][i] += v

    for a, b, s in ((0, 6, E * bar.A / L), (3, 9, G * bar.Jt / L)):
        put(a, a, s)
        put(b, b, s)
        put(a, b, -s)
    # Bending: (deflection, rotation) at both ends; `sign` is +1 where the
    # rotation is the slope of the deflection (v, rz) and -1 where it is
    # minus the slope (w, ry).
    for d, r, EI, sign in ((1, 5, E * bar.Iz, 1.0), (2, 4, E * bar.Iy, -1.0)):
        d1, r1, d2, r2 = d, r, d + 6, r + 6
        put(d1, d1, 12 * EI / L**3)
        put(d2, d2, 12 * EI / L**3)
        put(d1, d2, -12 * EI / L**3)
        put(d1, r1, sign * 6 * EI / L**2)
        put(d1, r2, sign * 6 * EI / L**2)
        put(d2, r1, -sign * 6 * EI / L**2)
        put(d2, r2, -sign * 6 * EI / L**2)
        put(r1, r1, 4 * EI / L)
        put(r2, r2, 4 * EI / L)
        put(r1, r2, 2 * EI / L)
    return k


def turned(matrix, v12):
    """Each of the four 3-vectors of v12 multiplied by `matrix`."""
    out = []
    for block in range(4):
        g = v12[3 * block:3 * block + 3]
        out += [sum(row[c] * g[c] for c in range(3)) for row in matrix]
    return out


def to_local(axes, v12):
    """T v: a global 12-vector in local axes."""
    return turned(axes, v12)


def to_global(axes, v12):
    """T^T v: a local 12-vector in global axes."""
    return turned([list(col) for col in zip(*axes)], v12)


def global_stiffness(bar, k_local):
    """T^T k T."""
    columns = []
    for j in range(12):
        unit = [0.0] * 12
        unit[j] = 1.0
        columns.append(to_global(bar.axes, [sum(k_local[i][m] * t for m, t in enumerate(to_local(bar.axes, unit)))
                                            for i in range(12)]))
    return [[columns[j][i] for j in range(12)] for i in range(12)]
