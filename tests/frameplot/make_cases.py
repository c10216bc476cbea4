"""Writes the side files of the frameplot cases, as the analysis would have
written them: st_S.DAT with F11.3 and I5 fields and CR LF, st_DB.DAT as the
word 1 and little-endian floats. Run it in tests/cases/frameplot/."""
import struct, sys, os
def f113(v):
    s = "%.3f" % v
    if s.startswith("0."): s = s[1:]
    elif s.startswith("-0."): s = "-" + s[2:]
    if s in ("-.000",): s = ".000"
    return s.rjust(11) if len(s) <= 11 else "*" * 11
def write_case(d, lengths, angles, index, trans):
    os.makedirs(d, exist_ok=True)
    n = len(lengths)
    lines = [" %3d" % n]
    for k in range(0, n, 10):
        lines.append(" " + "".join(f113(v) for v in lengths[k:k+10]))
    if n == 0:
        lines += ["", "", ""]  # each block of a frame with no bars is one empty record
    for a in angles: lines.append(" " + "".join(f113(v) for v in a))
    for row in index: lines.append(" " + "".join("%5d" % v for v in row))
    open(os.path.join(d, "st_S.DAT"), "wb").write(("\r\n".join(lines) + "\r\n").encode())
    nn = len(trans)
    b = struct.pack("<h", 1)
    for k in range(3):
        b += b"".join(struct.pack("<f", t[k]) for t in trans)
    open(os.path.join(d, "st_DB.DAT"), "wb").write(b)
Z6 = [0]*6
r = lambda a, b: list(range(a, b + 1))
# The portal, table and cantilever cases hold the side files that framecalc
# wrote for the models in tests/frameplot/chain/; they are not made here.
# two parts: a portal and, not joined to it, a sloping strut
write_case("two_parts", [300, 400, 300, 250],
           [(90, 90, 0), (0, 90, 90), (90, 90, 0), (53.130, 90, 36.870)],
           [Z6 + r(1, 6), r(1, 12), Z6 + r(7, 12), Z6 + r(13, 18)],
           [(0, 0, 0), (0.52, 0, -0.012), (0.51, 0, 0.012), (0, 0, 0), (0,0,0), (0.1, 0.3, -0.2)])
# a loop that does not close: bar 4 claims to slope 1 degree, which the
# rounding of copied angles cannot explain
pin = [0, 0, 0, 19, 20, 21]
write_case("loop_misfit", [300, 300, 300, 300],
           [(90, 90, 0), (0, 90, 90), (90, 90, 0), (1.0, 90, 89.0)],
           [pin + r(1, 6), r(1, 12), r(13, 18) + r(7, 12), pin + r(13, 18)],
           [(0, 0, 0), (0.2, 0, 0), (0.2, 0, -0.01), (0, 0, 0)])
# failures
write_case("missing_translations", [300, 400, 300],
           [(90, 90, 0), (0, 90, 90), (90, 90, 0)],
           [Z6 + r(1, 6), r(1, 12), Z6 + r(7, 12)], [(0, 0, 0)] * 4)
os.remove("missing_translations/st_DB.DAT")
open("missing_translations/FRAME.SVG", "wb").write(b"an older picture, to be kept\r\n")
write_case("node_count_mismatch", [300, 400, 300],
           [(90, 90, 0), (0, 90, 90), (90, 90, 0)],
           [Z6 + r(1, 6), r(1, 12), Z6 + r(7, 12)], [(0, 0, 0)] * 3)
write_case("bad_lead_word", [100], [(0, 90, 90)], [r(1, 6) + Z6], [(0, 0, -1), (0, 0, 0)])
b = bytearray(open("bad_lead_word/st_DB.DAT", "rb").read()); b[0] = 0; b[1] = 1
open("bad_lead_word/st_DB.DAT", "wb").write(bytes(b))
write_case("overflowed_length", [1e9, 100], [(0, 90, 90), (90, 0, 90)],
           [r(1, 6) + r(7, 12), r(7, 12) + Z6], [(0, 0, 0)] * 3)
write_case("no_bars", [], [], [], [(0, 0, 0)] * 2)
os.makedirs("missing_bar_file", exist_ok=True)
