#!/usr/bin/env python3
"""Independent model of framecalc's output files, used to write and check the
expected/ folders of tests/cases/framecalc. It shares no code with the
program: fields are formed with decimal arithmetic, single precision is
emulated by rounding through struct, the cosines and cubes are the exact
values rounded to the nearest float (from Python integers and fractions), and
code page 866 is Python's own codec.

    python3 reference.py            # check every case folder against the model
    python3 reference.py --write    # (re)write the expected/ folders
"""
import decimal
import functools
import math
import os
import struct
import sys
from decimal import Decimal
from fractions import Fraction

decimal.getcontext().prec = 80


def f32(x):
    """x rounded to single precision; a finite x beyond its range overflows."""
    try:
        return struct.unpack("<f", struct.pack("<f", x))[0]
    except OverflowError:
        raise MathFault("overflow")


def div(x, y):
    """x / y rounded to single precision, with the fault a division by 0 raises."""
    if y == 0:
        raise MathFault("invalid" if x == 0 else "divide by 0")
    return f32(x / y)


PI_DEG = struct.unpack("<f", struct.pack("<I", 0x40490FDA))[0]
FLT_MAX = struct.unpack("<f", struct.pack("<I", 0x7F7FFFFF))[0]

# ---------------------------------------------------------------- cosine and cube


def f32_nearest(q):
    """The float nearest to the rational q, ties to even; inf beyond the range."""
    if q == 0:
        return 0.0
    sign, q = (-1.0 if q < 0 else 1.0), abs(q)
    e = q.numerator.bit_length() - q.denominator.bit_length()
    if Fraction(2) ** e > q:
        e -= 1
    e = max(e, -126)  # 2^e <= q < 2^(e+1), or a subnormal
    scaled = q / Fraction(2) ** (e - 23)
    n, rest = divmod(scaled.numerator, scaled.denominator)
    if 2 * rest > scaled.denominator or (2 * rest == scaled.denominator and n % 2):
        n += 1
    v = math.ldexp(n, e - 23)
    return sign * (v if v <= FLT_MAX else math.inf)


def cube(L):
    if L == 0:
        return L  # keeps the sign of a zero
    v = f32_nearest(Fraction(L) ** 3)
    if math.isinf(v):
        raise MathFault("overflow")
    return v


BITS = 320  # fixed point of the cosine: units of 2^-BITS


