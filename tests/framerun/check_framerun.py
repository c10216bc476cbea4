#!/usr/bin/env python3
"""framerun with the build's programs, on small models.

    check_framerun.py FRAMERUN BUILD_DIR SOURCE_DIR WORK_DIR

framerun is installed into a scratch bin folder with the build's programs
beside it, and decoys of every program, which fail, first on PATH: they
must never run. Each row of CASES is one run: the model, framerun's options,
what spoils framemodel's output, whether framereport is the build's or its
stand-in of stand_ins.py (the rows about framecalc's and framecheck's
verdicts, and any row where the build has no framereport), the exit status
framerun must end with, and the cases (by number) that standard error must
name. Every run must leave in each
case folder framecalc's console in CONSOLE.TXT, byte for byte what framecalc
shows, framecheck's document in CHECK.JSON and frameplot's pictures (unless
framecalc could not finish), and show exactly one progress line per case and
stage. Names with blanks and quotes need nothing special."""
import json
import os
import re
import shutil
import stat
import subprocess
import sys

sys.dont_write_bytecode = True     # nothing written into the source tree
from stand_ins import DECOY, FRAMEMODEL_DAMAGE, FRAMEREPORT  # noqa: E402

FRAMERUN, BUILD, SOURCE, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
PROGRAMS = ("framecalc", "framecheck", "frameplot")
HERE = os.path.dirname(os.path.abspath(__file__))
PORTAL = os.path.join(SOURCE, "examples", "portal-frame", "MODEL.TOML")
PORTAL_WIND = os.path.join(SOURCE, "tests", "verify", "models", "portal_wind.toml")
FRAME3DD = os.path.join(SOURCE, "tests", "verify", "models", "loaded_frame.3dd")
LOOSE = os.path.join(HERE, "models", "loose_beam.toml")
TWISTED = os.path.join(HERE, "models", "twisted_column.toml")

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def built(program):
    return os.access(os.path.join(BUILD, program, program), os.X_OK)


def script(path, text):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)


def installed(root, damage=False, framereport="build"):
    """framerun's folder as installed: framerun copied (its own path is
    where it looks), the programs beside it; decoys of them all on PATH.
    framereport: "build" the build's (its stand-in if there is none),
    "stand-in", or None."""
    bin_dir, decoys = os.path.join(root, "bin dir"), os.path.join(root, "decoys")
    os.makedirs(bin_dir)
    os.makedirs(decoys)
    shutil.copy(FRAMERUN, os.path.join(bin_dir, "framerun"))
    for p in PROGRAMS:
        os.symlink(os.path.join(BUILD, p, p), os.path.join(bin_dir, p))
    if damage:
        script(os.path.join(bin_dir, "framemodel"), FRAMEMODEL_DAMAGE)
    else:
        os.symlink(os.path.join(BUILD, "framemodel", "framemodel"), os.path.join(bin_dir, "framemodel"))
    if framereport == "build" and built("framereport"):
        os.symlink(os.path.join(BUILD, "framereport", "framereport"), os.path.join(bin_dir, "framereport"))
    elif framereport:
        script(os.path.join(bin_dir, "framereport"), FRAMEREPORT)
    for p in PROGRAMS + ("framemodel", "framereport"):
        script(os.path.join(decoys, p), DECOY)
    return os.path.join(bin_dir, "framerun"), decoys


def run(framerun, args, cwd, path, env=None):
    e = dict(os.environ, PATH=path, REAL_FRAMEMODEL=os.path.join(BUILD, "framemodel", "framemodel"), **(env or {}))
    return subprocess.run([framerun] + args, cwd=cwd, env=e, capture_output=True, timeout=120)


# name: (model, its name in the scratch folder, options, output folder, DAMAGE,
#        framereport, exit status, {case number: what standard error says of it})
CASES = {
    "two load cases and a combination": (PORTAL_WIND, 'a "frame" model.toml', ["--numbering=as-given"],
                                         "out put 'x'", "", "build", 0, {}),
    "three load cases of a .3dd file": (FRAME3DD, "frame 'x'.3dd", ["--units", "m,kN"], "o", "", "build", 0, {}),
    "one case, in the current folder": (PORTAL, "MODEL.TOML", [], ".", "", "build", 0, {}),
    "not positive definite": (LOOSE, "loose.toml", [], "out", "", "stand-in", 2,
                              {1: ["framecalc found the stiffness matrix not positive definite",
                                   "framecheck warned"]}),
    "framecheck warns": (TWISTED, "twisted.toml", [], "out", "", "stand-in", 2, {1: ["framecheck warned"]}),
    "framecalc fails, the next case runs": (PORTAL_WIND, "m.toml", [], "out", "LC1", "stand-in", 1,
                                            {1: ["framecalc failed (exit status 1)"]}),
}


