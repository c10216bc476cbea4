#!/usr/bin/env python3
"""framecheck with reference LAPACK and with OpenBLAS: the same results.

    blas_libraries.py <framecheck> <library dir> <scratch dir> <model dir>...

Debian's BLAS/LAPACK alternatives choose the library framecheck loads; here
each is chosen through LD_LIBRARY_PATH: <library dir>/lapack and .../blas
for the reference, <library dir>/openblas-serial for OpenBLAS. For every
model the two documents must agree: the same verdict, and each
double-precision displacement within the sum of the two runs' own error
bounds (LAPACK's eps/rcond, turned into the unknown's units). Exit status 77
(skipped) when a library is not installed.
"""
import json
import os
import shutil
import subprocess
import sys


def environment(paths):
    env = dict(os.environ)
    env["LD_LIBRARY_PATH"] = ":".join(paths)
    return env


def loaded(framecheck, env):
    """The shared objects the loader finds for framecheck."""
    listing = subprocess.run([framecheck], env=dict(env, LD_TRACE_LOADED_OBJECTS="1"),
                             capture_output=True, text=True, timeout=60).stdout
    return listing


def run(framecheck, folder, env):
    done = subprocess.run([framecheck, "--json"], cwd=folder, env=env, capture_output=True, timeout=120)
    return json.loads(done.stdout.decode("utf-8")), done.returncode


def main():
    framecheck, libraries, scratch = sys.argv[1:4]
    models = sys.argv[4:]
    choices = {
        "reference": [os.path.join(libraries, "lapack"), os.path.join(libraries, "blas")],
        "OpenBLAS": [os.path.join(libraries, "openblas-serial")],
    }
    for name, paths in choices.items():
        if not all(os.path.isdir(p) for p in paths):
            print(f"skipped: {name} is not installed ({', '.join(paths)})")
            sys.exit(77)
    envs = {name: environment(paths) for name, paths in choices.items()}
    if "openblas" in loaded(framecheck, envs["reference"]) or \
            "openblas" not in loaded(framecheck, envs["OpenBLAS"]):
        print("LD_LIBRARY_PATH does not choose the library")
        sys.exit(1)

    failed = False
    for model in models:
        folder = os.path.join(scratch, os.path.basename(model))
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for f in ("KARKp0.DAT", "COS.DAT"):
            if os.path.exists(os.path.join(model, f)):
                shutil.copy(os.path.join(model, f), folder)
        (a, status_a), (b, status_b) = (run(framecheck, folder, envs[n]) for n in choices)
        what = os.path.basename(model)
        if status_a != status_b or a["status"] != b["status"] or a["solved"] != b["solved"]:
            print(f"{what}: the verdicts differ: {a['status']} ({status_a}) and {b['status']} ({status_b})")
            failed = True
            continue
        if not a["solved"]:
            print(f"{what}: no solution with either")
            continue
        worst = 0.0
        for ua, ub, ea, eb in zip(a["displacements"], b["displacements"], a["displacement_bounds"],
                                  b["displacement_bounds"]):
            allowed = ea + eb
            if abs(ua - ub) > allowed:
                print(f"{what}: {ua!r} and {ub!r} differ by more than their bounds {ea!r} + {eb!r}")
                failed = True
                break
            if allowed > 0:
                worst = max(worst, abs(ua - ub) / allowed)
        print(f"{what}: {a['status']}, condition {a['condition']:.3g} and {b['condition']:.3g}, "
              f"displacements within {worst:.2g} of the bounds")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
