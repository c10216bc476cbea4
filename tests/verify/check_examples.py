#!/usr/bin/env python3
"""Each shipped example's MODEL.TOML describes the model of its KARKp0.DAT.

    check_examples.py EXAMPLES_DIR [FRAMEMODEL FRAMECALC WORK_DIR]

For every example folder holding MODEL.TOML and COS.DAT, the reference
analysis of MODEL.TOML must agree with the example's golden report
(expected/KARK00.RES, its unknowns put on the nodes through COS.DAT and the
index matrix) within 1e-3 of each kind's largest value: the report prints
four digits and the example's angles were copied to 0.01 degree. With the
programs given, framemodel's model of MODEL.TOML, run through framecalc,
must agree with the golden report in the same way. The largest differences
are printed per example and kind."""
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True     # nothing written into the source tree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from reference.analysis import analyse                          # noqa: E402
from reference.compare import compare, describe, worst_by_kind  # noqa: E402
from reference.finished_run import case_folders, hand_numbered  # noqa: E402
from reference.read_model import read_model                     # noqa: E402

TOLERANCE = 1e-3


def framemodel_run(example, programs, work):
    framemodel, framecalc = programs
    out = os.path.join(work, os.path.basename(example))
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    subprocess.run([framemodel, os.path.join(example, "MODEL.TOML"), "-o", out], check=True,
                   stdout=subprocess.DEVNULL)
    with open(os.path.join(out, "ANSWER.TXT"), "rb") as answer:
        subprocess.run([framecalc], cwd=out, stdin=answer, stdout=subprocess.DEVNULL, check=True)
    return case_folders(out)


def main(argv):
    examples_dir = argv[1]
    programs = argv[2:4] if len(argv) > 4 else None
    failed = False
    for name in sorted(os.listdir(examples_dir)):
        example = os.path.join(examples_dir, name)
        if not (os.path.isfile(os.path.join(example, "MODEL.TOML"))
                and os.path.isfile(os.path.join(example, "COS.DAT"))):
            continue
        model = read_model(os.path.join(example, "MODEL.TOML"))
        golden = hand_numbered(os.path.join(example, "COS.DAT"), os.path.join(example, "expected"), model)
        runs = [("reference", analyse(model))]
        if programs:
            runs.append(("framemodel", framemodel_run(example, programs, argv[4])))
        for what, doc in runs:
            comparison = compare(doc, golden, ("translations", "rotations", "end forces", "end moments"))
            worst = worst_by_kind(comparison)
            print(f"{name}, {what}: " + ", ".join(f"{k} {v:.1e}" for k, v in worst.items()))
            if max(worst.values()) > TOLERANCE:
                failed = True
                print("\n".join("  " + line for line in describe(comparison)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
