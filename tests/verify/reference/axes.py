"""Local axes of a bar: x from its first node to its second; y and z the
principal axes of its section."""
import math

from .model import ModelError
from .vectors import cross, dot, norm, scale, sub, unit


def toward(p1, p2, direction):
    """Local axes with z square to the bar in the plane of the bar and
    `direction`, on its side; y = z x x."""
    x = unit(sub(p2, p1))
    across = sub(direction, scale(dot(direction, x), x))
    if norm(across) <= 1e-9 * norm(direction):
        raise ModelError("the orientation lies on the bar's axis")
    z = unit(across)
    return [list(x), list(cross(z, x)), list(z)]


def rolled(p1, p2, roll_degrees=0.0):
    """The axes of a bar without orientation: for a bar that is not vertical,
    y horizontal and z upward in the vertical plane through the bar; for a
    vertical bar, y along global Y. Then turned by the roll about x."""
    c = unit(sub(p2, p1))
    if abs(c[2]) == 1.0:
        y0, z0 = (0.0, 1.0, 0.0), (-c[2], 0.0, 0.0)
    else:
        den = math.sqrt(1.0 - c[2] * c[2])
        y0 = (-c[1] / den, c[0] / den, 0.0)
        z0 = (-c[0] * c[2] / den, -c[1] * c[2] / den, den)
    p = math.radians(roll_degrees)
    y = [math.cos(p) * a + math.sin(p) * b for a, b in zip(y0, z0)]
    z = [math.cos(p) * b - math.sin(p) * a for a, b in zip(y0, z0)]
    return [list(c), y, z]
