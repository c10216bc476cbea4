#!/usr/bin/env python3
"""REPORT.HTML in a real browser, one chromium session for all its pages:
a 48-bar model of two load cases and three combinations (MODEL.JSON), the
portal frame and a plain 600-bar folder typed by hand, a model whose cases
have no results, and one whose names are hostile. Then the 48-bar page
printed to PDF as the documentation says.

    test_pages.py SOURCE_DIR BUILD_DIR WORK
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import models  # noqa: E402
import browser  # noqa: E402
from browser import By  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

SOURCE, BUILD, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
check = browser.Checks()


def clean(text):
    return "".join("?" if ord(c) < 0x20 and c not in "\t\n\r" else c for c in text)


def folder_of(name):
    folder = os.path.join(WORK, name)
    shutil.rmtree(folder, ignore_errors=True)
    if name == "portal-frame":
        os.makedirs(folder)
        src = os.path.join(SOURCE, "examples", name)
        for f in ("COS.DAT", "KARKp0.DAT"):
            shutil.copy(os.path.join(src, f), folder)
        for f in ("KARK00.RES", "st_S.DAT", "st_DB.DAT"):
            shutil.copy(os.path.join(src, "expected", f), folder)
        r = subprocess.run([models.programs(BUILD)["framereport"]], cwd=folder, capture_output=True)
    else:
        r = models.make(BUILD, folder, name)
    if r.returncode != 0:
        sys.exit("%s: framereport failed: %s" % (name, r.stderr.decode(errors="replace")))
    return folder


# --- the documented schema ---------------------------------------------------------

WILDCARDS = ("NODE", "BAR", "QUANTITY")


def documented(name):
    """{path: type} of the table after <!-- schema: name --> in the docs."""
    text = open(os.path.join(SOURCE, "docs", "results-json.md"), encoding="utf-8").read()
    table = text.split("<!-- schema: %s -->" % name, 1)[1].split("\n\n", 1)[0]
    rows = re.findall(r"^\| `([^`]+)` \| ([^|]+?) \|", table, re.M)
    return {tuple(re.sub(r"\[\]", ".[]", p).split(".")): t for p, t in rows}


def type_ok(value, t):
    def one(v, kind):
        return {"text": isinstance(v, str), "integer": isinstance(v, int) and not isinstance(v, bool),
                "number": isinstance(v, (int, float)) and not isinstance(v, bool), "true": isinstance(v, bool),
                "false": isinstance(v, bool), "null": v is None, "object": isinstance(v, dict)}.get(kind, False)
    if t.startswith("list of "):
        rest = t[len("list of "):].split(" ")
        count = int(rest.pop(0)) if rest[0].isdigit() else None
        kinds = [k.rstrip("s") for k in " ".join(rest).split(" or ")]
        return isinstance(value, list) and (count is None or len(value) == count) and \
            all(any(one(v, k) for k in kinds) for v in value)
    return any(one(value, k) for k in t.split(" or "))


def check_schema(what, document, schema, seen):
    def walk(value, path, typed=True):
        if path and typed:
            t = schema.get(path)
            if not check(t is not None, "%s: %s is not in the docs" % (what, ".".join(path))):
                return
            seen.add(path)
            check(type_ok(value, t), "%s: %s is not %s" % (what, ".".join(path), t))
        if isinstance(value, dict):
            for k, v in value.items():
                step = (k,)
                if not any(p[:len(path) + 1] == path + step for p in schema):
                    step = next(((w,) for w in WILDCARDS if any(p[:len(path) + 1] == path + (w,) for p in schema)), step)
                walk(v, path + step)
        elif isinstance(value, list) and any(isinstance(v, dict) for v in value):
            for v in value:
                if isinstance(v, dict):
                    walk(v, path + ("[]",), typed=False)  # the list's type says what its items are
    walk(document, ())


# --- what every page must show --------------------------------------------------------


def drawn(d, attribute, shown_only=False):
    css = "#drawing [%s]" % attribute + (":not(.hidden)" if shown_only else "")
    return [e.get_attribute(attribute) for e in d.find_elements(By.CSS_SELECTOR, css)]


def every_page(d, name, folder):
    """No console error; every bar and node of RESULTS.JSON drawn, once; the
    three tables of the first valid case; a drawing that is not blank."""
    seconds = browser.load(d, os.path.join(folder, "REPORT.HTML"))
    errors = browser.console_errors(d)
    check(not errors, "%s: console errors %s" % (name, errors))
    data = browser.page_data(d)
    results = data["results"]
    case = next((c for c in results["load_cases"] if c["valid"]), None)
    if case is None:
        return data
    check(sorted(drawn(d, "data-bar")) == sorted(case["bars"]), "%s: the bars drawn are not RESULTS.JSON's" % name)
    check(sorted(drawn(d, "data-node")) == sorted(case["nodes"]), "%s: the nodes drawn are not RESULTS.JSON's" % name)
    if results["load_cases"][0]["valid"]:
        rows = lambda css: len(browser.table_rows(d, css))
        check(rows("table.displacements") == len(case["nodes"]), "%s: not a row per node" % name)
        check(rows("table.reactions") == len(case["reactions"]), "%s: not a row per reaction" % name)
        check(rows("table.end-forces") == len(case["bars"]), "%s: not a row per bar" % name)
    inked, colours = browser.inked_share(d, d.find_element(By.ID, "drawing"), os.path.join(folder, "drawing.png"))
    check(inked > 0.002 and colours > 3, "%s: the drawing's screenshot is blank" % name)
    print("%s: %d bars, ready in %.2f s" % (name, len(case["bars"]), seconds), flush=True)
    return data


def click(d, element):
    d.execute_script("arguments[0].scrollIntoView({block: 'center'})", d.find_element(By.ID, "drawing"))
    ActionChains(d).move_to_element(element).click().perform()


def values(d, css):
    return [float(e.get_attribute("data-value")) for e in d.find_elements(By.CSS_SELECTOR, css + " td[data-value]")]


def shows_bar(d, item, tries):
    """Clicking bars shows in #details the bar's values as RESULTS.JSON has them."""
    shown = 0
    for bar in tries:
        click(d, d.find_element(By.CSS_SELECTOR, '#drawing [data-bar="%s"]' % bar))
        kind, got = d.find_element(By.CSS_SELECTOR, "#details h3").text.split(" ", 1)
        if kind != "Bar":
            continue  # a node stands over the bar's middle
        r = item["bars"][got]
        # The bar clicked is drawn again, highlighted, over the others.
        highlighted = d.find_element(By.CSS_SELECTOR, "#drawing .selection path.member").get_attribute("d")
        check(highlighted == d.find_element(By.CSS_SELECTOR, '#drawing [data-bar="%s"]' % got).get_attribute("d"),
              "bar %s: not highlighted" % got)
        check(values(d, "#details table.bar-end-forces") == r["end_forces"], "bar %s: end forces shown are not RESULTS.JSON's" % got)
        span = [v for q in ("N", "Vy", "Vz", "T", "My", "Mz", "ux", "uy", "uz")
                for v in (r["span"][q]["max"], r["span"][q]["at_max"], r["span"][q]["min"], r["span"][q]["at_min"])]
        check(values(d, "#details table.bar-span") == span, "bar %s: extremes shown are not RESULTS.JSON's" % got)
        check(len(d.find_elements(By.CSS_SELECTOR, "#details svg.mini")) == 8, "bar %s: not eight diagrams" % got)
        shown += got == bar
    check(shown > 0, "no click showed the bar clicked")


