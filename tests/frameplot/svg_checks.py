"""What the frameplot picture checks share: running frameplot, reading its
SVG files as XML, label boxes, Bezier points and a PNG reader.

Every drawn element carries a class, bars are <line class="bar" data-bar>,
deformed shapes <path class="deformed" data-bar>, supports
<g class="support KIND" data-node>, labels <text class="label ...">."""
import os
import re
import shutil
import struct
import subprocess
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"
DRAWN = {"line", "path", "circle", "text", "rect", "polygon", "polyline", "ellipse"}


class Failure(Exception):
    pass


def check(condition, text):
    if not condition:
        raise Failure(text)


def run_frameplot(program, files, work, args=()):
    """Copies `files` into a fresh `work` folder and runs frameplot there."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    for f in files:
        shutil.copy(f, work)
    return subprocess.run([program, *args], cwd=work, stdin=subprocess.DEVNULL,
                          capture_output=True)


# Path data as the SVG grammar has it: a moveto first, each command with
# whole sets of its arguments (closepath with none), numbers apart by a
# comma or white space, arc flags 0 or 1.
PATH_ARGUMENTS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}
PATH_NUMBER = r"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?"
PATH_COMMAND = re.compile(r"[ \t\r\n]*([MmLlHhVvCcSsQqTtAaZz])((?:[ \t\r\n]*,?[ \t\r\n]*%s)*)" % PATH_NUMBER)


def path_data_error(d):
    """What makes `d` invalid path data, or None."""
    at, first = 0, True
    while d[at:].strip(" \t\r\n"):
        m = PATH_COMMAND.match(d, at)
        if not m:
            return "no command at %r" % d[at:at + 20]
        command, numbers = m.group(1), re.findall(PATH_NUMBER, m.group(2))
        if first and command not in "Mm":
            return "it does not begin with a moveto"
        if m.group(2).lstrip(" \t\r\n").startswith(","):
            return "a comma before the first argument of %s" % command
        n = PATH_ARGUMENTS[command.upper()]
        if (n == 0 and numbers) or (n > 0 and (not numbers or len(numbers) % n)):
            return "%s with %d arguments: %r" % (command, len(numbers), m.group(0).strip())
        if command in "Aa" and any(numbers[k] not in ("0", "1")
                                   for k in range(len(numbers)) if k % 7 in (3, 4)):
            return "an arc flag that is not 0 or 1: %r" % m.group(0).strip()
        at, first = m.end(), False
    return None if not first else "no command at all"


def read_svg(path):
    """The root of the picture, once its bytes are checked: CR LF records, a
    class on every drawn element and valid data in every path."""
    with open(path, "rb") as f:
        data = f.read()
    check(data.endswith(b"</svg>\r\n"), "%s does not end with </svg> CR LF" % path)
    check(data.count(b"\n") == data.count(b"\r\n"), "%s has a line end without CR" % path)
    root = ET.fromstring(data)
    check(root.tag == SVG + "svg", "root element of %s is %s" % (path, root.tag))
    for e in root.iter():
        tag = e.tag.replace(SVG, "")
        check(tag not in DRAWN or e.get("class"), "a <%s> without a class in %s" % (tag, path))
        if e.get("d") is not None:
            error = path_data_error(e.get("d"))
            check(error is None, "%s: path data %r: %s" % (path, e.get("d")[:60], error))
    return root


def classes(e):
    return (e.get("class") or "").split()


def elements(root, cls, tag=None):
    return [e for e in root.iter() if cls in classes(e) and (tag is None or e.tag == SVG + tag)]


def bar_lines(root):
    """Screen segments of the bars, by bar number."""
    return {int(e.get("data-bar")): tuple(float(e.get(k)) for k in ("x1", "y1", "x2", "y2"))
            for e in elements(root, "bar", "line")}


NUMBER = r"(-?[0-9.]+)"


def path_points(d):
    """The points of an M x,y C x,y x,y x,y path, or of M x,y L x,y."""
    m = re.fullmatch(r"M%s,%s ([CL])(.*)" % (NUMBER, NUMBER), d)
    check(m, "path %r is not one move and one curve or line" % d)
    rest = [tuple(float(v) for v in p.split(",")) for p in m.group(4).split()]
    check(len(rest) == (3 if m.group(3) == "C" else 1), "path %r" % d)
    return m.group(3), [(float(m.group(1)), float(m.group(2)))] + rest


def bezier(c, t):
    s = 1 - t
    return tuple(s ** 3 * c[0][k] + 3 * s * s * t * c[1][k] + 3 * s * t * t * c[2][k] +
                 t ** 3 * c[3][k] for k in range(2))


def off_chord(c):
    """How far the control points of a curve lie from its chord, pixels."""
    (x0, y0), (x3, y3) = c[0], c[3]
    length = ((x3 - x0) ** 2 + (y3 - y0) ** 2) ** 0.5
    check(length > 0, "a curve whose ends meet")
    return max(abs((x3 - x0) * (y - y0) - (y3 - y0) * (x - x0)) / length for x, y in c[1:3])


def label_box(e):
    """The box a label's digits cover: centred on x, baseline at y; font size
    from the label or its group."""
    size = float(e.get("font-size") or e.get("data-font") or 0)
    chars = len(e.text or "")
    w = 0.62 * size * chars
    x, y = float(e.get("x")), float(e.get("y"))
    return (x - w / 2, y - 0.72 * size, x + w / 2, y + 0.05 * size)


def labels_with_boxes(root):
    """Every label with its box, the font size taken from its group."""
    out = []
    for group in root.iter(SVG + "g"):
        size = group.get("font-size")
        for e in group:
            if "label" in classes(e):
                e.set("data-font", e.get("font-size") or size)
                out.append((e, label_box(e)))
    return out


def segment_meets_box(seg, box):
    """Liang-Barsky clip of the segment against the box."""
    (x1, y1, x2, y2), (bx0, by0, bx1, by1) = seg, box
    t0, t1 = 0.0, 1.0
    dx, dy = x2 - x1, y2 - y1
    for p, q in ((-dx, x1 - bx0), (dx, bx1 - x1), (-dy, y1 - by0), (dy, by1 - y1)):
        if p == 0:
            if q < 0:
                return False
        else:
            t = q / p
            if p < 0:
                t0 = max(t0, t)
            else:
                t1 = min(t1, t)
            if t0 > t1:
                return False
    return True


def boxes_meet(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def check_labels_clear(root, name):
    """No label box crosses a bar or another label."""
    bars = bar_lines(root)
    labelled = labels_with_boxes(root)
    check(labelled, "%s has no labels" % name)
    for e, box in labelled:
        for bar, seg in bars.items():
            check(not segment_meets_box(seg, box),
                  "%s: label %r at (%s, %s) lies on bar %d" % (name, e.text, e.get("x"), e.get("y"), bar))
    for i, (e, a) in enumerate(labelled):
        for f, b in labelled[i + 1:]:
            check(not boxes_meet(a, b), "%s: labels %r and %r overlap" % (name, e.text, f.text))


def png_pixels(path):
    """Width, height and the RGBA rows of an 8-bit RGBA or RGB PNG."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG" % path)
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            check(depth == 8 and colour in (2, 6), "PNG of depth %d, colour type %d" % (depth, colour))
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + size
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for r in range(height):
        kind = raw[r * (stride + 1)]
        row = bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 255
        elif kind == 2:
            row = bytearray((a + b) & 255 for a, b in zip(row, prev))
        elif kind == 3:
            for i in range(stride):
                row[i] = (row[i] + ((row[i - bpp] if i >= bpp else 0) + prev[i]) // 2) & 255
        elif kind == 4:
            for i in range(stride):
                a = row[i - bpp] if i >= bpp else 0
                b, c = prev[i], prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(row)
        prev = row
    return width, height, bpp, rows


def render_and_count(renderer, svg, png, colours):
    """Renders the picture with a real renderer and counts the pixels that are
    not white, and those near each of `colours` ((r, g, b) tuples)."""
    run = subprocess.run([renderer, "-b", "white", "-o", png, svg], capture_output=True)
    check(run.returncode == 0, "%s cannot render %s: %r" % (renderer, svg, run.stderr))
    width, height, bpp, rows = png_pixels(png)
    inked = 0
    near = [0] * len(colours)
    for row in rows:
        for i in range(0, len(row), bpp):
            r, g, b = row[i], row[i + 1], row[i + 2]
            if r < 235 or g < 235 or b < 235:
                inked += 1
                for k, (cr, cg, cb) in enumerate(colours):
                    if abs(r - cr) < 40 and abs(g - cg) < 40 and abs(b - cb) < 40:
                        near[k] += 1
    return width * height, inked, near
