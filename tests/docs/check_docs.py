#!/usr/bin/env python3
"""Every example of the documentation against the files and programs it shows.

Each fenced block of README.md and docs/*.md follows a comment that says how
it is checked; a block without one fails:

  <!-- check: file PATH -->
      the block is the whole file PATH (text in code page 866).
  <!-- check: excerpt PATH -->
      its lines stand in PATH one after another; a line "..." stands for any
      number of lines.
  <!-- check: session DIR -->
      a console session in a scratch copy of the files of DIR ("-": an empty
      folder): each "$ " line is a command, run by bash with the programs of
      the build tree first on PATH; the lines after it are what it shows
      (standard output and error; code page 866 shown as UTF-8). "..." as
      above.
  <!-- check: terminal DIR TYPED... -->
      the same for one command run on a terminal (a pseudo-terminal), TYPED
      typed as the operator's answer once the program waits for it. A
      command run through luit is checked only where luit can do code page
      866 (tools/luit-knows-cp866); elsewhere the check says that it skipped
      it, and why.
  <!-- check: install -->
      installation commands, run with a scratch prefix and this build tree in
      place of "~/.local" and "build/dev"; then the programs, the manual pages
      and the file formats must be in place, every manual page must render
      without a warning, and the installed framecalc --help must name the
      installed file formats.
  <!-- check: commands -->
      commands too long to run here (set-up, benchmarks, fuzzing): each must
      name a script of the tree, a program of the build or one on PATH, and
      the CMake presets it names must exist.

The examples of the manual pages, docs/man/*.1 (the lines between .nf and
.fi), follow a roff comment of the same words, '.\" check: excerpt PATH'
(file, excerpt or session), and are compared with roff's escapes \- and \e
read as - and \.

Lines are compared without CR and without trailing blanks.

  check_docs.py SOURCE_DIR BUILD_DIR [--update]

--update writes the files and sessions as they are now into the blocks (to
be read before committing); excerpts and the rest are only checked.
"""
import json
import os
import pty
import re
import select
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

PROGRAMS = ("dircos", "framecalc", "framecheck", "frameplot", "framemodel", "framereport", "framerun")
LUIT_CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                          "luit-knows-cp866")
MARK = re.compile(r"^<!-- check: (\S+)(.*?) -->$")
ROFF_MARK = re.compile(r'^\.\\" check: (\S+)(.*?)$')


def decoded(data):
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp866")
    return [line.rstrip() for line in text.replace("\r", "").split("\n")]


def text_lines(data):
    """Lines of a file or an output, without the empty line after the last line end."""
    lines = decoded(data)
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def matches(want, got):
    """True if the lines `got` are `want`, where a "..." line of `want` stands for any lines."""
    if not want:
        return not got
    if want[0] == "...":
        return any(matches(want[1:], got[k:]) for k in range(len(got) + 1))
    return bool(got) and want[0] == got[0] and matches(want[1:], got[1:])


def contains(want, got):
    return any(matches(want + ["..."], got[k:]) for k in range(len(got) + 1))


