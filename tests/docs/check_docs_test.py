#!/usr/bin/env python3
"""check_docs.py on a small tree whose documentation holds, for each kind of
block, one example that is right and one that has drifted: exactly the
drifted ones must be reported.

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

WANTED = [
    "README.md:10: differs from data/two.txt",
    "README.md:21: does not stand in data/two.txt",
    "README.md:35: $ echo drifted shows:",
    "drifted",
    "README.md:47: tools/gone.sh is not an executable file of the tree",
    "README.md:47: no CMake preset nowhere",
    "README.md:52: a fenced block without a <!-- check: ... --> comment before it",
    "README.md:58: an indented code block: use a fenced block with a check comment",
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
        done = subprocess.run([sys.executable, os.path.join(HERE, "check_docs.py"), tree, build],
                              stdout=subprocess.PIPE, timeout=120)
        got = done.stdout.decode().splitlines()
        if got != WANTED or done.returncode != 1:
            print("check_docs.py reported (status %d):\n%s" % (done.returncode, "\n".join(got)))
            return 1
        return 0
    finally:
        shutil.rmtree(tree)


if __name__ == "__main__":
    sys.exit(main())