def shows_node(d, item, node):
    click(d, d.find_element(By.CSS_SELECTOR, '#drawing [data-node="%s"]' % node))
    check(values(d, "#details table.node-displacements") == item["nodes"][node]["displacement"],
          "node %s: displacements shown are not RESULTS.JSON's" % node)
    if node in item["reactions"]:
        check(values(d, "#details table.node-reaction") == item["reactions"][node], "node %s: reaction" % node)


def storey_keeps_its_level(d, item):
    select = Select(d.find_element(By.ID, "storey"))
    check(len(select.options) > 1, "no storey to choose")
    select.select_by_index(1)
    shown = set(drawn(d, "data-bar", True))
    z = {n: v["xyz"][2] for n, v in item["nodes"].items()}
    levels = {z[item["bars"][b]["nodes"][0]] for b in shown}
    check(len(levels) == 1, "the storey shows bars of %d levels" % len(levels))
    level = levels.pop() if levels else None
    whole = {b for b, v in item["bars"].items() if all(abs(z[n] - level) < 1e-9 for n in v["nodes"])}
    check(shown == whole, "the storey at z = %s shows %d bars of its %d" % (level, len(shown), len(whole)))
    rows = {e.get_attribute("data-row-bar") for e in d.find_elements(By.CSS_SELECTOR, "table.end-forces tr[data-row-bar]")
            if "hidden" not in e.get_attribute("class")}
    check(rows == whole, "the table of end forces is not restricted as the drawing is")
    select.select_by_index(0)
    check(len(drawn(d, "data-bar", True)) == len(item["bars"]), "all storeys again does not show every bar")


