"""Stand-ins for framemodel and framereport, for framerun's test.

framemodel's stand-in reads its MODEL as a recipe (JSON): either
{"refuse": MESSAGE}, or {"cases": [{"name", "folder", "from"}]}, each case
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
    cases.append({"name": c["name"], "folder": c["folder"]})
with open(os.path.join(out, "MODEL.JSON"), "w", encoding="utf-8") as f:
    json.dump({"format": "frame MODEL.JSON", "version": 1, "load_cases": cases}, f)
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
