#!/usr/bin/env python3
"""The path data check of svg_checks.py on data that is valid and not."""
import sys

from svg_checks import path_data_error

VALID = [
    "M0,0 L10,5 L0,10 z",
    "M1.5,2 C3,4 5,6 7,8",
    "M10.00,20.00 L30.00,40.00 L50.00,60.00 Z M5,5 L6,6 L7,7 Z ",
    "M11.00,12.00 A8,8 0 1,1 13.00,14.00",
    "M-1e2,.5 h10 v-3 l1 2 3 4",
]
INVALID = [
    ("M0,0 L10,5 Z64.09,115.63", "Z with 2 arguments"),
    ("L0,0 L1,1", "does not begin with a moveto"),
    ("M0,0 L10", "L with 1 arguments"),
    ("M0,0 C1,2 3,4", "C with 4 arguments"),
    ("M0,0 A8,8 0 2,1 3,4", "arc flag"),
    ("M0,0 L1,2,,3,4", "no command"),
    ("M0,0 X1,2", "no command"),
    ("", "no command at all"),
]


def main():
    failed = 0
    for d in VALID:
        if path_data_error(d) is not None:
            print("valid path data %r refused: %s" % (d, path_data_error(d)))
            failed += 1
    for d, why in INVALID:
        error = path_data_error(d)
        if error is None or why not in error:
            print("invalid path data %r: %s, want %r" % (d, error, why))
            failed += 1
    print("svg_checks_test: %d of %d cases as they should be" % (len(VALID) + len(INVALID) - failed,
                                                                  len(VALID) + len(INVALID)))
    sys.exit(1 if failed else 0)


main()