def _pi_fixed(bits):
    """pi * 2^bits within a few units (Machin's formula)."""
    def arctan_inv(n):
        x = total = (1 << (bits + 16)) // n
        k, sign = 1, -1
        while x:
            x //= n * n
            total += sign * (x // (2 * k + 1))
            k, sign = k + 1, -sign
        return total
    return (4 * (4 * arctan_inv(5) - arctan_inv(239))) >> 16


HALF_PI = _pi_fixed(BITS + 1) >> 2  # pi/2 * 2^BITS within 1


@functools.lru_cache(maxsize=None)
def cos(x):
    """cos of the float x rounded to the nearest float (ties to even)."""
    num, den = Fraction(x).as_integer_ratio()
    X = (num << BITS) // den  # exact: den is at most 2^149
    k = (2 * X + HALF_PI) // (2 * HALF_PI)  # the nearest multiple of pi/2
    r = X - k * HALF_PI  # |r| <= pi/4; off by at most |k| units
    z = r * r >> BITS
    sine = k % 2 == 1
    term = r if sine else 1 << BITS
    total, n = term, (2 if sine else 1)
    while term:
        term = -(term * z >> BITS) // (n * (n + 1))
        total += term
        n += 2
    if k % 4 in (1, 2):
        total = -total
    # Within |k| + 2n units; both ends of that interval must round alike.
    slack = 4 * (abs(k) + n)
    low = f32_nearest(Fraction(total - slack, 1 << BITS))
    high = f32_nearest(Fraction(total + slack, 1 << BITS))
    assert low == high, "cosine of %r undecided" % x
    return low

# ---------------------------------------------------------------- fields


def digits16(x):
    """Decimal of x rounded half up to 16 significant digits."""
    d = Decimal(x)
    if d == 0:
        return d
    q = Decimal(1).scaleb(d.adjusted() - 15)
    return d.quantize(q, rounding=decimal.ROUND_HALF_UP)


def fmt_i(w, v):
    s = str(v)
    return "*" * w if len(s) > w else s.rjust(w)


def fmt_f(w, d, x, maxdig=7):
    v = digits16(x)
    if v != 0:
        quantum = max(Decimal(1).scaleb(-d), Decimal(1).scaleb(v.adjusted() - (maxdig - 1)))
        v = v.quantize(quantum, rounding=decimal.ROUND_HALF_UP)
    neg = v < 0 and v != 0
    v = abs(v)
    whole = int(v)
    frac = v - whole
    fd = str(int((frac * (10 ** d)).to_integral_value())).rjust(d, "0") if d else ""
    s = ("-" if neg else "") + (str(whole) if whole else ("0" if d == 0 else "")) + "." + fd
    return "*" * w if len(s) > w else s.rjust(w)


def fmt_e(w, d, x, maxdig=7):
    v = digits16(x)
    if v == 0:
        s = "." + "0" * d + "E+00"
        return s.rjust(w)
    sd = min(d, maxdig)
    neg = v < 0
    v = abs(v)
    q = Decimal(1).scaleb(v.adjusted() - (sd - 1))
    v = v.quantize(q, rounding=decimal.ROUND_HALF_UP)
    e = v.adjusted() + 1
    mant = str(int(v.scaleb(-(v.adjusted() - (sd - 1))).to_integral_value()))
    mant = (mant + "0" * d)[:d]
    exp = ("E%+03d" % e) if abs(e) <= 99 else ("%+04d" % e)
    s = ("-" if neg else "") + "." + mant + exp
    return "*" * w if len(s) > w else s.rjust(w)


def lines_of(values, per_line, fmt, lead=" "):
    """Records of a layout 1X, rFIELD over `values`: an empty record when none."""
    if not values:
        return [""]
    return [lead + "".join(fmt(v) for v in values[i:i + per_line])
            for i in range(0, len(values), per_line)]


E124 = lambda v: fmt_e(12, 4, v)

# ---------------------------------------------------------------- model file


class EndOfFile(Exception):
    pass


class ReadFailure(Exception):
    pass


class Refused(Exception):
    pass


class MathFault(Exception):
    pass


class Reader:
    """Free-form groups: each read starts on a new line and skips the rest of
    the line after its last value. Only what the cases use: blanks, commas,
    r*v."""

    def __init__(self, text):
        self.lines = text.split("\n")
        if self.lines and self.lines[-1] == "":
            self.lines.pop()
        self.at = 0

    def title(self):
        if self.at >= len(self.lines):
            raise EndOfFile()
        line = self.lines[self.at].rstrip("\r")
        self.at += 1
        return line[:80].ljust(80)

    def group(self, count, kind):
        out = []
        if count <= 0:
            if self.at >= len(self.lines):
                raise EndOfFile()
            self.at += 1
            return out
        while len(out) < count:
            if self.at >= len(self.lines):
                raise EndOfFile()
            tokens = self.lines[self.at].rstrip("\r").replace(",", " ").split()
            self.at += 1
            for t in tokens:
                repeat, _, value = t.rpartition("*")
                for _ in range(int(repeat) if repeat else 1):
                    if len(out) == count:
                        break
                    out.append(self.convert(value, kind))
                if len(out) == count:
                    break
        return out

    @staticmethod
    def convert(t, kind):
        if kind == "int":
            if not t.lstrip("+-").isdigit():
                raise ReadFailure(t)
            return int(t)
        try:
            return f32(float(t.replace("D", "E").replace("d", "e")))
        except (ValueError, MathFault):
            raise ReadFailure(t)


# ---------------------------------------------------------------- stiffness core


def bar_matrix(bar):
    """K(i, j), i <= j, of one bar as the block formulas give them, each formed
    when first asked for, and the cosines. The bar's own quantities are formed
    at once, in the order written, so that the first fault is theirs."""
    E, A, G, L = bar["E"], bar["A"], bar["G"], bar["L"]
    c = [cos(a) for a in bar["rad"]]
    l, m, n = c[0:3], c[3:6], c[6:9]
    Jt, Iy, Iz = bar["S"]
    EA, EIy, EIz, GJ = f32(E * A), f32(E * Iy), f32(E * Iz), f32(G * Jt)
    a = div(EA, L)
    L3 = cube(L)
    bz = f32(div(EIz, L3) * 12.0)
    by = f32(div(EIy, L3) * 12.0)
    t = div(GJ, L)
    mul = lambda *xs: _chain(xs)

    def TT(r, s):
        return f32(f32(mul(a, l[r], l[s]) + mul(bz, m[r], m[s])) + mul(by, n[r], n[s]))

    def TR(r, s):
        return f32(f32(f32(mul(bz, m[r], n[s]) - mul(by, n[r], m[s])) * L) / 2.0)

    def RR(r, s, div, sign):
        bend = f32(f32(f32(f32(mul(by, m[r], m[s]) + mul(bz, n[r], n[s])) * L) * L) / div)
        return f32(bend + sign * mul(t, l[r], l[s]))

    formed = {}

    def K(i, j):  # 1-based, i <= j
        if (i, j) not in formed:
            g, h = (i - 1) // 3, (j - 1) // 3
            r, s = (i - 1) % 3, (j - 1) % 3
            block = {
                (0, 0): lambda: TT(r, s), (0, 1): lambda: TR(r, s), (0, 2): lambda: -TT(r, s),
                (0, 3): lambda: TR(r, s), (1, 1): lambda: RR(r, s, 3.0, 1),
                (1, 2): lambda: -TR(s, r), (1, 3): lambda: RR(r, s, 6.0, -1),
                (2, 2): lambda: TT(r, s), (2, 3): lambda: -TR(r, s), (3, 3): lambda: RR(r, s, 3.0, 1),
            }
            formed[(i, j)] = block[(g, h)]()
        return formed[(i, j)]

    return K, c


def all_coefficients(K):
    return {(i, j): K(i, j) for i in range(1, 13) for j in range(i, 13)}


def _chain(xs):
    v = xs[0]
    for x in xs[1:]:
        v = f32(v * x)
    return v


def check_index_matrix(index, nbars, console):
    JH, last = 1, 0
    for b in range(nbars):
        col = [v for v in index[b] if v != 0]
        if not col:
            console.append(" " + WARN)
            console.append("")
            continue
        p = q = col[0]
        for v in col:
            if v < p:
                p = v
            elif v > q:
                q = v
        JH = max(JH, q - p)
        last = q
    return JH, last


def number_nodes(index, nbars):
    if nbars <= 0:
        return 2, {}
    end_node = [[1, 2]] + [[0, 0] for _ in range(nbars - 1)]
    nn = 2
    for i in range(1, nbars):
        for L in range(2):
            ks = [k for k in range(6) if index[i][6 * L + k] != 0]
            node = 0
            if ks:
                k = ks[0]
                v = index[i][6 * L + k]
                for mb in range(i):
                    if index[mb][k] == v:
                        node = end_node[mb][0]
                        break
                    if index[mb][k + 6] == v:
                        node = end_node[mb][1]
                        break
            if node == 0:
                nn += 1
                node = nn
            end_node[i][L] = node
    xyz = {}
    for i in range(nbars):
        xyz[end_node[i][0]] = index[i][0:3]
        xyz[end_node[i][1]] = index[i][6:9]
    return nn, xyz


def position(r, c, JH, NEQ):
    m = max(0, r + JH - NEQ - 1)
    return (r - 1) * JH - m * (m + 1) // 2 + c


def solve(band, load, NEQ, JH):
    """Band Cholesky in double with single-precision storage; returns ERRPAR."""
    if NEQ < JH + 1:
        return -1
    U = {}
    A = lambda r, c: band[position(r, c, JH, NEQ)]
    err = 0
    recip = {}
    for k in range(1, NEQ + 1):
        tol = A(k, k) * 1.0e-8
        for c in range(k, min(k + JH, NEQ) + 1):
            sigma = 0.0
            for i in range(k - 1, max(1, c - JH) - 1, -1):
                sigma += U[(i, k)] * U[(i, c)]
            d = A(k, c) - sigma
            if c == k:
                if not d > 0.0:
                    return -1
                if d <= tol and err == 0:
                    err = k - 1
                rho = d ** 0.5
                U[(k, k)] = f32(rho)
                recip[k] = 1.0 / rho
            else:
                U[(k, c)] = f32(d * recip[k])
    for k in range(1, NEQ + 1):
        r = 1.0 / U[(k, k)]
        sigma = 0.0
        for i in range(k - 1, max(1, k - JH) - 1, -1):
            sigma += U[(i, k)] * load[i - 1]
        load[k - 1] = f32((load[k - 1] - sigma) * r)
    for k in range(NEQ, 0, -1):
        r = 1.0 / U[(k, k)]
        sigma = 0.0
        for c in range(k + 1, min(k + JH, NEQ) + 1):
            sigma += U[(k, c)] * load[c - 1]
        load[k - 1] = f32((load[k - 1] - sigma) * r)
    return err


def band_times_vector(K, u):
    f = []
    for i in range(1, 13):
        s = 0.0
        for c in range(i, 13):
            s = f32(s + f32(K[(i, c)] * u[c - 1]))
        for l in range(1, 12):
            if i - l < 1:
                break
            s = f32(s + f32(K[(i - l, i)] * u[i - l - 1]))
        f.append(s)
    return f


# ---------------------------------------------------------------- the run

MESSAGES = {kind: "\r\nrun-time error %s: MATH\r\n- floating-point error: %s\r\n" % (code, kind)
            for code, kind in (("M6101", "invalid"), ("M6103", "divide by 0"), ("M6104", "overflow"))}
WARN = "ПPOBEPЬ MATPИЦУ ИHДEKCOB"
MAX_BARS, MAX_NEQ, MAX_BAND = 999, 5994, 4194304
PROMPT = "VVEDITE i and j fo [K]-?"


def run(model_text, stdin_text):
    """Returns (files, stdout, status); files maps names to bytes."""
    rep, side, db, console = [], [], bytearray(), []
    state = {"read": False, "bar": 0}  # the bar being worked on, named by a fault

    def finish(status, fault=None):
        out = ""
        brk = False
        for rec in console:
            if rec == "<read>":
                if brk:
                    out += "\r\n"
                brk = False
                continue
            if brk:
                out += "\r\n"
            out += rec[1:] if rec else ""
            brk = True
        if status == 0:
            if brk:
                out += "\r\n"
            out += "Stop - Program terminated.\r\n"
        elif brk:
            out += "\r\n"
        enc = lambda recs: "".join(r + "\r\n" for r in recs).encode("cp866")
        files = {"KARK00.RES": enc(rep), "st_S.DAT": enc(side), "st_DB.DAT": bytes(db)}
        if model_text is None:
            files["KARKp0.DAT"] = b""
        if fault is not None:
            # The message's two lines, then the line naming the bar; what it
            # says of the bar is left to the golden file.
            place = "- bar %d: " % state["bar"] if state["bar"] else ""
            files["stderr prefix"] = (MESSAGES[fault] + place).encode("cp866")
        return files, out.encode("cp866"), status

    try:
        rd = Reader(model_text or "")
        title = rd.title()
        rep.append(" " * 10 + title)
        rep.append("")
        rep += [" " * 20 + "ИCXOДHЫE ДAHHЫE", "", ""]
        NEQ, NBARS = rd.group(2, "int")
        side.append(" " + fmt_i(3, NBARS))
        rep.append(" " + fmt_i(3, NEQ) + fmt_i(3, NBARS))
        if NBARS > MAX_BARS:
            raise Refused()
        nb = max(NBARS, 0)
        groups = []
        for _ in range(4):
            g = rd.group(nb, "real")
            rep += lines_of(g, 10, E124)
            groups.append(g)
        side += lines_of(groups[3], 10, lambda v: fmt_f(11, 3, v))
        angles = rd.group(9 * nb, "real")
        rep += lines_of(angles, 9, lambda v: fmt_f(8, 4, v))
        side += lines_of([a for b in range(nb) for a in angles[9 * b:9 * b + 3]], 3,
                         lambda v: fmt_f(11, 3, v))
        sect = rd.group(3 * nb, "real")
        rep += lines_of(sect, 9, lambda v: fmt_f(8, 4, v))
        rep.append(" " * 5 + "MATPИЦA ИHДEKCOB")
        bars, index = [], []
        for b in range(nb):
            state["bar"] = b + 1
            rad = [f32(f32(a * PI_DEG) / 180.0) for a in angles[9 * b:9 * b + 9]]
            idx = rd.group(12, "int")
            rep.append(" " + "".join(fmt_i(3, v) for v in idx))
            index.append(idx)
            bars.append({"E": groups[0][b], "A": groups[1][b], "G": groups[2][b],
                         "L": groups[3][b], "rad": rad, "S": sect[3 * b:3 * b + 3]})
        side += lines_of([v for idx in index for v in idx], 12, lambda v: fmt_i(5, v))
        if NBARS > 30:
            rep.append(" " * 5 + "ЧИCЛO CTEPЖHEЙ ПPEBЫШAET 30")
        if NEQ > MAX_NEQ:
            raise Refused()
        load = rd.group(NEQ, "real")
        rep.append(" " * 40 + "BEKTOP HAГPУЗKИ")
        rep.append("")
        rep += lines_of(load, 10, E124)

        rep.append(" " * 50 + "PEЗУЛЬTAT")
        JH, last = check_index_matrix(index, nb, console)
        bad = any(v < 0 or v > NEQ for idx in index for v in idx)
        if last > NEQ or bad:
            rep.append(" " * 5 + "OШИБKA B MATPИЦE ИHДEKCOB")
        MM = (JH + 1) * NEQ - JH * (JH + 1) // 2
        rep.append(" " * 5 + "JH=" + fmt_i(3, JH) + "MM=" + fmt_i(4, MM))
        if JH > 50:
            rep.append(" " * 5 + "HE PAЦИOHAЛЬHAЯ HУMEPAЦИЯ ПEPEMEЩEHИЙ,JH БOЛЬШE 50")
        if bad or MM > MAX_BAND:
            raise Refused()
        nnodes, xyz = number_nodes(index, nb)
        band = {p: 0.0 for p in range(1, MM + 1)}
        mats = []
        for b in range(nb):
            state["bar"] = b + 1
            K = None  # formed at the bar's first pair
            for I in range(1, 13):
                NI = index[b][I - 1]
                if NI == 0:
                    continue
                for J in range(1, 13):
                    NJ = index[b][J - 1]
                    if NJ == 0 or NI > NJ:
                        continue
                    if K is None:
                        K, _ = bar_matrix(bars[b])
                    v = K(min(I, J), max(I, J))
                    p = position(NI, NJ, JH, NEQ)
                    band[p] = f32(v + band[p])
        console.append(" " + PROMPT)
        console.append("<read>")
        tokens = stdin_text.replace(",", " ").split()
        if len(tokens) < 2:
            raise EndOfFile()
        if not all(t.lstrip("+-").isdigit() for t in tokens[:2]):
            raise ReadFailure()
        I, J = int(tokens[0]), int(tokens[1])
        console.append(" " + "%11d" % I + " " + "%11d" % J)
        if I > J:
            I, J = J, I
        head = " " * 5 + "КОЭФФИЦИЕНТ ЖECTKOCTИ I=" + fmt_i(3, I) + " J=" + fmt_i(3, J) + " [K]="
        if I < 1 or J > NEQ:
            rep.append(head + "*" * 12)
        else:
            v = band[position(I, J, JH, NEQ)] if J - I <= JH else 0.0
            rep.append(head + E124(v))
        rep.append("")
        state["bar"] = 0
        ERRPAR = solve(band, load, NEQ, JH)
        rep.append(" " * 40 + "ИCKOMЫE ПEPEMEЩEHИЯ B ГЛOБ. CИCT. [CM,RAD]")
        rep.append("")
        rep.append(" " * 5 + "ПAPAMETP OШИБKИ=" + fmt_i(2, ERRPAR))
        rep += lines_of(load[:NEQ], 10, E124)
        db += struct.pack("<h", 1)
        per_node = [[load[n - 1] if n else 0.0 for n in xyz.get(k, (0, 0, 0))]
                    for k in range(1, nnodes + 1)]
        for axis in range(3):
            for k in range(nnodes):
                db += struct.pack("<f", per_node[k][axis])
        for b in range(nb):
            state["bar"] = b + 1
            K, cos = bar_matrix(bars[b])
            K = all_coefficients(K)
            u = [load[n - 1] if n else 0.0 for n in index[b]]
            f = band_times_vector(K, u)
            c = cos
            loc = []
            for k in (0, 3, 6, 9):
                f1, f2, f3 = f[k], f[k + 1], f[k + 2]
                for row in (0, 3, 6):
                    loc.append(f32(f32(f32(f2 * c[row + 1]) + f32(f3 * c[row + 2]))
                                   + f32(f1 * c[row])))
            rep.append(" " * 25 + "ЛOKAЛЬHЫE УЗЛOBЫE УCИЛИЯ B" + fmt_i(2, b + 1)
                       + " KOHEЧHOM ЭЛ-TE,       [Kg,Kg*CM]")
            for half in (0, 6):
                rep.append("".join(" " * 5 + fmt_i(2, k + 1) + " " + fmt_e(12, 5, loc[k])
                                   for k in range(half, half + 6)))
        return finish(0)
    except MathFault as fault:
        return finish(1, str(fault))
    except (EndOfFile, ReadFailure, Refused):
        return finish(1)


# ---------------------------------------------------------------- case folders

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "..", "cases", "framecalc")


