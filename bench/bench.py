#!/usr/bin/env python3
"""Measures a full-screen program in an 80x25 terminal (see bench.sh)."""

import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

import docs_figures

TARGETS = {
    "cpu": 0.05,      # CPU seconds over the idle period
    "rss": 10.0,      # peak resident set, MB
    "frame": 50.0,    # start to the end of the first frame, ms
    "key": 35,        # bytes written for one echoed key
}


class Tmux:
    def __init__(self):
        self.name = "bench-%d" % os.getpid()

    def __call__(self, *args):
        result = subprocess.run(["tmux", "-L", self.name, "-f", "/dev/null", *args],
                                capture_output=True, text=True, timeout=20)
        if result.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def close(self):
        subprocess.run(["tmux", "-L", self.name, "-f", "/dev/null", "kill-server"],
                       capture_output=True)


def proc_stat(pid):
    with open("/proc/%d/stat" % pid) as f:
        stat = f.read()
    return stat[stat.rindex(")") + 2:].split()


def descendants(pid):
    """All processes below pid, parents before children."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                children.setdefault(int(proc_stat(int(entry))[1]), []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop(0)
        for c in sorted(children.get(p, [])):
            out.append(c)
            todo.append(c)
    return out


def cpu_seconds(pid):
    fields = proc_stat(pid)
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def wait_until(check, timeout, what):
    deadline = time.monotonic() + timeout
    while not check():
        if time.monotonic() >= deadline:
            raise TimeoutError("timed out waiting for " + what)
        time.sleep(0.01)


def log_stream(path):
    """The program's output from a `script` log (after its header line)."""
    with open(path, "rb") as f:
        data = f.read()
    newline = data.find(b"\n")
    return data[newline + 1:] if newline >= 0 else b""


def wait_quiet(path, quiet=0.3, timeout=5.0):
    """Waits until the log stops growing for `quiet` seconds; returns its size."""
    deadline = time.monotonic() + timeout
    size, since = os.path.getsize(path), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.02)
        now = os.path.getsize(path)
        if now != size:
            size, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            break
    return size


def first_frame_ms(timing_path, stream, clear):
    """Time from start to the end of the first burst of output that clears
    the screen (the first full frame), from `script`'s timing log."""
    chunks = []  # (time since start, end offset in the stream)
    elapsed, offset = 0.0, 0
    with open(timing_path) as f:
        for line in f:
            parts = line.split()
            if len(parts) != 2:
                continue
            elapsed += float(parts[0])
            offset += int(parts[1])
            chunks.append((elapsed, offset))
    if not chunks:
        return float("nan")
    at = stream.find(clear) if clear else -1
    first = next((i for i, (_, end) in enumerate(chunks) if end > at), 0) if at >= 0 else 0
    last = first
    # The frame goes on while chunks follow each other within 5 ms.
    while last + 1 < len(chunks) and chunks[last + 1][0] - chunks[last][0] < 0.005:
        last += 1
    return chunks[last][0] * 1000.0


def main():
    parser = argparse.ArgumentParser(
        prog="bench.sh",
        description="Idle CPU, peak RSS, time to the first frame and bytes per echoed key "
                    "of a full-screen program, run in an 80x25 tmux pane.")
    parser.add_argument("--key", default="a", help="tmux name of the key to echo (default a)")
    parser.add_argument("--prep", action="append", default=[],
                        help="tmux key to send first, e.g. to get past a title (repeatable)")
    parser.add_argument("--idle", type=float, default=10.0, help="idle seconds (default 10)")
    parser.add_argument("--term", default="tmux-256color", help="TERM for the program")
    parser.add_argument("--show-key", action="store_true",
                        help="also print the bytes written for the echoed key")
    parser.add_argument("--update-docs", metavar="PROGRAM",
                        help="write the figures into the row of PROGRAM (e.g. valdor) in the "
                             "terminal table of docs/BENCHMARKS.md")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if not args.command:
        parser.error("no command given")
    for tool in ("tmux", "script", "tput"):
        if shutil.which(tool) is None:
            sys.exit("bench.sh needs %s" % tool)

    clear = subprocess.run(["tput", "-T", args.term, "clear"], capture_output=True).stdout
    tmux = Tmux()
    with tempfile.TemporaryDirectory() as tmp:
        log, timing = os.path.join(tmp, "log"), os.path.join(tmp, "timing")
        program = "env LANG=C.UTF-8 TERM=%s %s" % (shlex.quote(args.term),
                                                   shlex.join(args.command))
        wrapper = "script -q -f -T %s -O %s -c %s; exec sleep 600" % (
            shlex.quote(timing), shlex.quote(log), shlex.quote(program))
        try:
            tmux("new-session", "-d", "-s", "bench", "-x", "80", "-y", "25", "sh", "-c", wrapper)
            tmux("set-option", "-g", "status", "off")
            pane_pid = int(tmux("display-message", "-p", "-t", "bench", "#{pane_pid}").strip())
            wait_until(lambda: os.path.exists(log) and len(log_stream(log)) > 0, 5, "output")
            wait_quiet(log)
            leaves = [p for p in descendants(pane_pid) if not descendants(p)]
            pid = next(p for p in leaves if "sleep" not in open("/proc/%d/comm" % p).read())
            frame = first_frame_ms(timing, log_stream(log), clear)

            for key in args.prep:
                tmux("send-keys", "-t", "bench", key)
                wait_quiet(log)
            before = cpu_seconds(pid)
            time.sleep(args.idle)
            idle_cpu = cpu_seconds(pid) - before

            size = os.path.getsize(log)
            tmux("send-keys", "-t", "bench", args.key)
            key_bytes = wait_quiet(log) - size
            with open(log, "rb") as f:
                f.seek(size)
                key_output = f.read(key_bytes)
            rss = peak_rss_mb(pid)
        finally:
            try:
                for p in descendants(pane_pid):
                    os.kill(p, 15)
            except (NameError, OSError):
                pass
            tmux.close()

    rows = [
        ("idle CPU over %g s" % args.idle, "%.3f s" % idle_cpu, "<= %.2f s" % TARGETS["cpu"],
         idle_cpu * 10.0 / args.idle <= TARGETS["cpu"]),
        ("peak RSS", "%.1f MB" % rss, "<= %g MB" % TARGETS["rss"], rss <= TARGETS["rss"]),
        ("start to first frame", "%.1f ms" % frame, "<= %g ms" % TARGETS["frame"],
         frame <= TARGETS["frame"]),
        ("bytes for one echoed key", "%d" % key_bytes, "<= %d" % TARGETS["key"],
         key_bytes <= TARGETS["key"]),
    ]
    print("bench: %s" % shlex.join(args.command))
    for name, value, target, ok in rows:
        print("  %-26s %12s   target %-10s %s" % (name, value, target, "ok" if ok else "OVER"))
    if args.show_key:
        print("  echoed key wrote: %r" % key_output)
    if args.update_docs:
        cells = [value + ("" if ok or name != "bytes for one echoed key" else " (over)")
                 for name, value, _, ok in rows]
        docs_figures.replace_row("terminal", "`%s`" % args.update_docs, cells)
        print("  written into %s" % docs_figures.DOCS)
    return 0 if all(ok for *_, ok in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
