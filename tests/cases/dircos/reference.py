#!/usr/bin/env python3
"""Independent reference of dircos, used to write and check the expected files.

Recomputes every bar with the same float/double steps (Python floats are
double; float32 results are rounded through struct) and prints the fields
with its own digit rounding, so an expected COS.RES never comes from the
program under test.  Usage:

    reference.py CASE_DIR          prints the COS.RES bytes the case should
                                   give (records stop after records 1 and 2
                                   of a bar whose geometry divides 0 by 0, or
                                   at a missing bar)
    reference.py --check CASES     checks every case folder's expected/COS.RES
"""
import math
import os
import struct
import sys
from decimal import Decimal, ROUND_DOWN, getcontext
from fractions import Fraction

PI_SINGLE = 3.1415927410125732
getcontext().prec = 800  # every double's exact expansion


def f32(x):
    """x rounded to the nearest float32 (from a double: innocuous double rounding)."""
    return struct.unpack('<f', struct.pack('<f', x))[0]


def f32_next(x, up):
    bits = struct.unpack('<I', struct.pack('<f', x))[0]
    if x == 0.0:
        return struct.unpack('<f', struct.pack('<I', 1 if up else 0x80000001))[0]
    if (x > 0) == up:
        bits += 1
    else:
        bits -= 1
    return struct.unpack('<f', struct.pack('<I', bits))[0]


def f32_from_text(s):
    """Decimal text correctly rounded to float32, ties to even."""
    s = s.replace('d', 'e').replace('D', 'e')
    q = Fraction(Decimal(s))
    c = f32(float(q))
    best = None
    for cand in (f32_next(c, False), c, f32_next(c, True)):
        if math.isinf(cand):
            continue
        err = abs(Fraction(cand) - q)
        even = struct.unpack('<I', struct.pack('<f', cand))[0] % 2 == 0
        key = (err, not even)
        if best is None or key < best[0]:
            best = (key, cand)
    return best[1]


# ---- fields -------------------------------------------------------------

def expansion16(v):
    """|v| != 0 as N x 10^(e-16): N the 16 leading digits, so that |v| is
    about 0.d1d2..d16 x 10^e. As the program forms them: the exact value cut
    after 17 digits, then rounded half up to 16."""
    d = Decimal(abs(v))
    e = d.adjusted() + 1
    N17 = int(d.scaleb(17 - e).to_integral_value(ROUND_DOWN))
    N = (N17 + 5) // 10
    if N == 10 ** 16:
        N, e = 10 ** 15, e + 1
    return N, e


def keep_half_up(N, keep):
    """N (16 digits) rounded half up to its first `keep` digits."""
    if keep >= 16:
        return N * 10 ** (keep - 16)
    if keep < 0:
        return 0
    return (N + 5 * 10 ** (15 - keep)) // 10 ** (16 - keep)


def field_e(v, w, d, maxdig):
    if v == 0.0:
        body = '.' + '0' * d + 'E+00'
    else:
        N, e = expansion16(v)
        keep = min(d, maxdig)
        r = keep_half_up(N, keep)
        if r == 10 ** keep:
            r, e = 10 ** (keep - 1), e + 1
        digits = str(r) + '0' * (d - keep)
        expo = ('E%+03d' % e) if abs(e) <= 99 else ('%+04d' % e)
        body = ('-' if v < 0 else '') + '.' + digits + expo
    return body.rjust(w) if len(body) <= w else '*' * w


