"""One headless Debian chromium session driven by Selenium, for the tests of
REPORT.HTML, and what the tests read back from a page.

Chromium runs with a fresh, empty profile and nothing that reaches the
network on its own; as root (a container) it needs --no-sandbox.
"""
import json
import os
import shutil
import struct
import sys
import tempfile
import time
import zlib

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
except ImportError:
    sys.exit("the browser tests need Selenium for %s (Debian: python3-selenium; tools/install-deps test)"
             % sys.executable)

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
CHROMEDRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"]


def chromium_flags(profile):
    flags = FLAGS + ["--user-data-dir=" + profile]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


def session(width=1400, height=1000):
    for program, package in ((CHROMIUM, "chromium"), (CHROMEDRIVER, "chromium-driver")):
        if not os.access(program, os.X_OK):
            sys.exit("the browser tests need %s (Debian: %s; tools/install-deps test)" % (program, package))
    options = Options()
    options.binary_location = CHROMIUM
    for flag in chromium_flags(tempfile.mkdtemp(prefix="frame-chromium-")):
        options.add_argument(flag)
    options.add_argument("--window-size=%d,%d" % (width, height))
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


def load(driver, path, seconds=60):
    """Opens the page and waits for its drawing; returns the seconds it took."""
    start = time.monotonic()
    driver.get("file://" + os.path.abspath(path))
    while driver.find_element(By.TAG_NAME, "body").get_attribute("data-ready") != "1":
        if time.monotonic() - start > seconds:
            raise AssertionError("%s: no data-ready after %d s" % (path, seconds))
        time.sleep(0.02)
    return time.monotonic() - start


def table_rows(driver, css, seconds=10):
    """The body rows of a table, once it has been brought into view (the page
    fills its tables when they come into view)."""
    table = driver.find_element(By.CSS_SELECTOR, css)
    driver.execute_script("arguments[0].scrollIntoView()", table)
    start = time.monotonic()
    while not table.find_elements(By.CSS_SELECTOR, "tbody tr"):
        if time.monotonic() - start > seconds:
            break
        time.sleep(0.02)
    return table.find_elements(By.CSS_SELECTOR, "tbody tr")


def console_errors(driver):
    return [e for e in driver.get_log("browser") if e["level"] in ("SEVERE", "ERROR")]


def page_data(driver):
    return driver.execute_script("return JSON.parse(document.getElementById('report-data').textContent)")


def png_pixels(png):
    """Width, height and the RGB triples of an 8-bit RGB or RGBA PNG."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    at, data, width = 8, b"", 0
    while at < len(png):
        size, kind = struct.unpack(">I4s", png[at:at + 8])
        body = png[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
            step = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            data += body
        at += 12 + size
    raw, stride = zlib.decompress(data), width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b, c = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, [tuple(r[i:i + 3]) for r in rows for i in range(0, stride, step)]


class Checks:
    """Collects failed checks; the test ends with all of them listed."""

    def __init__(self):
        self.failed = []

    def __call__(self, ok, what):
        if not ok:
            self.failed.append(what)
            print("FAIL:", what, flush=True)
        return ok

    def finish(self):
        if self.failed:
            sys.exit("%d checks failed" % len(self.failed))
        print("all checks passed")
