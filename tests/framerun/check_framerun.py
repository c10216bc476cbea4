#!/usr/bin/env python3
"""framerun against stand-ins for framemodel and framereport (stand_ins.py)
and the real framecalc, framecheck and frameplot.

    check_framerun.py FRAMERUN BUILD_DIR SOURCE_DIR WORK_DIR

Each row of CASES is one run: the load cases framemodel's stand-in writes
(from the shipped examples and the test models of the other programs), the
exit status framerun must end with, and the case that must be named on
standard error. Every run must leave in each case folder framecalc's console
in CONSOLE.TXT, byte for byte what framecalc shows, framecheck's document in
CHECK.JSON, and show exactly one progress line per case and stage. The
folders and the model have blanks and quotes in their names; decoys of every
program on PATH, which fail, must never run."""
import json
import os
import re
import shutil
import stat
import subprocess
import sys

sys.dont_write_bytecode = True     # nothing written into the source tree
from stand_ins import DECOY, FRAMEMODEL, FRAMEREPORT  # noqa: E402

FRAMERUN, BUILD, SOURCE, WORK = sys.argv[1:5]
PROGRAMS = ("framecalc", "framecheck", "frameplot")
EXAMPLES = os.path.join(SOURCE, "examples")
PORTAL = os.path.join(EXAMPLES, "portal-frame")
CANTILEVER = os.path.join(EXAMPLES, "cantilever")
MECHANISM = os.path.join(SOURCE, "tests", "framecheck", "cases", "no-support")
ILL = os.path.join(SOURCE, "tests", "framecheck", "cases", "ill-conditioned")
BAD_MODEL = os.path.join(SOURCE, "tests", "cases", "framecalc", "non_numeric")

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def script(path, text):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)


def installed(root, with_framereport=True):
    """framerun's folder as installed: framerun copied (its own path is
    where it looks), the programs beside it; decoys of them all on PATH."""
    bin_dir, decoys = os.path.join(root, "bin dir"), os.path.join(root, "decoys")
    os.makedirs(bin_dir)
    os.makedirs(decoys)
    shutil.copy(FRAMERUN, os.path.join(bin_dir, "framerun"))
    for p in PROGRAMS:
        os.symlink(os.path.join(BUILD, p, p), os.path.join(bin_dir, p))
    script(os.path.join(bin_dir, "framemodel"), FRAMEMODEL)
    if with_framereport:
        script(os.path.join(bin_dir, "framereport"), FRAMEREPORT)
    for p in PROGRAMS + ("framemodel", "framereport"):
        script(os.path.join(decoys, p), DECOY)
    return os.path.join(bin_dir, "framerun"), decoys


def run(framerun, args, cwd, path, env=None):
    e = dict(os.environ, PATH=path, **(env or {}))
    return subprocess.run([framerun] + args, cwd=cwd, env=e, capture_output=True, timeout=60)


# name: (cases as (name, folder, source), exit status, {case label: words on standard error})
CASES = {
    "two cases": ([("dead", "LC1", PORTAL), ("wind 'gust'", "LC2", CANTILEVER)], 0, {}),
    "one case": ([("only", ".", PORTAL)], 0, {}),
    "a mechanism, then a good case": (
        [("loose", "LC1", MECHANISM), ("dead", "LC2", PORTAL)], 2,
        {'case 1/2 "loose" (LC1)': ["framecalc found the stiffness matrix not positive definite",
                                    "framecheck warned"]}),
    "framecheck warns": ([("sway", "LC1", ILL)], 2, {'case 1/1 "sway" (LC1)': ["framecheck warned"]}),
    "framecalc fails, the next case runs": (
        [("bad", "LC1", BAD_MODEL), ("dead", "LC2", PORTAL)], 1,
        {'case 1/2 "bad" (LC1)': ["framecalc failed (exit status 1)"]}),
}


def check_run(name, cases, want_status, named):
    root = os.path.join(WORK, re.sub(r"\W", "_", name))
    framerun, decoys = installed(root)
    model = os.path.join(root, 'a "frame" model.toml')
    with open(model, "w") as f:
        json.dump({"cases": [{"name": n, "folder": d, "from": s} for n, d, s in cases]}, f)
    out = "out put 'x'"
    r = run(framerun, [os.path.basename(model), "--units", "m,kN", "--numbering=as-given", "-o", out],
            root, decoys)
    stdout, stderr = r.stdout.decode(), r.stderr.decode()
    what = f"{name}: "
    check(r.returncode == want_status, what + f"exit status {r.returncode}, want {want_status}\n{stdout}{stderr}")
    check("decoy" not in stderr + stdout, what + "a program on PATH ran instead of the one beside framerun")
    out_dir = os.path.join(root, out)
    with open(os.path.join(out_dir, "framemodel.args")) as f:
        check(json.load(f) == [os.path.basename(model), "--units", "m,kN", "--numbering", "as-given", "-o", out],
              what + "framemodel's command line")
    stage_lines = [line for line in stdout.splitlines() if re.match(r"^\S.*: \w+ \.\.\.", line)]
    want_lines = [f"{os.path.basename(model)}: framemodel ..."]
    for k, (case, folder, source) in enumerate(cases, 1):
        label = f'case {k}/{len(cases)} "{case}"' + ("" if folder == "." else f" ({folder})")
        want_lines += [f"{label}: {p} ..." for p in PROGRAMS]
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
            check(json.loads(text)["status"] in ("ok", "warning"), what + f"{folder}/CHECK.JSON: {text[:80]}")
        drawn = os.path.exists(os.path.join(d, "FRAME.SVG"))
        check(drawn == (direct.returncode != 1), what + f"{folder}: FRAME.SVG drawn {drawn}")
    want_lines.append(f"{out}: framereport ...")
    got_lines = [line.split(" ...")[0] + " ..." for line in stage_lines]
    check(got_lines == want_lines, what + "progress lines\n" + "\n".join(stage_lines))
    with open(os.path.join(out_dir, "framereport.seen")) as f:
        check(os.path.realpath(f.read()) == os.path.realpath(out_dir), what + "framereport ran elsewhere")
    check("half-band 5" in stdout, what + "framemodel's own words not shown")
    for label, words in named.items():
        for w in words:
            check(f"framerun: {label}: {w}" in stderr, what + f"standard error does not say {label}: {w}\n{stderr}")
    if not named:
        check(stderr == "", what + f"standard error: {stderr}")
        check(stdout.endswith(f"framerun: the results are in {out}/RESULTS.JSON and {out}/REPORT.HTML\n"),
              what + "the last line does not say where the results are")


