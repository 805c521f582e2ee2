#!/usr/bin/env python3
"""Fails, naming them, when any test registered in a build folder has no
TIMEOUT property. The list comes from ctest itself, so GoogleTest cases found
at build time are checked as well as tests added with add_test.

Usage: check_timeouts.py CTEST BUILD_DIR
"""

import json
import subprocess
import sys


def untimed_tests(listing):
    missing = []
    for test in listing.get("tests", []):
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        timeout = properties.get("TIMEOUT")
        if timeout is None or float(timeout) <= 0:
            missing.append(test["name"])
    return missing


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    ctest, build_dir = argv
    run = subprocess.run([ctest, "--show-only=json-v1", "--test-dir", build_dir],
                         capture_output=True, text=True)
    if run.returncode != 0:
        print("ctest --show-only failed:\n" + run.stderr, file=sys.stderr)
        return 1
    listing = json.loads(run.stdout)
    count = len(listing.get("tests", []))
    if count == 0:
        print("ctest lists no tests in " + build_dir, file=sys.stderr)
        return 1
    missing = untimed_tests(listing)
    for name in missing:
        print("no TIMEOUT: " + name)
    if missing:
        print("%d of %d tests have no TIMEOUT" % (len(missing), count))
        return 1
    print("all %d tests have a TIMEOUT" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