def envelope_against_combinations(d, results):
    """The envelope the page shows: the largest and smallest end force of
    each bar over the combinations, as done here by hand, and who gives it."""
    d.find_element(By.CSS_SELECTOR, "#envelope summary").click()
    # The tables are made on the details' toggle event, which comes after the click.
    start = time.monotonic()
    while not (rows := d.find_elements(By.CSS_SELECTOR, "table.envelope-end-forces tbody tr")):
        if time.monotonic() - start > 10:
            break
        time.sleep(0.02)
    combos = results["combinations"]
    check(len(rows) == len(combos[0]["bars"]), "the envelope has not a row per bar")
    for row in rows[:6]:
        bar = row.find_element(By.CSS_SELECTOR, "td.name").text
        cells = row.find_elements(By.CSS_SELECTOR, "td.bound")
        for k, cell in enumerate(cells):
            hi = max(combos, key=lambda c: c["bars"][bar]["end_forces"][k])
            lo = min(combos, key=lambda c: c["bars"][bar]["end_forces"][k])
            spans = cell.find_elements(By.TAG_NAME, "span")
            check(float(spans[0].get_attribute("data-value")) == hi["bars"][bar]["end_forces"][k] and
                  hi["name"] in spans[1].text, "envelope of bar %s force %d: largest" % (bar, k + 1))
            check(float(spans[2].get_attribute("data-value")) == lo["bars"][bar]["end_forces"][k] and
                  lo["name"] in spans[3].text, "envelope of bar %s force %d: smallest" % (bar, k + 1))


def the_48_bar_model(d):
    folder = folder_of("frame48")
    data = every_page(d, "frame48", folder)
    results = data["results"]
    dead = results["load_cases"][0]
    shows_bar(d, dead, ["25", "30", "10"])
    shows_node(d, dead, "0.0.0")
    shows_node(d, dead, "2.2.2")
    # A combination chosen: the tables and the panel follow it.
    Select(d.find_element(By.ID, "case")).select_by_visible_text("ULS")
    uls = results["combinations"][0]
    first = d.find_element(By.CSS_SELECTOR, 'table.end-forces tr[data-row-bar="1"]')
    check([float(e.get_attribute("data-value")) for e in first.find_elements(By.CSS_SELECTOR, "td[data-value]")]
          == uls["bars"]["1"]["end_forces"], "the end forces of ULS are not shown for it")
    check("1.35" in d.find_element(By.ID, "case-status").text, "the combination's factors are not shown")
    shows_bar(d, uls, ["30"])
    storey_keeps_its_level(d, uls)
    # Each diagram drawn, curved along loaded beams.
    for q in ("N", "Vy", "Vz", "T", "My", "Mz"):
        Select(d.find_element(By.ID, "diagram")).select_by_visible_text(q)
        points = d.find_element(By.CSS_SELECTOR, '#drawing [data-diagram="19"]').get_attribute("points").split()
        check(len(points) > 4 if q in ("Vz", "My") else len(points) >= 4, "diagram %s of beam 19: %d points" % (q, len(points)))
    check(not browser.console_errors(d), "console errors after choosing")
    envelope_against_combinations(d, results)
    return folder, data


def not_valid(d):
    folder = folder_of("mechanism")
    data = every_page(d, "mechanism", folder)
    options = [o.text for o in Select(d.find_element(By.ID, "case")).options]
    check(options == ["twist (not valid)", "failed (not valid)", "sum (not valid)"], "options %s" % options)
    status = d.find_element(By.ID, "case-status")
    check("invalid" in status.get_attribute("class") and "mechanism" in status.text, "status %r" % status.text)
    check("No results" in browser.table_rows(d, "table.displacements")[0].text, "the tables show numbers")
    Select(d.find_element(By.ID, "case")).select_by_index(1)
    check("run failed" in d.find_element(By.ID, "case-status").text, "the failed run is not said")
    click(d, d.find_element(By.CSS_SELECTOR, '#drawing [data-bar="1"]'))
    check("No results" in d.find_element(By.ID, "details").text, "a bar of a case without results shows numbers")
    check(sorted(drawn(d, "data-bar")) == ["1"], "the frame of a case without results is not drawn")
    return data


