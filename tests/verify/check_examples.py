#!/usr/bin/env python3
"""Each shipped example's MODEL.TOML describes the model of its KARKp0.DAT.

    check_examples.py EXAMPLES_DIR [FRAMEMODEL FRAMECALC WORK_DIR]

For every example folder holding MODEL.TOML and COS.DAT, the reference
analysis of MODEL.TOML must agree with the example's golden report
(expected/KARK00.RES, its unknowns put on the nodes through COS.DAT and the
index matrix) within 1e-3 of each kind's largest value: the report prints
four digits and the example's angles were copied to 0.01 degree. With the
programs given, framemodel's model of MODEL.TOML, run through framecalc,
must agree with the golden report in the same way, and the half-band
framemodel reaches must be no larger than the hand numbering's (the golden
report's JH) nor than the file's order gives; where the example's README
states it ("framemodel numbers it with half-band N"), it must be that. The
largest differences are printed per example and kind."""
import json
import os
import re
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


def half_bands(example, out):
    """Problems with the half-band framemodel reached on `example`."""
    with open(os.path.join(out, "MODEL.JSON"), encoding="utf-8") as f:
        numbering = json.load(f)["numbering"]
    with open(os.path.join(example, "expected", "KARK00.RES"), "rb") as f:
        hand = int(re.search(rb" JH=(...)", f.read()).group(1))
    reached = numbering["half_band"]
    problems = []
    if reached > min(hand, numbering["half_band_as_given"]):
        problems.append(f"half-band {reached}, the hand numbering's {hand}, "
                        f"the file's order's {numbering['half_band_as_given']}")
    with open(os.path.join(example, "README"), encoding="utf-8") as f:
        stated = re.search(r"framemodel numbers it with half-band (\d+)", f.read())
    if stated and int(stated.group(1)) != reached:
        problems.append(f"the README states half-band {stated.group(1)}, framemodel reaches {reached}")
    return [f"half-band: framemodel {reached}, by hand {hand}"], problems


def framemodel_run(example, programs, work):
    framemodel, framecalc = programs
    out = os.path.join(work, os.path.basename(example))
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    subprocess.run([framemodel, os.path.join(example, "MODEL.TOML"), "-o", out], check=True,
                   stdout=subprocess.DEVNULL)
    with open(os.path.join(out, "ANSWER.TXT"), "rb") as answer:
        subprocess.run([framecalc], cwd=out, stdin=answer, stdout=subprocess.DEVNULL, check=True)
    return case_folders(out), half_bands(example, out)


def main(argv):
    examples_dir = argv[1]
    programs = [os.path.abspath(p) for p in argv[2:4]] if len(argv) > 4 else None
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
            doc, (notes, problems) = framemodel_run(example, programs, argv[4])
            runs.append(("framemodel", doc))
        for what, doc in runs:
            comparison = compare(doc, golden, ("translations", "rotations", "end forces", "end moments"))
            worst = worst_by_kind(comparison)
            print(f"{name}, {what}: " + ", ".join(f"{k} {v:.1e}" for k, v in worst.items()))
            if max(worst.values()) > TOLERANCE:
                failed = True
                print("\n".join("  " + line for line in describe(comparison)))
        if programs:
            print("\n".join(f"{name}, {line}" for line in notes + problems))
            failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
