"""Released bar ends by static condensation: a released global rotation of a
bar end carries no moment, so its equation K_c u + F_c = 0 is solved for it
and eliminated from the bar's matrix before assembly. A bar free to spin
about its own axis (rotations released at both ends) gives a zero pivot:
that motion carries nothing, and is taken as 0."""


class Condensed:
    """A bar's global stiffness K and fixed-end forces F (12 each) with its
    released components eliminated; `recover` gives them back."""

    def __init__(self, K, F, released):
        self.K = [row[:] for row in K]
        self.F = F[:]
        self.steps = []            # (dof, pivot row, pivot, F) per eliminated dof
        scale = max(abs(K[i][i]) for i in range(12)) or 1.0
        for c in released:
            p = self.K[c][c]
            row, f = self.K[c][:], self.F[c]
            if abs(p) <= 1e-11 * scale:
                self.steps.append((c, None, 0.0, 0.0))
            else:
                for i in range(12):
                    if i != c and row[i] != 0.0:
                        m = self.K[i][c] / p
                        for j in range(12):
                            self.K[i][j] -= m * row[j]
                        self.F[i] -= m * f
                self.steps.append((c, row, p, f))
            for i in range(12):
                self.K[i][c] = self.K[c][i] = 0.0
            self.F[c] = 0.0
        # What is left of an eliminated spin is rounding: drop it, so that a
        # rotation no bar stiffens has exactly no stiffness.
        for i in range(12):
            for j in range(12):
                if abs(self.K[i][j]) <= 1e-11 * (abs(K[i][i]) * abs(K[j][j])) ** 0.5:
                    self.K[i][j] = 0.0

    def recover(self, u):
        """The 12 global end displacements, given those of the kept dofs."""
        u = u[:]
        for c, row, p, f in reversed(self.steps):
            if row is None:
                u[c] = 0.0
            else:
                u[c] = -(sum(row[j] * u[j] for j in range(12) if j != c) + f) / p
        return u
