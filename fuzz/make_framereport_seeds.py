#!/usr/bin/env python3
"""Writes the seeds of fuzz_framereport into fuzz/corpus/framereport/: plain
folders of the examples (their golden results, with COS.DAT and without),
and model folders of tests/framereport/models.py, run through framecalc and
framecheck of a build (see fuzz_framereport.cpp for the layout).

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
    shutil.rmtree(work)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]))
