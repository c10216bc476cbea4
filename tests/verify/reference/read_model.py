"""A model file by its extension: .toml or .3dd, either case."""
import os

from .model import ModelError
from .read_3dd import read_3dd
from .read_toml import read_toml


def read_model(path, units=None):
    """`units` ({"length", "force"}) names the units of a .3dd file."""
    ext = os.path.splitext(path)[1].lower()
    if ext == ".toml":
        return read_toml(path)
    if ext == ".3dd":
        return read_3dd(path, units)
    raise ModelError(f"{path}: not a .toml or .3dd file")
