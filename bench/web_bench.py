#!/usr/bin/env python3
"""Figures of the web build, each beside its target:

    bench/web_bench.py build/web/site

- the size of each game's .wasm and .js, and gzipped (what a server that
  compresses sends);
- the time from page load (navigation start) to the first frame on the
  canvas, in headless Chromium from a server on 127.0.0.1, the cache off;
- the page's script time (the game's WebAssembly and the page's JavaScript)
  while the game waits for a key with the cursor blinking, which shows that
  a wait does not spin, and beside it the main thread's whole busy time
  (which also counts painting the canvas at each blink and the benchmark's
  own DevTools calls).

Exits with 1 when a figure misses its target.
"""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Browser, SiteServer  # noqa: E402

GAMES = ("zephor", "valdor")
TARGETS = {
    "gzip": 1024 * 1024,  # bytes of .wasm + .js gzipped, per game
    "frame": 500.0,       # ms from navigation start to the first frame
    "idle": 0.05,         # s of script time over IDLE_SECONDS at a key wait
}
LOADS = 5
IDLE_SECONDS = 10.0


def sizes(site, game):
    raw = packed = 0
    for suffix in (".wasm", ".js"):
        with open(os.path.join(site, game + suffix), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, compresslevel=9, mtime=0))
    return raw, packed


def first_frames(chrome, server, game):
    times = []
    for _ in range(LOADS):
        chrome.open(server.url(game + ".html?mute"))
        times.append(chrome.wait_for("window.firstFrameMs && firstFrameMs()", 20,
                                     what="the first frame of " + game))
    return times


def idle_seconds(chrome, server):
    """(script time, main-thread busy time) of the page over IDLE_SECONDS at
    ZEPHOR's first guess (a key wait with the cursor blinking)."""
    chrome.open(server.url("zephor.html?mute"))
    chrome.wait_for("window.screenText && screenText().includes('ZYGOTE')", 20)
    chrome.press("x")
    chrome.wait_for("screenText().includes('Hit Y to choose')")
    chrome.press("n")
    chrome.wait_for("screenText().includes('Guess  1')")
    time.sleep(1.0)

    def metrics():
        values = chrome.call("Performance.getMetrics")["metrics"]
        return {m["name"]: m["value"] for m in values}

    before = metrics()
    time.sleep(IDLE_SECONDS)
    after = metrics()
    return tuple(after[name] - before[name] for name in ("ScriptDuration", "TaskDuration"))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    site = os.path.abspath(sys.argv[1])
    rows = []
    for game in GAMES:
        raw, packed = sizes(site, game)
        rows.append(("%s .wasm + .js" % game, "%.0f KB" % (raw / 1024), "", True))
        rows.append(("%s gzipped" % game, "%.0f KB" % (packed / 1024),
                     "<= %d KB" % (TARGETS["gzip"] // 1024), packed <= TARGETS["gzip"]))
    with SiteServer(site) as server, Browser() as chrome:
        chrome.call("Network.enable")
        chrome.call("Network.setCacheDisabled", cacheDisabled=True)
        chrome.call("Performance.enable")
        for game in GAMES:
            times = first_frames(chrome, server, game)
            worst = max(times)
            rows.append(("%s first frame" % game, "%.0f ms" % statistics.median(times),
                         "<= %g ms" % TARGETS["frame"], worst <= TARGETS["frame"]))
            rows.append(("  (slowest of %d loads)" % LOADS, "%.0f ms" % worst, "", True))
        script, busy = idle_seconds(chrome, server)
        rows.append(("script time, %g s at a key wait" % IDLE_SECONDS, "%.3f s" % script,
                     "<= %.2f s" % TARGETS["idle"], script <= TARGETS["idle"]))
        rows.append(("  (main thread busy)", "%.3f s" % busy, "", True))
    print("web bench: %s" % site)
    for name, value, target, ok in rows:
        verdict = ("ok" if ok else "OVER") if target else ""
        print("  %-32s %10s   %-12s %s" % (name, value, ("target " + target) if target else "",
                                           verdict))
    return 0 if all(ok for *_, ok in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
