#!/usr/bin/env python3
"""check_docs.py on a small tree whose documentation holds, for each kind of
block, one example that is right and one that has drifted: exactly the
drifted ones must be reported. The terminal examples run through luit are
checked with a luit that knows code page 866, and skipped, with a line that
says so, with one that does not.

  check_docs_test.py SOURCE_DIR BUILD_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

README = """# a tree

<!-- check: file data/two.txt -->
```text
one
two
```

<!-- check: file data/two.txt -->
```text
one
three
```

<!-- check: excerpt data/two.txt -->
```text
two
```

<!-- check: excerpt data/two.txt -->
```text
two
one
```

<!-- check: session data -->
```text
$ cat two.txt | wc -l
2
$ framecalc --version
framecalc (frame) 1.0
```

<!-- check: session - -->
```text
$ echo drifted
not what it says
```

<!-- check: commands -->
```sh
tools/go.sh --fast [seconds]
cmake --preset dev
```

<!-- check: commands -->
```sh
tools/gone.sh
cmake --preset nowhere
```

```text
a block without a comment
```

<!-- check: terminal - -->
```text
$ luit -encoding CP866 framecalc --version
framecalc (frame) 1.0
```

<!-- check: terminal - -->
```text
$ luit -encoding CP866 framecalc --version
framecalc (frame) 0.9
```

Some text.

    an indented block
"""

MANUAL = r""".TH X 1
.SH EXAMPLES
.\" check: excerpt data/two.txt
.PP
.RS
.nf
one
two
.fi
.RE
.\" check: excerpt data/two.txt
.nf
\- three
.fi
.PP
.nf
no comment
.fi
"""

# A luit that lists its locale encodings as luit 1.1.1 does, without CP866,
# and one whose list has it; both run the program as it is.
FAKE_LUIT = """#!/bin/sh
case $1 in
  -V) echo "luit - %s"; exit 0 ;;
  -list) printf 'Known locale encodings:\\n\\n  C: GL -> G0\\n%s\\nKnown charsets:\\n\\n  CP 866\\n'; exit 0 ;;
esac
shift 2
exec "$@"
"""
OLD_LUIT = ("1.1.1", "  KOI8-R: GL -> G0, GR -> G2\\n")
NEW_LUIT = ("2.0", "  CP866: GL -> G0, GR -> G2, G0: ASCII, G2: CP 866\\n")

WANTED = [
    "README.md:10: differs from data/two.txt",
    "README.md:21: does not stand in data/two.txt",
    "README.md:35: $ echo drifted shows:",
    "drifted",
    "README.md:47: tools/gone.sh is not an executable file of the tree",
    "README.md:47: no CMake preset nowhere",
    "README.md:52: a fenced block without a <!-- check: ... --> comment before it",
    "README.md:63: $ luit -encoding CP866 framecalc --version shows on a terminal:",
    "framecalc (frame) 1.0",
    "README.md:70: an indented code block: use a fenced block with a check comment",
    "docs/man/x.1:12: does not stand in data/two.txt",
    'docs/man/x.1:16: an example without a .\\" check: comment before it',
    "README.md: no installation block (<!-- check: install -->)",
]


def main():
    source, build = sys.argv[1], sys.argv[2]
    tree = tempfile.mkdtemp(prefix="frame-docs-test-")
    try:
        os.makedirs(os.path.join(tree, "data"))
        os.makedirs(os.path.join(tree, "docs"))
        os.makedirs(os.path.join(tree, "tools"))
        with open(os.path.join(tree, "data", "two.txt"), "w") as f:
            f.write("one\r\ntwo\r\n")
        with open(os.path.join(tree, "tools", "go.sh"), "w") as f:
            f.write("#!/bin/sh\n")
        os.chmod(os.path.join(tree, "tools", "go.sh"), 0o755)
        shutil.copy(os.path.join(source, "CMakePresets.json"), tree)
        with open(os.path.join(tree, "README.md"), "w") as f:
            f.write(README)
        os.makedirs(os.path.join(tree, "docs", "man"))
        with open(os.path.join(tree, "docs", "man", "x.1"), "w") as f:
            f.write(MANUAL)
        bin_dir = os.path.join(tree, "bin")
        os.makedirs(bin_dir)
        luit = os.path.join(bin_dir, "luit")
        failed = 0
        for version, listed in (NEW_LUIT, OLD_LUIT):
            with open(luit, "w") as f:
                f.write(FAKE_LUIT % (version, listed))
            os.chmod(luit, 0o755)
            wanted = WANTED
            if version == OLD_LUIT[0]:
                note = ("not checked: luit: %s (luit - %s) cannot do CP866 (luit -list names no CP866 "
                        "locale encoding); use framecalc --utf8" % (luit, version))
                wanted = ["README.md:57: " + note, "README.md:63: " + note] + \
                    [w for w in WANTED if not w.startswith("README.md:63") and w != "framecalc (frame) 1.0"]
            env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""))
            done = subprocess.run([sys.executable, os.path.join(HERE, "check_docs.py"), tree, build],
                                  stdout=subprocess.PIPE, timeout=120, env=env)
            got = done.stdout.decode().splitlines()
            if got != wanted or done.returncode != 1:
                print("with luit %s, check_docs.py reported (status %d):\n%s"
                      % (version, done.returncode, "\n".join(got)))
                failed = 1
        return failed
    finally:
        shutil.rmtree(tree)


if __name__ == "__main__":
    sys.exit(main())