class Docs:
    def __init__(self, source, build):
        self.source, self.build = source, build
        self.failures = []
        self.installs = 0
        dirs = [os.path.join(build, p) for p in PROGRAMS]
        self.env = dict(os.environ, PATH=os.pathsep.join(dirs + [os.environ.get("PATH", "")]),
                        LC_ALL="C.UTF-8", LANG="C.UTF-8")
        with open(os.path.join(source, "CMakePresets.json")) as f:
            presets = json.load(f)
        self.presets = {p["name"] for kind in presets.values() if isinstance(kind, list)
                        for p in kind if isinstance(p, dict) and "name" in p}

    def fail(self, where, text):
        self.failures.append("%s: %s" % (where, text))

    def scratch(self, folder):
        work = tempfile.mkdtemp(prefix="frame-docs-")
        if folder != "-":
            src = os.path.join(self.source, folder)
            for name in os.listdir(src):
                if os.path.isfile(os.path.join(src, name)):
                    shutil.copy(os.path.join(src, name), work)
        return work

    def run(self, command, cwd):
        done = subprocess.run(["bash", "-c", command], cwd=cwd, env=self.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        return done.stdout

    # --- the kinds of blocks ------------------------------------------------------

    def file(self, where, args, block):
        with open(os.path.join(self.source, args[0]), "rb") as f:
            got = text_lines(f.read())
        if block != got:
            self.fail(where, "differs from %s" % args[0])
        return got

    def excerpt(self, where, args, block):
        with open(os.path.join(self.source, args[0]), "rb") as f:
            got = text_lines(f.read())
        if not contains(block, got):
            self.fail(where, "does not stand in %s" % args[0])
        return block

    def session(self, where, args, block):
        work = self.scratch(args[0])
        shown = []
        steps = []  # (command, the lines the block shows after it)
        for line in block:
            if line.startswith("$ "):
                steps.append((line[2:], []))
            elif steps:
                steps[-1][1].append(line)
            else:
                self.fail(where, "output before the first command")
        for command, want in steps:
            got = text_lines(self.run(command, work))
            if not matches(want, got):
                self.fail(where, "$ %s shows:\n%s" % (command, "\n".join(got)))
            shown += ["$ " + command] + (got if "..." not in want else want)
        shutil.rmtree(work)
        return shown

    def terminal(self, where, args, block):
        work = self.scratch(args[0])
        typed = " ".join(args[1:]).encode() + b"\r"
        if not block or not block[0].startswith("$ "):
            self.fail(where, "a terminal block starts with its command")
            return block
        command = block[0][2:]
        if command.split()[0] == "luit":
            done = subprocess.run([LUIT_CHECK], env=self.env, stdout=subprocess.PIPE)
            if done.returncode != 0:
                print("%s: not checked: %s" % (where, done.stdout.decode().strip()), flush=True)
                shutil.rmtree(work)
                return block
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(work)
            os.execvpe("bash", ["bash", "-c", command], self.env)
        out, sent, quiet_since = b"", False, time.time()
        deadline = time.time() + 30
        while time.time() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.05)
            if ready:
                try:
                    data = os.read(fd, 4096)
                except OSError:
                    break
                if not data:
                    break
                out += data
                quiet_since = time.time()
            elif not sent and out and time.time() - quiet_since > 0.5:
                os.write(fd, typed)  # the program waits for its answer
                sent = True
        os.waitpid(pid, 0)
        shutil.rmtree(work)
        got = text_lines(out)
        if not matches(block[1:], got):
            self.fail(where, "$ %s shows on a terminal:\n%s" % (command, "\n".join(got)))
        return block[:1] + got

    def install(self, where, args, block):
        self.installs += 1
        prefix = tempfile.mkdtemp(prefix="frame-prefix-")
        for command in block:
            command = command.replace("~/.local", prefix).replace("build/dev", self.build)
            done = subprocess.run(["bash", "-c", command], cwd=self.source, env=self.env,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            if done.returncode != 0:
                self.fail(where, "%s failed:\n%s" % (command, done.stdout.decode(errors="replace")))
                return block
        docs = os.path.join(prefix, "share", "doc", "frame", "model-file.md")
        for program in PROGRAMS:
            exe = os.path.join(prefix, "bin", program)
            page = os.path.join(prefix, "share", "man", "man1", program + ".1")
            if not os.access(exe, os.X_OK):
                self.fail(where, "%s was not installed" % exe)
            if not os.path.isfile(page):
                self.fail(where, "%s was not installed" % page)
                continue
            env = dict(self.env, MANWIDTH="80")
            render = ["man", "--warnings", "-l", page] if shutil.which("man") else \
                ["groff", "-man", "-Tutf8", "-ww", "-z", page]
            done = subprocess.run(render, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            if done.returncode != 0 or done.stderr:
                self.fail(where, "%s renders with: %s" % (page, done.stderr.decode(errors="replace")))
        if not os.path.isfile(docs):
            self.fail(where, "%s was not installed" % docs)
        helped = subprocess.run([os.path.join(prefix, "bin", "framecalc"), "--help"],
                                stdout=subprocess.PIPE).stdout.decode()
        if "  %s\n" % docs not in helped:
            self.fail(where, "the installed framecalc --help does not name %s:\n%s" % (docs, helped))
        shutil.rmtree(prefix)
        return block

    def commands(self, where, args, block):
        for line in block:
            line = re.sub(r"\[[^]]*\]", "", line.split(" #")[0])  # [optional arguments]
            for simple in re.split(r"&&|\|\||[|;]", line):
                words = shlex.split(simple)
                while words and "=" in words[0] and not words[0].startswith("-"):
                    words.pop(0)  # VARIABLE=value before the command
                if not words:
                    continue
                self.command(where, words)
        return block

    def command(self, where, words):
        name = words[0]
        if name.startswith("build/"):
            # A program the build makes (benchmarks are not in this tree).
            target = os.path.basename(name)
            if not any(re.search(r"add_executable\(%s\b" % re.escape(target), open(path).read())
                       for path in self.cmake_files()):
                self.fail(where, "no program %s is built" % target)
        elif "/" in name:
            if not os.access(os.path.join(self.source, name), os.X_OK):
                self.fail(where, "%s is not an executable file of the tree" % name)
        elif name not in PROGRAMS and shutil.which(name) is None:
            self.fail(where, "%s is not a program on PATH" % name)
        for k, word in enumerate(words[:-1]):
            if word == "--preset" and words[k + 1] not in self.presets:
                self.fail(where, "no CMake preset %s" % words[k + 1])

    @staticmethod
    def indented_block(lines, k):
        """An indented code block starts at line k: four blanks after an empty
        line that does not continue a list item."""
        if not lines[k].startswith("    ") or not lines[k].strip() or k == 0 or lines[k - 1].strip():
            return False
        before = next((l for l in reversed(lines[:k]) if l.strip()), "")
        return not re.match(r"\s*([-*]|\d+\.)\s|\s{2,}\S|\|", before)

    def cmake_files(self):
        for root, dirs, files in os.walk(self.source):
            dirs[:] = [d for d in dirs if d not in ("build", ".git")]
            for f in files:
                if f == "CMakeLists.txt":
                    yield os.path.join(root, f)

    # --- the documents ------------------------------------------------------------

    def check_manual(self, path):
        """The .nf blocks of a manual page, each after its check comment."""
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        mark = None
        for k, line in enumerate(lines):
            if ROFF_MARK.match(line):
                mark = ROFF_MARK.match(line)
                continue
            if line != ".nf":
                if line not in (".PP", ".RS"):
                    mark = None
                continue
            where = "%s:%d" % (os.path.relpath(path, self.source), k + 1)
            end = next((j for j in range(k + 1, len(lines)) if lines[j] == ".fi"), len(lines))
            block = [l.replace("\\-", "-").replace("\\e", "\\").rstrip() for l in lines[k + 1:end]]
            if mark is None or mark.group(1) not in ("file", "excerpt", "session"):
                self.fail(where, 'an example without a .\\" check: comment before it')
            else:
                getattr(self, mark.group(1))(where, shlex.split(mark.group(2)), block)
            mark = None

    def check(self, path, update):
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        out, k = [], 0
        while k < len(lines):
            line = lines[k]
            out.append(line)
            k += 1
            if self.indented_block(lines, k - 1):
                self.fail("%s:%d" % (os.path.relpath(path, self.source), k),
                          "an indented code block: use a fenced block with a check comment")
            if not line.startswith("```"):
                continue
            where = "%s:%d" % (os.path.relpath(path, self.source), k)
            end = next((j for j in range(k, len(lines)) if lines[j].startswith("```")), len(lines))
            block = [l.rstrip() for l in lines[k:end]]
            mark = MARK.match(lines[k - 2]) if k >= 2 else None
            if mark is None:
                self.fail(where, "a fenced block without a <!-- check: ... --> comment before it")
                result = block
            else:
                kind, args = mark.group(1), shlex.split(mark.group(2))
                handler = getattr(self, kind, None) if kind in (
                    "file", "excerpt", "session", "terminal", "install", "commands") else None
                if handler is None:
                    self.fail(where, "no such check: %s" % kind)
                    result = block
                else:
                    result = handler(where, args, block)
            out += result if update else lines[k:end]
            if end < len(lines):
                out.append(lines[end])  # the closing fence
            k = end + 1
        if update:
            with open(path, "w", encoding="utf-8") as f:
                f.write("\n".join(out))


def main():
    source, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    update = "--update" in sys.argv[3:]
    docs = Docs(source, build)
    paths = [os.path.join(source, "README.md")]
    paths += sorted(os.path.join(source, "docs", f) for f in os.listdir(os.path.join(source, "docs"))
                    if f.endswith(".md"))
    for path in paths:
        docs.check(path, update)
    man = os.path.join(source, "docs", "man")
    for name in sorted(os.listdir(man)) if os.path.isdir(man) else []:
        if name.endswith(".1"):
            docs.check_manual(os.path.join(man, name))
    if docs.installs == 0:
        docs.fail("README.md", "no installation block (<!-- check: install -->)")
    for failure in docs.failures:
        print(failure)
    if update:
        return 0
    return 1 if docs.failures else 0


if __name__ == "__main__":
    sys.exit(main())