def field_f(v, w, d, maxdig):
    M = 0  # the rounded value in units of 10^-d
    if v != 0.0:
        N, e = expansion16(v)
        keep = min(e + d, maxdig)  # the coarser of the two positions
        r = keep_half_up(N, keep)
        M = r * 10 ** (e - keep + d) if keep >= 0 else r
    intpart = str(M // 10 ** d) if M >= 10 ** d else ''
    frac = str(M % 10 ** d).zfill(d) if d else ''
    if d == 0 and not intpart:
        intpart = '0'
    body = ('-' if v < 0 and M != 0 else '') + intpart + '.' + frac
    return body.rjust(w) if len(body) <= w else '*' * w


def field_i(v, w):
    s = str(v)
    return s.rjust(w) if len(s) <= w else '*' * w


# ---- free-form reading (only what the cases use) ----------------------

class Reader:
    """Blanks, tabs, commas and line ends; a comma first in a read or right
    after another comma is an empty value (None: the item keeps its value)."""

    def __init__(self, text):
        self.lines = text.replace('\r\n', '\n').split('\n')
        if self.lines and self.lines[-1] == '':
            self.lines.pop()
        self.at = 0

    def read(self, n):
        values = []
        expect_value = True
        while len(values) < n:
            if self.at >= len(self.lines):
                raise EOFError
            line = self.lines[self.at].replace('\t', ' ')
            self.at += 1
            k = 0
            while k < len(line) and len(values) < n:
                if line[k] == ' ':
                    k += 1
                elif line[k] == ',':
                    if expect_value:
                        values.append(None)
                    expect_value = True
                    k += 1
                else:
                    j = k
                    while j < len(line) and line[j] not in ' ,':
                        j += 1
                    values.append(line[k:j])
                    expect_value = False
                    k = j
        return values


# ---- the run ------------------------------------------------------------

def records(cos_dat):
    out = []
    rd = Reader(cos_dat)
    nbars = int(rd.read(1)[0])
    lengths = []
    c = [0.0] * 9  # an empty value keeps the coordinate of the bar before
    for i in range(1, nbars + 1):
        try:
            c = [old if t is None else f32_from_text(t) for t, old in zip(rd.read(9), c)]
        except EOFError:  # too few bars: the run fails at this read
            return out, True
        X1, X2, X3, Y1, Y2, Y3, Z1, Z2, Z3 = c
        dx, dy, dz = X2 - X1, Y2 - Y1, Z2 - Z1
        L = math.sqrt(dx * dx + dy * dy + dz * dz)
        lengths.append(L)
        out.append(' ' + field_i(i, 2) + '  ' + ''.join(field_e(x, 12, 4, 7) for x in c))
        out.append(' ДЛИНА=' + field_e(L, 13, 6, 16))
        if L == 0.0:
            return out, True
        t1, t2, t3 = dx / L, dy / L, dz / L
        ex, ey, ez = X3 - X1, Y3 - Y1, Z3 - Z1
        D = math.sqrt(ex * ex + ey * ey + ez * ez)
        if D == 0.0:
            return out, True
        u1, u2, u3 = ex / D, ey / D, ez / D
        w1 = f32(u2 * t3 - u3 * t2)
        w2 = f32(u3 * t1 - u1 * t3)
        w3 = f32(u1 * t2 - u2 * t1)
        wl = f32(math.sqrt(f32(f32(f32(w1 * w1) + f32(w2 * w2)) + f32(w3 * w3))))
        if wl == 0.0:
            return out, True
        t4, t5, t6 = w1 / wl, w2 / wl, w3 / wl
        t7 = t2 * t6 - t3 * t5
        t8 = t3 * t4 - t1 * t6
        t9 = t1 * t5 - t2 * t4
        t = [t1, t2, t3, t4, t5, t6, t7, t8, t9]
        out.append(' ' + field_i(i, 2) + '  ' + ''.join(field_e(x, 12, 4, 16) for x in t))
        s = [t1 * t1 + t2 * t2 + t3 * t3, t4 * t4 + t5 * t5 + t6 * t6,
             t7 * t7 + t8 * t8 + t9 * t9, t1 * t4 + t2 * t5 + t3 * t6,
             t1 * t7 + t2 * t8 + t3 * t9, t4 * t7 + t5 * t8 + t6 * t9]
        out.append(' ПРОВЕРКА:')
        out.append(' ' + ''.join(field_f(x, 5, 1, 16) for x in s))
        out.append(' УГЛЫ:')
        ang = [math.acos(min(1.0, max(-1.0, x))) * 180.0 / PI_SINGLE for x in t]
        out.append(' ' + field_i(i, 2) + '  ' + ''.join(field_f(a, 8, 2, 16) for a in ang))
        out.append('')
    if not lengths:
        out.append('')
    for k in range(0, len(lengths), 10):
        out.append(' ' + ''.join(field_e(x, 13, 6, 16) for x in lengths[k:k + 10]))
    return out, False


def cos_res_bytes(cos_dat):
    recs, _ = records(cos_dat)
    return b''.join(r.encode('cp866') + b'\r\n' for r in recs)


def run_result(case):
    """The bytes COS.RES holds after dircos has run in the case folder. A run
    that ends at the bar count (no COS.DAT, a count that is not an integer,
    one beyond the 999 the length table holds) leaves the old file."""
    old_path = os.path.join(case, 'COS.RES')
    kept = open(old_path, 'rb').read() if os.path.exists(old_path) else b''
    try:
        with open(os.path.join(case, 'COS.DAT'), encoding='ascii') as f:
            text = f.read()
        count = Reader(text).read(1)[0]
        if count is None or int(count) > 999:
            return kept
    except (OSError, EOFError, ValueError):
        return kept
    return cos_res_bytes(text)


def check(cases_dir):
    """Every case's expected/COS.RES against the reference; the number of
    cases that differ."""
    failures = 0
    for name in sorted(os.listdir(cases_dir)):
        case = os.path.join(cases_dir, name)
        if not os.path.isdir(case):
            continue
        with open(os.path.join(case, 'expected', 'COS.RES'), 'rb') as f:
            if f.read() != run_result(case):
                print(name + ': expected/COS.RES differs from the reference')
                failures += 1
    return failures


if __name__ == '__main__':
    if sys.argv[1] == '--check':
        sys.exit(1 if check(sys.argv[2]) else 0)
    sys.stdout.buffer.write(run_result(sys.argv[1]))
