#!/usr/bin/env python3
"""The page of a 999-bar building typed by hand (7 x 4 bays, 9 storeys, two
braced bays in each facade: the largest model the package takes): every bar and node drawn, no console
error, the tables whole, labels only when asked, and a bar's values on a
click. How long it takes is measured in bench/, not here.

    test_large.py SOURCE_DIR BUILD_DIR WORK
"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import models  # noqa: E402
import browser  # noqa: E402
from browser import By  # noqa: E402

SOURCE, BUILD, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
check = browser.Checks()

folder = os.path.join(WORK, "plain-7x4x9-1,5")
shutil.rmtree(folder, ignore_errors=True)
r = models.make(BUILD, folder, "plain-7x4x9-1,5")
if r.returncode != 0:
    sys.exit("framereport failed: %s" % r.stderr.decode(errors="replace"))

d = browser.session()
try:
    seconds = browser.load(d, os.path.join(folder, "REPORT.HTML"))
    check(not browser.console_errors(d), "console errors: %s" % browser.console_errors(d))
    results = browser.page_data(d)["results"]
    case = results["load_cases"][0]
    check(len(case["bars"]) == 999, "%d bars, not 999" % len(case["bars"]))
    bars = [e.get_attribute("data-bar") for e in d.find_elements(By.CSS_SELECTOR, "#drawing [data-bar]")]
    nodes = [e.get_attribute("data-node") for e in d.find_elements(By.CSS_SELECTOR, "#drawing [data-node]")]
    check(sorted(bars) == sorted(case["bars"]), "the bars drawn are not RESULTS.JSON's")
    check(sorted(nodes) == sorted(case["nodes"]), "the nodes drawn are not RESULTS.JSON's")
    rows = lambda css: len(browser.table_rows(d, css))
    check(rows("table.end-forces") == 999 and rows("table.displacements") == len(case["nodes"]), "tables not whole")
    # Readable at this size: no numbers drawn until asked for.
    check(not d.find_elements(By.CSS_SELECTOR, "#labels text"), "labels drawn unasked")
    d.find_element(By.ID, "bar-labels").click()
    check(len(d.find_elements(By.CSS_SELECTOR, "#labels text")) == 999, "bar numbers asked for, not drawn")
    d.find_element(By.ID, "bar-labels").click()
    from selenium.webdriver.common.action_chains import ActionChains
    d.execute_script("arguments[0].scrollIntoView({block: 'center'})", d.find_element(By.ID, "drawing"))
    # A bar's middle may lie under a node or another bar: the panel says
    # which was clicked.
    shown_bar = False
    for tried in ("500", "999", "1", "123", "777"):
        ActionChains(d).move_to_element(d.find_element(By.CSS_SELECTOR, '#drawing [data-bar="%s"]' % tried)).click().perform()
        kind, name = d.find_element(By.CSS_SELECTOR, "#details h3").text.split(" ", 1)
        if kind != "Bar":
            continue
        shown_bar = True
        shown = [float(e.get_attribute("data-value"))
                 for e in d.find_elements(By.CSS_SELECTOR, "#details table.bar-end-forces td[data-value]")]
        check(shown == case["bars"][name]["end_forces"], "bar %s's end forces are not RESULTS.JSON's" % name)
    check(shown_bar, "no click showed a bar")
    check(not browser.console_errors(d), "console errors after clicking")
    print("999 bars ready in %.2f s" % seconds)
finally:
    d.quit()
check.finish()
