#!/usr/bin/env python3
"""Remakes the README's screenshots of both games on a phone's screen: the
built site in headless Chromium at 390 x 844 CSS pixels (a touch screen, two
device pixels to a CSS pixel), each game at a screen of play, saved as
docs/screenshots/GAME-phone.png.

    tools/web_screenshots.py [SITE_FOLDER]   (default build/web/site)
"""

import base64
import os
import sys
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from browser import Browser, SiteServer  # noqa: E402

WIDTH, HEIGHT = 390, 844
# (game, address, keys typed, the text that shows the screen is there)
SHOTS = [
    ("zephor", "zephor.html?seed=3&mute", ["x", "n", "C", "R", "E", "A", "M", "S", "Enter",
                                            "S", "P", "E", "N", "D", "S", "Enter"], "Guess  3"),
    ("valdor", "valdor.html?seed=7&mute", ["x"], "What is your move"),
]


def main():
    site = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(ROOT, "build", "web", "site"))
    folder = os.path.join(ROOT, "docs", "screenshots")
    os.makedirs(folder, exist_ok=True)
    with SiteServer(site) as server, Browser(WIDTH, HEIGHT) as chrome:
        chrome.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                    deviceScaleFactor=2, mobile=True)
        chrome.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        for game, page, keys, settled in SHOTS:
            chrome.open(server.url(page))
            chrome.wait_for("window.screenText && screenText().length > 0", 20)
            for key in keys:
                time.sleep(0.4)
                chrome.press(key)
            chrome.wait_for("screenText().includes(%r)" % settled, 20)
            time.sleep(0.5)
            data = chrome.call("Page.captureScreenshot", format="png")["data"]
            path = os.path.join(folder, game + "-phone.png")
            with open(path, "wb") as f:
                f.write(base64.b64decode(data))
            print(os.path.relpath(path, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
