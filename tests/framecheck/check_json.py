#!/usr/bin/env python3
"""framecheck --json against the schema its documentation gives.

    check_json.py <framecheck> <schema.md> <examples dir> <cases dir> <scratch dir>

Reads the table between <!-- schema --> and <!-- end schema --> of the
documentation, then runs framecheck on models that pass and that fail, with
and without COS.DAT, and on ones it cannot read: each output must be one JSON
document in which every key is documented, every documented key that is not
optional is there, and every value has its documented type; the warning and
note kinds must be documented ones; the exit status must match "status".
"""
import json
import os
import re
import shutil
import subprocess
import sys

TYPES = {
    "string": lambda v: isinstance(v, str),
    "integer": lambda v: isinstance(v, int) and not isinstance(v, bool),
    "number": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
    "boolean": lambda v: isinstance(v, bool),
    "array": lambda v: isinstance(v, list),
    "object": lambda v: isinstance(v, dict),
    "null": lambda v: v is None,
}


def fail(what, message):
    print(f"{what}: {message}")
    sys.exit(1)


def read_schema(path):
    text = open(path, encoding="utf-8").read()
    table = text.split("<!-- schema -->")[1].split("<!-- end schema -->")[0]
    schema = {}
    for line in table.splitlines():
        if not line.startswith("| `"):
            continue
        # A cell's "\|" is part of the type, not a cell border.
        cells = [c.strip() for c in re.split(r"(?<!\\)\|", line.strip().strip("|"))]
        path_, kind = cells[0].strip("`"), cells[1].replace("\\|", "|")
        optional = kind.endswith(", optional")
        types = kind.replace(", optional", "").split("|")
        if not all(t in TYPES for t in types):
            fail(path, f"{path_}: unknown type {kind!r}")
        schema[path_] = (types, optional)
    kinds = {}
    for section, heading in (("warnings", "## The warning kinds"), ("notes", "Notes are findings")):
        part = text.split(heading)[1].split("|---|---|")[1].split("\n\n")[0]
        kinds[section] = set(re.findall(r"^\| `([a-z]+)` \|", part, re.M))
    return schema, kinds


def walk(value, path, found):
    """Every path of `value` with the values found there."""
    found.setdefault(path, []).append(value)
    if isinstance(value, dict):
        for k, v in value.items():
            walk(v, f"{path}.{k}" if path else k, found)
    elif isinstance(value, list):
        for v in value:
            walk(v, f"{path}[]", found)


def check_document(what, doc, status, schema, kinds):
    found = {}
    walk(doc, "", found)
    del found[""]
    for path in found:
        if path not in schema:
            fail(what, f"key {path!r} is not documented")
    for path, (types, optional) in schema.items():
        if not path.endswith("[]") and not optional:
            # A key: in every object its parent path holds.
            parent, key = path.rsplit(".", 1) if "." in path else ("", path)
            for p in [doc] if parent == "" else found.get(parent, []):
                if isinstance(p, dict) and key not in p:
                    fail(what, f"documented key {path!r} is missing")
        for v in found.get(path, []):
            if not any(TYPES[t](v) for t in types):
                fail(what, f"{path} = {v!r} is not {'|'.join(types)}")
    if doc["status"] not in ("ok", "warnings"):
        fail(what, f"status {doc['status']!r}")
    if (doc["status"] == "ok") != (status == 0) or status not in (0, 2):
        fail(what, f"status {doc['status']!r} with exit status {status}")
    if (doc["status"] == "ok") != (doc["warnings"] == []):
        fail(what, "status and warnings disagree")
    for section in ("warnings", "notes"):
        for w in doc[section]:
            if w["kind"] not in kinds[section]:
                fail(what, f"{section} kind {w['kind']!r} is not documented")


def run(framecheck, files, scratch):
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    for name, source in files.items():
        shutil.copy(source, os.path.join(scratch, name))
    done = subprocess.run([framecheck, "--json"], cwd=scratch, capture_output=True, timeout=60)
    try:
        return json.loads(done.stdout.decode("utf-8")), done.returncode, done.stderr.decode("utf-8", "replace")
    except (ValueError, UnicodeDecodeError) as e:
        fail(str(files), f"not one JSON document: {e}")


def main():
    framecheck, schema_doc, examples, cases, scratch = sys.argv[1:6]
    schema, kinds = read_schema(schema_doc)
    for section in ("warnings", "notes"):
        if not kinds[section]:
            fail(schema_doc, f"no {section} kinds found")

    def folder(d, geometry=True):
        names = ("KARKp0.DAT", "COS.DAT") if geometry else ("KARKp0.DAT",)
        return {n: os.path.join(d, n) for n in names}

    runs = [
        ("portal-frame", folder(os.path.join(examples, "portal-frame")), "ok"),
        ("portal-frame without COS.DAT", folder(os.path.join(examples, "portal-frame"), False), "ok"),
        ("building-frame", folder(os.path.join(examples, "building-frame")), "ok"),
        ("ill-conditioned", folder(os.path.join(cases, "ill-conditioned")), "warnings"),
        ("pinned-one-end without COS.DAT", folder(os.path.join(cases, "pinned-one-end"), False), "warnings"),
        ("no-support", folder(os.path.join(cases, "no-support")), "warnings"),
    ]
    for what, files, want in runs:
        doc, status, _ = run(framecheck, files, scratch)
        check_document(what, doc, status, schema, kinds)
        if doc["status"] != want:
            fail(what, f"status {doc['status']!r}, expected {want!r}")
        # Support nodes and the balance need COS.DAT; a mechanism has neither.
        geometry = "COS.DAT" in files
        if doc["mechanism"]:
            if doc["precision"] is not None or doc["reactions"] or doc["equilibrium"] is not None:
                fail(what, "a mechanism with results")
        elif geometry != (doc["equilibrium"] is not None) or \
                any((r["xyz"] is not None) != geometry for r in doc["reactions"]):
            fail(what, "equilibrium or node coordinates do not follow COS.DAT")
        print(f"{what}: {doc['status']}, {len(doc['warnings'])} warnings, {len(doc['notes'])} notes")

    # Exit status 1: still one document, with the message of standard error.
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    done = subprocess.run([framecheck, "--json"], cwd=scratch, capture_output=True, timeout=60)
    doc = json.loads(done.stdout.decode("utf-8"))
    if done.returncode != 1 or sorted(doc) != ["error", "status"] or doc["status"] != "error":
        fail("no model", f"exit status {done.returncode}, document {doc!r}")
    if doc["error"] != done.stderr.decode("utf-8").replace("\r", "").strip("\n"):
        fail("no model", f"error {doc['error']!r} is not the message on standard error")
    print("no model: error")


if __name__ == "__main__":
    main()