def check_run(name, source, model, options, out, damage, framereport, want_status, named):
    root = os.path.join(WORK, re.sub(r"\W", "_", name))
    framerun, decoys = installed(root, damage=bool(damage), framereport=framereport)
    shutil.copy(source, os.path.join(root, model))
    args = [model] + options + ([] if out == "." else ["-o", out])
    r = run(framerun, args, root, decoys, {"DAMAGE": damage})
    stdout, stderr = r.stdout.decode(), r.stderr.decode()
    what = f"{name}: "
    check(r.returncode == want_status, what + f"exit status {r.returncode}, want {want_status}\n{stdout}{stderr}")
    check("decoy" not in stderr + stdout, what + "a program on PATH ran instead of the one beside framerun")
    out_dir = os.path.join(root, out)
    with open(os.path.join(out_dir, "MODEL.JSON"), encoding="utf-8") as f:
        doc = json.load(f)
    # framemodel took the options as given.
    if "--units" in options:
        check(doc["units"] == {"length": "m", "force": "kN"}, what + f"units {doc['units']}")
    check(doc["numbering"]["order"] == ("as-given" if "--numbering=as-given" in options else "small-band"),
          what + "the numbering option did not reach framemodel")
    cases = [(c["name"], c["folder"]) for c in doc["load_cases"]]
    stage_lines = [line for line in stdout.splitlines() if re.match(r"^\S.*: \w+ \.\.\.", line)]
    want_lines = [f"{model}: framemodel ..."]
    labels = {}
    for k, (case, folder) in enumerate(cases, 1):
        labels[k] = f'case {k}/{len(cases)} "{case}"' + ("" if folder == "." else f" ({folder})")
        want_lines += [f"{labels[k]}: {p} ..." for p in PROGRAMS]
        d = os.path.join(out_dir, folder)
        # framecalc's console as framecalc itself shows it for that answer.
        with open(os.path.join(d, "ANSWER.TXT"), "rb") as answer:
            direct = subprocess.run([os.path.join(BUILD, "framecalc", "framecalc")], cwd=d, stdin=answer,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        with open(os.path.join(d, "CONSOLE.TXT"), "rb") as f:
            check(f.read() == direct.stdout, what + f"{folder}/CONSOLE.TXT is not framecalc's console")
        with open(os.path.join(d, "CHECK.JSON"), "rb") as f:
            text = f.read()
        # framecheck reads the model as framecalc does: where framecalc
        # cannot read it, neither can framecheck.
        if direct.returncode != 1:
            check(json.loads(text)["status"] in ("ok", "warnings"), what + f"{folder}/CHECK.JSON: {text[:80]}")
        drawn = os.path.exists(os.path.join(d, "FRAME.SVG"))
        check(drawn == (direct.returncode != 1), what + f"{folder}: FRAME.SVG drawn {drawn}")
    want_lines.append(f"{'this folder' if out == '.' else out}: framereport ...")
    got_lines = [line.split(" ...")[0] + " ..." for line in stage_lines]
    check(got_lines == want_lines, what + "progress lines\n" + "\n".join(stage_lines))
    seen = os.path.join(out_dir, "framereport.seen")
    if os.path.exists(seen):
        with open(seen) as f:
            check(os.path.realpath(f.read()) == os.path.realpath(out_dir), what + "framereport ran elsewhere")
    check(os.path.exists(os.path.join(out_dir, "RESULTS.JSON")), what + "no RESULTS.JSON")
    check("framemodel: " in stdout, what + "framemodel's own words not shown")
    for k, words in named.items():
        for w in words:
            check(f"framerun: {labels[k]}: {w}" in stderr, what + f"standard error does not say {labels[k]}: {w}\n{stderr}")
    if not named:
        check(stderr == "", what + f"standard error: {stderr}")
        where = "" if out == "." else out + "/"
        check(stdout.endswith(f"framerun: the results are in {where}RESULTS.JSON and {where}REPORT.HTML\n"),
              what + "the last line does not say where the results are")


def check_failures():
    # framemodel refuses the model: its message is shown, nothing else runs.
    root = os.path.join(WORK, "refused")
    framerun, decoys = installed(root)
    with open(PORTAL) as f:
        text = f.read()
    with open(os.path.join(root, "m.toml"), "w") as f:
        f.write(text.replace('nodes = ["B", "C"]', 'nodes = ["B", "Q"]'))
    r = run(framerun, ["m.toml"], root, decoys)
    out = r.stdout.decode()
    check(r.returncode == 1, f"refused model: exit status {r.returncode}")
    check(re.search(r"^m\.toml: framemodel \.\.\. refused the model \(exit status 1\)\n    .*m\.toml", out, re.M),
          "refused model: framemodel's message not shown\n" + out)
    check("framecalc" not in out, "refused model: a case ran")
    check(r.stderr.decode() == "framerun: m.toml: the model was refused\n", "refused model: " + r.stderr.decode())

    # framemodel leaves a MODEL.JSON that cannot be read: nothing runs.
    root = os.path.join(WORK, "unreadable")
    framerun, decoys = installed(root, damage=True)
    shutil.copy(PORTAL, os.path.join(root, "m.toml"))
    r = run(framerun, ["m.toml"], root, decoys, {"DAMAGE": "MODEL.JSON"})
    err = r.stderr.decode()
    check(r.returncode == 1 and err.startswith("framerun: ./MODEL.JSON") and err.count("\n") == 1
          and "framecalc" not in r.stdout.decode(), f"unreadable MODEL.JSON: {r.returncode} {err!r}")

    # A load case's name is the user's text: its line end, tab and escapes
    # reach the terminal as plain text, each progress line whole.
    root = os.path.join(WORK, "hostile name")
    framerun, decoys = installed(root)
    with open(PORTAL) as f:
        text = f.read()
    with open(os.path.join(root, "m.toml"), "w") as f:
        f.write(text.replace('name = "horizontal load"', r'name = "wind\nfrom\u001b[31mthe west\u009b1m\t"'))
    r = run(framerun, ["m.toml", "-o", "out"], root, decoys)
    out = r.stdout.decode()
    label = 'case 1/1 "wind\\nfrom?[31mthe west?1m\\t"'
    check(r.returncode == 0 and "\x1b" not in out and "\x9b" not in out
          and all(f"{label}: {p} ... ok\n" in out for p in PROGRAMS),
          f"hostile name: exit status {r.returncode}\n{out}")

    # framereport fails.
    root = os.path.join(WORK, "report fails")
    framerun, decoys = installed(root, framereport="stand-in")
    shutil.copy(PORTAL, os.path.join(root, "m.toml"))
    r = run(framerun, ["m.toml"], root, decoys, {"FRAMEREPORT_STATUS": "3"})
    check(r.returncode == 1 and "framerun: this folder: framereport failed (exit status 3)" in r.stderr.decode(),
          f"framereport failing: exit status {r.returncode}, {r.stderr.decode()}")

    # A program that is nowhere: nothing runs.
    root = os.path.join(WORK, "missing")
    framerun, decoys = installed(root, framereport=None)
    shutil.copy(PORTAL, os.path.join(root, "m.toml"))
    r = run(framerun, ["m.toml"], root, "/nonexistent")
    check(r.returncode == 1 and "cannot find framereport" in r.stderr.decode() and r.stdout == b""
          and not os.path.exists(os.path.join(root, "MODEL.JSON")),
          f"missing framereport: exit status {r.returncode}, {r.stderr.decode()}")

    # In the build tree the programs are found there, before PATH; a program
    # the build lacks is its stand-in on PATH.
    root = os.path.join(WORK, "build tree")
    _, decoys = installed(root, framereport="stand-in")
    if not built("framereport"):
        os.replace(os.path.join(root, "bin dir", "framereport"), os.path.join(decoys, "framereport"))
    shutil.copy(PORTAL, root)
    r = run(FRAMERUN, ["MODEL.TOML"], root, decoys)
    check(r.returncode == 0 and "decoy" not in r.stderr.decode() and os.path.exists(os.path.join(root, "CONSOLE.TXT")),
          f"build tree: exit status {r.returncode}, {r.stdout.decode()}{r.stderr.decode()}")

    # Command lines refused with one line, touching nothing.
    for args, why in ((["m.toml", "n.toml"], "more than one model"), ([], "no model given"),
                      (["m.toml", "--frobnicate"], "unknown argument '--frobnicate'"),
                      (["m.toml", "-o"], "-o needs a folder"), (["m.toml", "--units"], "--units needs a value"),
                      (["m.toml", "--units", "m,kN", "--units=cm,kgf"], "--units given twice"),
                      (["m.toml", "--numbering="], "--numbering needs a value")):
        r = run(FRAMERUN, args, root, decoys)
        err = r.stderr.decode()
        check(r.returncode == 1 and err.startswith(f"framerun: {why}; usage: framerun MODEL")
              and err.count("\n") == 1 and r.stdout == b"", f"command line {args}: {r.returncode} {err!r}")
    r = run(FRAMERUN, ["--help"], root, decoys)
    check(r.returncode == 0 and b"usage: framerun MODEL" in r.stdout and b"framerun(1)" in r.stdout, "--help")
    r = run(FRAMERUN, ["--version"], root, decoys)
    check(r.returncode == 0 and r.stdout.startswith(b"framerun (frame) "), "--version")


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    for name, row in CASES.items():
        check_run(name, *row)
    check_failures()
    for f in failures:
        print(f)
    if not failures:
        shutil.rmtree(WORK, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