def check(write):
    bad = 0
    for name in sorted(os.listdir(CASES)):
        folder = os.path.join(CASES, name)
        if not os.path.isdir(folder):
            continue
        model_path = os.path.join(folder, "KARKp0.DAT")
        model = open(model_path, encoding="cp866", newline="").read() \
            if os.path.exists(model_path) else None
        stdin_path = os.path.join(folder, "stdin.txt")
        stdin = open(stdin_path).read() if os.path.exists(stdin_path) else ""
        files, stdout, status = run(model, stdin)
        files["stdout"] = stdout
        exp = os.path.join(folder, "expected")
        if write:
            os.makedirs(exp, exist_ok=True)
            for fname, data in files.items():
                if fname.endswith(" prefix"):
                    continue  # only the program writes the whole line
                open(os.path.join(exp, fname), "wb").write(data)
            st = os.path.join(folder, "expected-status")
            if status:
                open(st, "w").write("%d\n" % status)
            elif os.path.exists(st):
                os.remove(st)
            continue
        for fname, data in files.items():
            prefix = fname.endswith(" prefix")
            fname = fname.removesuffix(" prefix")
            p = os.path.join(exp, fname)
            got = open(p, "rb").read() if os.path.exists(p) else None
            # A prefix is followed by the rest of its line and nothing else.
            if got is None or (got[:len(data)] != data if prefix else got != data) or \
                    (prefix and (not got.endswith(b"\r\n") or b"\r\n" in got[len(data):-2])):
                print("%s: %s differs from the model" % (name, fname))
                bad += 1
    return bad


if __name__ == "__main__":
    sys.exit(1 if check("--write" in sys.argv) else 0)
