"""Stand-ins for framemodel and framereport, for framerun's test.

framemodel's stand-in reads its MODEL as a recipe (JSON): either
{"refuse": MESSAGE}, {"broken": true} (a MODEL.JSON that is not JSON), or
{"cases": [{"name", "folder", "from"}]}, each case
folder made of the model files (KARKp0.DAT, COS.DAT when there) of the
folder "from" and an ANSWER.TXT from its stdin.txt (or "1 1"). It keeps its
command line in framemodel.args. framereport's stand-in notes where it ran in
framereport.seen, writes RESULTS.JSON and REPORT.HTML, and ends with the
exit status FRAMEREPORT_STATUS (0 by default)."""
import sys

FRAMEMODEL = r'''#!PYTHON
import json, os, shutil, sys
args = sys.argv[1:]
out = args[args.index("-o") + 1] if "-o" in args else "."
with open(args[0], encoding="utf-8") as f:
    recipe = json.load(f)
if "refuse" in recipe:
    print(recipe["refuse"], file=sys.stderr)
    sys.exit(1)
os.makedirs(out, exist_ok=True)
if recipe.get("broken"):
    with open(os.path.join(out, "MODEL.JSON"), "w") as f:
        f.write("{")
    sys.exit(0)
with open(os.path.join(out, "framemodel.args"), "w") as f:
    json.dump(args, f)
cases = []
for c in recipe["cases"]:
    folder = os.path.join(out, c["folder"])
    os.makedirs(folder, exist_ok=True)
    for name in ("KARKp0.DAT", "COS.DAT"):
        if os.path.exists(os.path.join(c["from"], name)):
            shutil.copy(os.path.join(c["from"], name), folder)
    answer = os.path.join(c["from"], "stdin.txt")
    if os.path.exists(answer):
        shutil.copy(answer, os.path.join(folder, "ANSWER.TXT"))
    else:
        with open(os.path.join(folder, "ANSWER.TXT"), "wb") as f:
            f.write(b"1 1\r\n")
    with open(os.path.join(folder, "KARKp0.DAT"), "rb") as f:
        digest = 0xcbf29ce484222325
        for b in f.read():
            digest = ((digest ^ b) * 0x100000001b3) % 2**64
    cases.append({"name": c["name"], "folder": c["folder"], "answer": [1, 1], "model_digest": f"{digest:016x}",
                  "nodal_loads": {}, "member_loads": {}, "fixed_end_forces": {}, "held_loads": {}})
# A MODEL.JSON of no nodes and bars: framerun needs only its load cases.
with open(os.path.join(out, "MODEL.JSON"), "w", encoding="utf-8") as f:
    json.dump({"format": "frame MODEL.JSON", "version": 1, "title": "", "source": {"file": args[0], "format": "toml"},
               "units": {"length": "cm", "force": "kgf"}, "scale": {"length": 1, "force": 1}, "plane": None,
               "nodes": [], "bars": [], "supports": {},
               "numbering": {"order": "small-band", "neq": 0, "half_band": 0, "half_band_as_given": 0,
                             "unknowns": {}},
               "load_cases": cases, "combinations": []}, f)
print("half-band 5 (the file's order: 5)")
'''

FRAMEREPORT = r'''#!PYTHON
import os, sys
with open("framereport.seen", "w") as f:
    f.write(os.getcwd())
for name in ("RESULTS.JSON", "REPORT.HTML"):
    with open(name, "w") as f:
        f.write("{}" if name.endswith("JSON") else "<html></html>")
sys.exit(int(os.environ.get("FRAMEREPORT_STATUS", "0")))
'''

# The scripts run with this Python, whatever PATH holds.
FRAMEMODEL = FRAMEMODEL.replace("PYTHON", sys.executable, 1)
FRAMEREPORT = FRAMEREPORT.replace("PYTHON", sys.executable, 1)

# A program that must never be the one run.
DECOY = "#!/bin/sh\necho \"decoy $0 ran\" >&2\nexit 1\n"
