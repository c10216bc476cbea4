#!/usr/bin/env python3
"""The programs' results against the reference analysis.

    check_results.py SOURCE_DIR WORK_DIR FRAMERUN
    check_results.py SOURCE_DIR WORK_DIR --cases FRAMEMODEL FRAMECALC

Each model of models() (the closed-form models and the .3dd model of
models/, and every shipped example's MODEL.TOML) is run into a folder of
WORK_DIR. With FRAMERUN, framerun must end with exit status 0 and every case
valid, and each load case and combination of its RESULTS.JSON must agree
with the reference: node displacements, bar end forces with the member
loads, and reactions. With --cases, framemodel writes the case folders and
framecalc runs in each; the displacements of its report and its end forces
plus MODEL.JSON's fixed-end forces must agree with the reference. Each kind
within 2e-3 of its largest value (framecalc computes in single precision,
the report prints four or five digits). The largest differences are printed
per model and kind."""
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
from reference.finished_run import case_folders                 # noqa: E402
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


def run_framerun(framerun, model, options, out):
    """RESULTS.JSON, or why there is none."""
    r = subprocess.run([framerun, model, "-o", out] + options, capture_output=True, timeout=300)
    if r.returncode != 0:
        return None, f"framerun exit status {r.returncode}\n{r.stdout.decode()}{r.stderr.decode()}"
    with open(os.path.join(out, "RESULTS.JSON"), encoding="utf-8") as f:
        got = json.load(f)
    invalid = [c["name"] for c in got["load_cases"] + got["combinations"] if not c.get("valid", True)]
    return (None, f"invalid: {invalid}") if invalid else (got, None)


def run_cases(framemodel, framecalc, model, options, out):
    """The case folders' results, framecalc run in each."""
    r = subprocess.run([framemodel, model, "-o", out] + options, capture_output=True, timeout=300)
    if r.returncode != 0:
        return None, f"framemodel exit status {r.returncode}\n{r.stdout.decode()}{r.stderr.decode()}"
    with open(os.path.join(out, "MODEL.JSON"), encoding="utf-8") as f:
        folders = [c["folder"] for c in json.load(f)["load_cases"]]
    for folder in folders:
        d = os.path.join(out, folder)
        with open(os.path.join(d, "ANSWER.TXT"), "rb") as answer:
            r = subprocess.run([framecalc], cwd=d, stdin=answer, capture_output=True, timeout=300)
        if r.returncode != 0:
            return None, f"{folder}: framecalc exit status {r.returncode}\n{r.stdout.decode()}"
    return case_folders(out), None


def main(argv):
    source, work = (os.path.abspath(a) for a in argv[1:3])
    programs = [os.path.abspath(a) for a in argv[3:] if a != "--cases"]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failed = False
    for k, (model, options, units) in enumerate(models(source)):
        name = os.path.relpath(model, source) + ("" if not options else " " + " ".join(options))
        out = os.path.join(work, str(k))
        if "--cases" in argv:
            got, why = run_cases(*programs, model, options, out)
        else:
            got, why = run_framerun(*programs, model, options, out)
        if why:
            print(f"{name}: {why}")
            failed = True
            continue
        ref = analyse(read_model(model, units))
        if "--cases" in argv:
            ref["combinations"] = []     # framereport's part
        comparison = compare(got, ref)
        worst = worst_by_kind(comparison)
        print(f"{name}: " + ", ".join(f"{kind} {v:.1e}" for kind, v in worst.items()))
        if max(worst.values()) > TOLERANCE:
            failed = True
            print("\n".join("  " + line for line in describe(comparison)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