def check_failures():
    # framemodel refuses the model: its message is shown, nothing else runs.
    root = os.path.join(WORK, "refused")
    framerun, decoys = installed(root)
    with open(os.path.join(root, "m.toml"), "w") as f:
        json.dump({"refuse": "m.toml:3:7: node \"B\" is not defined"}, f)
    r = run(framerun, ["m.toml"], root, decoys)
    out = r.stdout.decode()
    check(r.returncode == 1, f"refused model: exit status {r.returncode}")
    check('    m.toml:3:7: node "B" is not defined' in out, "refused model: framemodel's message not shown\n" + out)
    check("framecalc" not in out, "refused model: a case ran")
    check(r.stderr.decode() == "framerun: m.toml: the model was refused\n", "refused model: " + r.stderr.decode())

    # framemodel leaves a MODEL.JSON that cannot be read: nothing runs.
    with open(os.path.join(root, "m.toml"), "w") as f:
        json.dump({"broken": True}, f)
    r = run(framerun, ["m.toml"], root, decoys)
    err = r.stderr.decode()
    check(r.returncode == 1 and err.startswith("framerun: ./MODEL.JSON") and err.count("\n") == 1
          and "framecalc" not in r.stdout.decode(), f"unreadable MODEL.JSON: {r.returncode} {err!r}")

    # framereport fails.
    root = os.path.join(WORK, "report fails")
    framerun, decoys = installed(root)
    with open(os.path.join(root, "m.toml"), "w") as f:
        json.dump({"cases": [{"name": "dead", "folder": ".", "from": PORTAL}]}, f)
    r = run(framerun, ["m.toml"], root, decoys, {"FRAMEREPORT_STATUS": "3"})
    check(r.returncode == 1 and "framerun: this folder: framereport failed (exit status 3)" in r.stderr.decode(),
          f"framereport failing: exit status {r.returncode}, {r.stderr.decode()}")

    # A program that is nowhere: nothing runs.
    root = os.path.join(WORK, "missing")
    framerun, decoys = installed(root, with_framereport=False)
    shutil.copy(os.path.join(WORK, "report fails", "m.toml"), root)
    r = run(framerun, ["m.toml"], root, "/nonexistent")
    check(r.returncode == 1 and "cannot find framereport" in r.stderr.decode() and r.stdout == b""
          and not os.path.exists(os.path.join(root, "MODEL.JSON")),
          f"missing framereport: exit status {r.returncode}, {r.stderr.decode()}")

    # In the build tree the programs are found there, before PATH: the
    # decoys on PATH never run; a program this build lacks is a stand-in on
    # PATH (the model a recipe where framemodel is one).
    root = os.path.join(WORK, "build tree")
    _, decoys = installed(root)
    built = lambda p: os.access(os.path.join(BUILD, p, p), os.X_OK)
    for p in ("framemodel", "framereport"):
        if not built(p):
            os.replace(os.path.join(root, "bin dir", p), os.path.join(decoys, p))
    model = "m.toml"
    if built("framemodel"):
        shutil.copy(os.path.join(PORTAL, "MODEL.TOML"), root)
        model = "MODEL.TOML"
    else:
        shutil.copy(os.path.join(WORK, "report fails", "m.toml"), root)
    r = run(FRAMERUN, [model], root, decoys)
    check(r.returncode == 0 and "decoy" not in r.stderr.decode()
          and os.path.exists(os.path.join(root, "CONSOLE.TXT")),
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
    check(r.returncode == 0 and b"usage: framerun MODEL" in r.stdout and b"framerun(1)" in r.stdout,
          "--help")
    r = run(FRAMERUN, ["--version"], root, decoys)
    check(r.returncode == 0 and r.stdout.startswith(b"framerun (frame) "), "--version")


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    for name, (cases, status, named) in CASES.items():
        check_run(name, cases, status, named)
    check_failures()
    for f in failures:
        print(f)
    if not failures:
        shutil.rmtree(WORK, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
