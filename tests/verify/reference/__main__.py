"""python3 -m reference MODEL [--units LENGTH,FORCE]: the model's results as
JSON of the shape of RESULTS.JSON, on standard output."""
import argparse
import json
import sys

from .analysis import analyse
from .model import ModelError
from .read_model import read_model


def main():
    p = argparse.ArgumentParser(prog="python3 -m reference")
    p.add_argument("model")
    p.add_argument("--units", help="LENGTH,FORCE of a .3dd file")
    a = p.parse_args()
    units = dict(zip(("length", "force"), a.units.split(","))) if a.units else None
    try:
        doc = analyse(read_model(a.model, units))
    except ModelError as e:
        print(f"{a.model}: {e}", file=sys.stderr)
        return 1
    json.dump(doc, sys.stdout, indent=1)
    print()
    return 0


sys.exit(main())
