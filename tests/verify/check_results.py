#!/usr/bin/env python3
"""framerun's RESULTS.JSON against the reference analysis.

    check_results.py FRAMERUN SOURCE_DIR WORK_DIR

framerun runs each model of MODELS (the closed-form models and the .3dd
model of models/, and every shipped example's MODEL.TOML) into a folder of
WORK_DIR, and must end with exit status 0 and every case valid. Then each
load case and combination of RESULTS.JSON must agree with the reference:
node displacements, bar end forces with the member loads, and reactions,
each within 2e-3 of its kind's largest value (framecalc computes in single
precision, the report prints five digits). The largest differences are
printed per model and kind."""
import glob
import json
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True     # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from reference.analysis import analyse                          # noqa: E402
from reference.compare import compare, describe, worst_by_kind  # noqa: E402
from reference.read_model import read_model                     # noqa: E402

TOLERANCE = 2e-3
HERE = os.path.dirname(os.path.abspath(__file__))


def models(source):
    """(model file, framerun's options, the units the reference reads it in)."""
    out = [(p, [], None) for p in sorted(glob.glob(os.path.join(HERE, "models", "*.toml")))]
    frame3dd = os.path.join(HERE, "models", "loaded_frame.3dd")
    out += [(frame3dd, ["--units", "m,kN"], {"length": "m", "force": "kN"}),
            (frame3dd, [], None)]      # no units: the numbers as cm and kgf
    out += [(p, [], None) for p in sorted(glob.glob(os.path.join(source, "examples", "*", "MODEL.TOML")))]
    return out


def main(argv):
    framerun, source, work = argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failed = False
    for k, (model, options, units) in enumerate(models(source)):
        name = os.path.relpath(model, source) + ("" if not options else " " + " ".join(options))
        out = os.path.join(work, str(k))
        r = subprocess.run([framerun, model, "-o", out] + options, capture_output=True, timeout=300)
        if r.returncode != 0:
            print(f"{name}: framerun exit status {r.returncode}\n{r.stdout.decode()}{r.stderr.decode()}")
            failed = True
            continue
        with open(os.path.join(out, "RESULTS.JSON"), encoding="utf-8") as f:
            got = json.load(f)
        invalid = [c["name"] for c in got["load_cases"] + got["combinations"] if not c.get("valid", True)]
        comparison = compare(got, analyse(read_model(model, units)))
        worst = worst_by_kind(comparison)
        print(f"{name}: " + ", ".join(f"{kind} {v:.1e}" for kind, v in worst.items()))
        if invalid or max(worst.values()) > TOLERANCE:
            failed = True
            print(f"  invalid: {invalid}" if invalid else "\n".join("  " + line for line in describe(comparison)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
