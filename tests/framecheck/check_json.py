#!/usr/bin/env python3
"""framecheck --json against the document's fixed keys and their types.

    check_json.py <framecheck> <examples dir> <cases dir> <scratch dir>

Runs framecheck on models that pass and that fail, with and without
COS.DAT, and checks that each output is one JSON object holding every fixed
key with a value of its kind, and that the exit status matches "status".
"""
import json
import os
import shutil
import subprocess
import sys

NUMBER = (int, float)
DOFS = {"ux", "uy", "uz", "rx", "ry", "rz"}
KINDS = {"precision", "residual", "mechanism", "geometry", "input"}


def fail(what, message):
    print(f"{what}: {message}")
    sys.exit(1)


def is_triple(v):
    return isinstance(v, list) and len(v) == 3 and all(isinstance(x, NUMBER) for x in v)


def check_document(what, doc, status):
    for key in ("status", "neq", "nbars", "precision", "residual", "condition", "digits_lost",
                "error_bound_single", "mechanism", "reactions", "equilibrium", "warnings"):
        if key not in doc:
            fail(what, f"no key {key!r}")
    if doc["status"] not in ("ok", "warning"):
        fail(what, f"status {doc['status']!r}")
    if (doc["status"] == "ok") != (status == 0) or status not in (0, 2):
        fail(what, f"status {doc['status']!r} with exit status {status}")
    if (doc["status"] == "ok") != (doc["warnings"] == []):
        fail(what, "status and warnings disagree")
    for key in ("neq", "nbars"):
        if not isinstance(doc[key], int):
            fail(what, f"{key} is not an integer")
    p = doc["precision"]
    if p is not None and (sorted(p) != ["forces", "moments", "rotations", "translations"]
                          or not all(isinstance(v, NUMBER) for v in p.values())):
        fail(what, f"precision {p!r}")
    for key in ("residual", "condition", "digits_lost", "error_bound_single"):
        if doc[key] is not None and not isinstance(doc[key], NUMBER):
            fail(what, f"{key} {doc[key]!r}")
    # The relative error single precision allows with this condition.
    cond, bound = doc["condition"], doc["error_bound_single"]
    if (cond is None) != (bound is None) or \
            (cond is not None and abs(bound - cond * 2.0 ** -24) > 1e-9 * bound):
        fail(what, f"error_bound_single {bound!r} with condition {cond!r}")
    for m in doc["mechanism"]:
        if sorted(m) != ["bar", "dof", "end", "unknown"] or m["end"] not in (1, 2) \
                or m["dof"] not in DOFS or not all(isinstance(m[k], int) for k in ("bar", "unknown")):
            fail(what, f"mechanism entry {m!r}")
    for r in doc["reactions"]:
        if sorted(r) != ["ends", "force", "moment", "xyz"]:
            fail(what, f"reaction keys {sorted(r)}")
        if not (r["xyz"] is None or is_triple(r["xyz"])) or not is_triple(r["force"]) \
                or not is_triple(r["moment"]):
            fail(what, f"reaction {r!r}")
        if not r["ends"] or not all(isinstance(e, list) and len(e) == 2 and e[1] in (1, 2)
                                    for e in r["ends"]):
            fail(what, f"reaction ends {r['ends']!r}")
    e = doc["equilibrium"]
    if e is not None and (sorted(e) != ["force", "moment"] or not is_triple(e["force"])
                          or not is_triple(e["moment"])):
        fail(what, f"equilibrium {e!r}")
    for w in doc["warnings"]:
        if sorted(w) != ["kind", "text"] or w["kind"] not in KINDS or not w["text"]:
            fail(what, f"warning {w!r}")


def run(framecheck, source, scratch, geometry):
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    for name in ("KARKp0.DAT", "COS.DAT") if geometry else ("KARKp0.DAT",):
        shutil.copy(os.path.join(source, name), scratch)
    done = subprocess.run([framecheck, "--json"], cwd=scratch, capture_output=True, timeout=60)
    try:
        return json.loads(done.stdout.decode("utf-8")), done.returncode
    except (ValueError, UnicodeDecodeError) as e:
        fail(source, f"not one JSON document: {e}")


def main():
    framecheck, examples, cases, scratch = sys.argv[1:5]
    runs = [
        (os.path.join(examples, "portal-frame"), True, "ok"),
        (os.path.join(examples, "portal-frame"), False, "ok"),
        (os.path.join(examples, "building-frame"), True, "ok"),
        (os.path.join(cases, "ill-conditioned"), True, "warning"),
        (os.path.join(cases, "pinned-one-end"), False, "warning"),
        (os.path.join(cases, "no-support"), True, "warning"),
    ]
    for source, geometry, want in runs:
        what = f"{os.path.basename(source)}{'' if geometry else ' without COS.DAT'}"
        doc, status = run(framecheck, source, scratch, geometry)
        check_document(what, doc, status)
        if doc["status"] != want:
            fail(what, f"status {doc['status']!r}, expected {want!r}")
        # Support nodes and the balance need COS.DAT; a mechanism has neither.
        if doc["mechanism"]:
            if doc["precision"] is not None or doc["reactions"] or doc["equilibrium"] is not None:
                fail(what, "a mechanism with results")
        elif geometry != (doc["equilibrium"] is not None) or \
                any((r["xyz"] is not None) != geometry for r in doc["reactions"]):
            fail(what, "equilibrium or node coordinates do not follow COS.DAT")
        print(f"{what}: {doc['status']}, {len(doc['warnings'])} warnings")


if __name__ == "__main__":
    main()
