"""What framerun's test puts in place of programs.

FRAMEMODEL_DAMAGE runs the real framemodel (its path in REAL_FRAMEMODEL)
and then spoils what it wrote as DAMAGE says: "LC1" a letter for that case's
operator answer in ANSWER.TXT, so framecalc fails at its query; "MODEL.JSON"
a MODEL.JSON that is not JSON. FRAMEREPORT stands for framereport where the build has none: it
notes where it ran in framereport.seen, writes RESULTS.JSON and REPORT.HTML,
and ends with the exit status FRAMEREPORT_STATUS (0 by default). A DECOY
must never be the program that runs."""
import sys

FRAMEMODEL_DAMAGE = r'''#!PYTHON
import os, subprocess, sys
args = sys.argv[1:]
status = subprocess.call([os.environ["REAL_FRAMEMODEL"]] + args)
out = args[args.index("-o") + 1] if "-o" in args else "."
damage = os.environ.get("DAMAGE", "")
if damage == "MODEL.JSON":
    with open(os.path.join(out, "MODEL.JSON"), "w") as f:
        f.write("{")
elif damage:
    with open(os.path.join(out, damage, "ANSWER.TXT"), "wb") as f:
        f.write(b"x 1\r\n")
sys.exit(status)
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
FRAMEMODEL_DAMAGE = FRAMEMODEL_DAMAGE.replace("PYTHON", sys.executable, 1)
FRAMEREPORT = FRAMEREPORT.replace("PYTHON", sys.executable, 1)

DECOY = "#!/bin/sh\necho \"decoy $0 ran\" >&2\nexit 1\n"
