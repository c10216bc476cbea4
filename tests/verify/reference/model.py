"""The model as the reference analyses it: everything in the model's own units,
member loads in the bars' local axes."""
from dataclasses import dataclass, field

# One model unit in cm and in kgf (g = 9.80665 m/s^2).
LENGTH_CM = {"m": 100.0, "cm": 1.0, "mm": 0.1}
FORCE_KGF = {"kN": 1000.0 / 9.80665, "N": 1.0 / 9.80665, "kgf": 1.0, "tf": 1000.0}

COMPONENTS = ("ux", "uy", "uz", "rx", "ry", "rz")


class ModelError(Exception):
    """A model the reference cannot read or analyse."""


@dataclass
class Bar:
    number: int                 # 1, 2, ... in file order
    name: str | None
    nodes: tuple[str, str]
    E: float
    G: float
    A: float
    Jt: float
    Iy: float                   # about local y: bending in the local x-z plane
    Iz: float
    weight: float | None        # weight per unit volume (force / length^3)
    axes: list[list[float]]     # rows: local x, y, z in global components
    length: float
    released: tuple[frozenset, frozenset] = (frozenset(), frozenset())  # global rotations 0..2


@dataclass
class MemberLoad:
    """One piece of a member load in local axes. kind "distributed": w1 at x1
    to w2 at x2, per length; "point": a force `value` at x1; "moment": a
    moment `value` about `axis` at x1."""
    kind: str
    axis: int                   # local 0 = x, 1 = y, 2 = z
    x1: float
    x2: float = 0.0
    w1: float = 0.0
    w2: float = 0.0
    value: float = 0.0


@dataclass
class LoadCase:
    name: str
    nodal: dict = field(default_factory=dict)       # node -> [6] global
    member: dict = field(default_factory=dict)      # bar number -> [MemberLoad]


@dataclass
class Model:
    title: str
    units: dict                                     # {"length": ..., "force": ...}
    nodes: dict                                     # name -> (x, y, z), file order
    bars: list
    held: dict                                      # node -> [6 bools]
    cases: list
    combinations: list = field(default_factory=list)  # (name, [(case name, factor)])


def scale_of(units):
    """(cm per model length unit, kgf per model force unit)."""
    try:
        return LENGTH_CM[units["length"]], FORCE_KGF[units["force"]]
    except KeyError as e:
        raise ModelError(f"unknown unit {e.args[0]!r}") from None