def hostile_names(d):
    folder = folder_of("hostile")
    data = every_page(d, "hostile", folder)
    results = data["results"]
    model = models.hostile()
    check(d.title == clean(model["title"]) + " \u2014 results", "title %r" % d.title[:80])
    check(d.execute_script("return document.querySelector('h1').textContent") == clean(model["title"]), "h1")
    check(d.execute_script("return document.scripts.length") == 2, "a script more than the page's two")
    check(d.execute_script("return document.querySelectorAll('[onload], [onerror]').length") == 0, "an onload attribute")
    check(d.execute_script("return document.querySelectorAll('svg').length") == 1, "an svg element more")
    names = [clean(n) for n, _ in model["nodes"]]
    check(sorted(drawn(d, "data-node")) == sorted(names), "node names drawn are not the names, cleaned")
    with open(os.path.join(folder, "RESULTS.JSON"), encoding="utf-8") as f:
        on_file = json.load(f)  # in order: the driver hands objects back with their keys sorted
    check(list(on_file["load_cases"][0]["nodes"]) == names, "RESULTS.JSON's node names")
    check(on_file == results, "the page's results are not RESULTS.JSON")
    cases = [clean(c["name"]) for c in model["cases"]] + [clean(c["name"]) for c in model["combinations"]]
    options = [o.get_attribute("value") for o in Select(d.find_element(By.ID, "case")).options]
    check(options == cases, "case options %r" % options)
    shows_node(d, results["load_cases"][0], names[4])
    check(not browser.console_errors(d), "console errors on the hostile page")
    return data


def printed(folder):
    """The documented command prints an A4 report of several pages."""
    pdf = os.path.join(folder, "REPORT.PDF")
    flags = browser.chromium_flags(tempfile.mkdtemp(prefix="frame-chromium-"))
    r = subprocess.run([browser.CHROMIUM] + flags + ["--no-pdf-header-footer", "--print-to-pdf=" + pdf, "REPORT.HTML"],
                       cwd=folder, capture_output=True, timeout=180)
    if not check(r.returncode == 0 and os.path.exists(pdf), "print to PDF: %s" % r.stderr.decode(errors="replace")[-300:]):
        return
    body = open(pdf, "rb").read()
    pages = len(re.findall(rb"/Type\s*/Page\b", body))
    boxes = re.findall(rb"/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\]", body)
    check(body.startswith(b"%PDF") and pages >= 2, "the PDF has %d pages" % pages)
    check(boxes and all(abs(float(w) - 595.3) < 2 and abs(float(h) - 841.9) < 2 for w, h in boxes), "not A4: %s" % boxes[:2])


os.makedirs(WORK, exist_ok=True)
d = browser.session()
try:
    folder, frame = the_48_bar_model(d)
    portal = every_page(d, "portal-frame", folder_of("portal-frame"))
    shows_bar(d, portal["results"]["load_cases"][0], ["2"])
    large = every_page(d, "plain-6x3x8", folder_of("plain-6x3x8"))
    check(len(large["results"]["load_cases"][0]["bars"]) == 600, "the plain folder has not 600 bars")
    mechanism = not_valid(d)
    hostile = hostile_names(d)
    with open(os.path.join(folder, "RESULTS.JSON"), encoding="utf-8") as f:
        check(json.load(f) == frame["results"], "the page's results are not RESULTS.JSON")
    for schema, key in (("results", "results"), ("drawing", "drawing")):
        table, seen = documented(schema), set()
        for what, data in (("frame48", frame), ("portal-frame", portal), ("mechanism", mechanism), ("hostile", hostile)):
            check_schema("%s %s" % (what, key), data[key], table, seen)
        check(seen == set(table), "documented but in no page: %s" % sorted(".".join(p) for p in set(table) - seen))
finally:
    d.quit()
printed(folder)
check.finish()
