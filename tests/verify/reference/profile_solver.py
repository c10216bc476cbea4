"""A symmetric positive definite system in profile (skyline) storage, solved
by Cholesky factorization: row i keeps its entries from column first[i] to
the diagonal."""
import math
import operator


class ProfileMatrix:
    def __init__(self, first):
        self.first = first
        self.rows = [[0.0] * (i - f + 1) for i, f in enumerate(first)]

    def add(self, i, j, v):
        if j > i:
            i, j = j, i
        self.rows[i][j - self.first[i]] += v

    def diagonal(self, i):
        return self.rows[i][-1]


def solve(matrix, rhs_list):
    """Factorizes `matrix` in place and returns the solution of each
    right-hand side."""
    first, rows = matrix.first, matrix.rows
    n = len(rows)
    for i in range(n):
        fi, ri = first[i], rows[i]
        for j in range(fi, i):
            fj, rj = first[j], rows[j]
            lo = max(fi, fj)
            s = sum(map(operator.mul, ri[lo - fi:j - fi], rj[lo - fj:j - fj]))
            ri[j - fi] = (ri[j - fi] - s) / rj[-1]
        d = ri[-1] - sum(map(operator.mul, ri[:-1], ri[:-1]))
        if not d > 0.0:
            raise ArithmeticError(f"the matrix is not positive definite at unknown {i + 1}")
        ri[-1] = math.sqrt(d)
    out = []
    for b in rhs_list:
        y = b[:]
        for i in range(n):
            fi, ri = first[i], rows[i]
            y[i] = (y[i] - sum(map(operator.mul, ri[:-1], y[fi:i]))) / ri[-1]
        for i in reversed(range(n)):
            fi, ri = first[i], rows[i]
            y[i] /= ri[-1]
            yi = y[i]
            for k, v in enumerate(ri[:-1]):
                y[fi + k] -= v * yi
        out.append(y)
    return out
