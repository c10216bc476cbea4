"""One headless Debian chromium session driven by Selenium, for the tests of
REPORT.HTML, and what the tests read back from a page.

Chromium runs with a fresh, empty profile and nothing that reaches the
network on its own; as root (a container) it needs --no-sandbox.
"""
import json
import os
import shutil
import sys
import tempfile
import time

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
except ImportError:
    sys.exit("the browser tests need Selenium for %s (Debian: python3-selenium; tools/install-deps test)"
             % sys.executable)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "frameplot"))
import svg_checks  # noqa: E402  (its PNG reader)

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
CHROMEDRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"]


def chromium_flags(profile):
    flags = FLAGS + ["--user-data-dir=" + profile]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


def session(width=1400, height=1000, flags=()):
    for program, package in ((CHROMIUM, "chromium"), (CHROMEDRIVER, "chromium-driver")):
        if not os.access(program, os.X_OK):
            sys.exit("the browser tests need %s (Debian: %s; tools/install-deps test)" % (program, package))
    options = Options()
    options.binary_location = CHROMIUM
    for flag in chromium_flags(tempfile.mkdtemp(prefix="frame-chromium-")):
        options.add_argument(flag)
    options.add_argument("--window-size=%d,%d" % (width, height))
    for flag in flags:
        options.add_argument(flag)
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


def inked_share(driver, element, path):
    """The share of the element's screenshot that is not white, and how many
    colours it shows (the PNG read by the frameplot tests' reader)."""
    with open(path, "wb") as f:
        f.write(element.screenshot_as_png)
    width, height, bpp, rows = svg_checks.png_pixels(path)
    pixels = [bytes(r[i:i + 3]) for r in rows for i in range(0, width * bpp, bpp)]
    return sum(1 for p in pixels if p != b"\xff\xff\xff") / max(len(pixels), 1), len(set(pixels))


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
