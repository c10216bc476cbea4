#!/usr/bin/env python3
"""Writes the seeds of fuzz_framereport into fuzz/corpus/framereport/: plain
folders of the examples (their golden results, with COS.DAT and without),
model folders of tests/framereport/models.py, run through framecalc and
framecheck of a build (see fuzz_framereport.cpp for the layout), and the
largest model the package takes, 999 bars, as a plain folder and as a model
folder of two cases (without CHECK.JSON, which the small seeds have).

    fuzz/make_framereport_seeds.py BUILD_DIR
"""
import json
import os
import shutil
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "framereport"))
import models  # noqa: E402

OUT = os.path.join(ROOT, "fuzz", "corpus", "framereport")


def packed(flags, files):
    out = bytes([flags])
    for data in files:
        out += len(data).to_bytes(3, "little") + data
    return out


def unpacked(seed, folder):
    """Writes the folder a seed stands for, as the target does (without the
    flag of old outputs): what a run of framereport at full size reads."""
    flags, rest = seed[0], seed[1:]
    names = (["MODEL.JSON", "KARKp0.DAT", "st_S.DAT", "st_DB.DAT", "KARK00.RES", "CONSOLE.TXT", "CHECK.JSON"]
             if flags & 1 else ["st_S.DAT", "st_DB.DAT", "KARK00.RES", "COS.DAT", "CHECK.JSON"])
    if flags & 1 and flags & 16:
        names += ["LC2/" + n for n in ("KARKp0.DAT", "st_S.DAT", "st_DB.DAT", "KARK00.RES", "CONSOLE.TXT", "CHECK.JSON")]
    files = {}
    for name in names:
        size = int.from_bytes(rest[:3].ljust(3, b"\0"), "little")
        files[name], rest = rest[3:3 + size], rest[3 + size:]
        if flags & 2 and name.endswith(("COS.DAT", "CONSOLE.TXT")) or flags & 4 and name.endswith("CHECK.JSON"):
            del files[name]
    if flags & 1:
        text = files["MODEL.JSON"].decode("utf-8", errors="surrogateescape")
        for mark, name in (("@DIGEST@", "KARKp0.DAT"), ("@DIGEST2@", "LC2/KARKp0.DAT")):
            if name in files:
                text = text.replace(mark, models.fnv1a64(files[name]))
        files["MODEL.JSON"] = text.encode("utf-8", errors="surrogateescape")
    os.makedirs(os.path.join(folder, "LC2"), exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def read(path):
    if not os.path.exists(path):
        return b""
    with open(path, "rb") as f:
        return f.read()


def main(build):
    os.makedirs(OUT, exist_ok=True)
    for name in ("cantilever", "portal-frame", "building-frame"):
        src = os.path.join(ROOT, "examples", name)
        files = [read(os.path.join(src, "expected", f)) for f in ("st_S.DAT", "st_DB.DAT", "KARK00.RES")]
        for flags, suffix in ((4, ""), (6, "-placed")):
            with open(os.path.join(OUT, "plain-" + name + suffix), "wb") as f:
                f.write(packed(flags, files + [read(os.path.join(src, "COS.DAT")), b""]))
    work = tempfile.mkdtemp(prefix="frame-seeds-")
    for name in ("beams", "mechanism", "hostile"):
        folder = os.path.join(work, name)
        m = models.MODELS[name]()
        m["cases"] = m["cases"][:1]   # one case, in the folder itself
        m["combinations"] = [dict(name="twice", factors=[dict(case=m["cases"][0]["name"], factor=2.0)])]
        models.write_model(folder, m)
        models.run_chain(build, folder)
        with open(os.path.join(folder, "MODEL.JSON"), encoding="utf-8") as f:
            doc = json.load(f)
        doc["load_cases"][0]["model_digest"] = "@DIGEST@"
        model_json = json.dumps(doc, ensure_ascii=False).encode()
        files = [model_json] + [read(os.path.join(folder, f)) for f in
                                ("KARKp0.DAT", "st_S.DAT", "st_DB.DAT", "KARK00.RES", "CONSOLE.TXT", "CHECK.JSON")]
        with open(os.path.join(OUT, "model-" + name), "wb") as f:
            f.write(packed(1, files))

    folder = os.path.join(work, "plain-999")
    models.make(build, folder, "plain-7x4x9-1,5")
    with open(os.path.join(OUT, "plain-999"), "wb") as f:
        f.write(packed(4, [read(os.path.join(folder, f)) for f in ("st_S.DAT", "st_DB.DAT", "KARK00.RES", "COS.DAT")]
                       + [b""]))
    # The two cases in the folder itself and in LC2.
    folder = os.path.join(work, "model-999")
    models.write_model(folder, models.building())
    models.run_chain(build, folder)
    with open(os.path.join(folder, "MODEL.JSON"), encoding="utf-8") as f:
        doc = json.load(f)
    for case, where, mark in zip(doc["load_cases"], (".", "LC2"), ("@DIGEST@", "@DIGEST2@")):
        case["folder"], case["model_digest"] = where, mark
    files = [json.dumps(doc, ensure_ascii=False, separators=(",", ":")).encode()]
    for case in ("LC1", "LC2"):
        files += [read(os.path.join(folder, case, f)) for f in
                  ("KARKp0.DAT", "st_S.DAT", "st_DB.DAT", "KARK00.RES", "CONSOLE.TXT")] + [b""]
    with open(os.path.join(OUT, "model-999"), "wb") as f:
        f.write(packed(1 | 4 | 16, files))
    shutil.rmtree(work)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]))
