#!/usr/bin/env python3
"""Lighthouse's scores of both game pages, each beside its target:

    lighthouse.py SITE_FOLDER LIGHTHOUSE_BIN

The site is served on 127.0.0.1 and each page audited at Lighthouse's
default settings (a phone: a small screen, a slow processor and network
simulated) in Debian's Chromium (CHROME_PATH, by default /usr/bin/chromium).
Targets: 100 for accessibility, best practices and SEO, at least 98 for
performance. Performance moves with the machine's load (the long tasks it
sees are scaled up four times for the phone's processor), so each page is
audited RUNS times and the median counts, as Lighthouse's own advice for a
score that varies has it; the others must be 100 in every run. The audits
that cost points are named under a score that misses.

Exits with 1 when a score misses its target.
"""

import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import SiteServer  # noqa: E402

PAGES = ("zephor.html", "valdor.html")
TARGETS = {"performance": 98, "accessibility": 100, "best-practices": 100, "seo": 100}
RUNS = 5
CHROME_FLAGS = "--headless=new --disable-gpu --no-first-run --disable-dev-shm-usage"


def audit(lighthouse, url, folder):
    """Lighthouse's report of the page, as its JSON."""
    report = os.path.join(folder, "report.json")
    flags = CHROME_FLAGS + (" --no-sandbox" if os.geteuid() == 0 else "")
    env = dict(os.environ)
    env.setdefault("CHROME_PATH", "/usr/bin/chromium")
    result = subprocess.run(
        [lighthouse, url, "--quiet", "--output=json", "--output-path=" + report,
         "--chrome-flags=" + flags], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        text=True, timeout=300)
    if result.returncode != 0:
        raise RuntimeError("lighthouse failed on %s: %s" % (url, result.stderr[-2000:]))
    with open(report) as f:
        return json.load(f)


def losses(report, category):
    """The audits of a category that did not score full marks."""
    out = []
    for ref in report["categories"][category]["auditRefs"]:
        audit_ = report["audits"][ref["id"]]
        if ref.get("weight", 0) > 0 and audit_.get("score") is not None and audit_["score"] < 1:
            out.append("%s (%s)" % (ref["id"], audit_.get("displayValue") or audit_["score"]))
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    site, lighthouse = os.path.abspath(sys.argv[1]), sys.argv[2]
    failed = False
    with SiteServer(site) as server, tempfile.TemporaryDirectory() as folder:
        print("lighthouse: %s" % site)
        for page in PAGES:
            reports = []
            for _ in range(RUNS):
                report = audit(lighthouse, server.url(page), folder)
                if report.get("runtimeError"):
                    print("  %s: %s" % (page, report["runtimeError"]))
                    failed = True
                    break
                reports.append(report)
            if len(reports) < RUNS:
                continue
            for category, target in TARGETS.items():
                scores = []
                for report in reports:
                    score = report["categories"][category]["score"]
                    scores.append(-1 if score is None else round(score * 100))
                if category == "performance":
                    order = sorted(range(RUNS), key=lambda i: scores[i])
                    shown = reports[order[RUNS // 2]]
                    score = scores[order[RUNS // 2]]
                    note = "(median of %s)" % ", ".join(str(s) for s in scores)
                else:
                    worst = min(range(RUNS), key=lambda i: scores[i])
                    shown, score = reports[worst], scores[worst]
                    note = "(lowest of %d runs)" % RUNS
                ok = score >= target
                failed = failed or not ok
                print("  %-12s %-15s %5s   target %s%3d %-5s %s" % (
                    page, category, score, ">= " if target < 100 else "   ", target,
                    "ok" if ok else "UNDER", note))
                if not ok:
                    for loss in losses(shown, category):
                        print("      " + loss)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
