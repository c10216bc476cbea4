"""Loads given in global directions, per length, per projected length or as
the bar's own weight, turned into local pieces along the three local axes."""
import math

from .model import MemberLoad


def local_components(bar, vector, axes):
    """A vector of global (or already local) components in local axes."""
    if axes == "local":
        return list(vector)
    return [sum(bar.axes[r][c] * vector[c] for c in range(3)) for r in range(3)]


def projected(bar, vector):
    """A global load per projected length as a load per length: each global
    component times the bar's projection on the plane square to it."""
    x = bar.axes[0]
    return [v * math.sqrt(max(0.0, 1.0 - x[c] * x[c])) for c, v in enumerate(vector)]


def distributed(bar, x1, x2, w1, w2, axes="global", per="length"):
    if per == "projected":
        w1, w2 = projected(bar, w1), projected(bar, w2)
    l1, l2 = local_components(bar, w1, axes), local_components(bar, w2, axes)
    return [MemberLoad("distributed", a, x1, x2, l1[a], l2[a])
            for a in range(3) if l1[a] != 0.0 or l2[a] != 0.0]


def concentrated(bar, kind, at, vector, axes="global"):
    local = local_components(bar, vector, axes)
    return [MemberLoad(kind, a, at, value=local[a]) for a in range(3) if local[a] != 0.0]


def self_weight(bar, gravity):
    """The bar's weight (weight per volume times area) along `gravity`."""
    if not bar.weight:
        return []
    w = [bar.weight * bar.A * g for g in gravity]
    return distributed(bar, 0.0, bar.length, w, w)
