"""Headless Chromium driven over the DevTools protocol, for the web tests and
the web benchmark: a static server for the built site on 127.0.0.1, the
browser with a fresh profile, and a page to open addresses in, type keys
into and read values from. Needs only the Python standard library: the
WebSocket client is the small part of RFC 6455 the protocol uses.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.request
import zlib

CHROMIUM_FLAGS = [
    "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-default-browser-check", "--mute-audio",
    # Containers often give /dev/shm only a few MB.
    "--disable-dev-shm-usage",
]


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class SiteServer:
    """The folder served over HTTP on 127.0.0.1 at a free port."""

    def __init__(self, folder):
        handler = functools.partial(_QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()


class WebSocket:
    """A client WebSocket: text frames out (masked), frames in."""

    def __init__(self, url):
        assert url.startswith("ws://")
        rest = url[len("ws://"):]
        hostport, path = rest.split("/", 1)
        host, port = hostport.split(":")
        self.sock = socket.create_connection((host, int(port)), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        request = ("GET /%s HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\n"
                   "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\n"
                   "Sec-WebSocket-Version: 13\r\n\r\n") % (path, hostport, key)
        self.sock.sendall(request.encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("the browser closed the connection during the handshake")
            head += chunk
        status, _, self.buffer = head.partition(b"\r\n\r\n")
        if b" 101 " not in status.split(b"\r\n")[0]:
            raise ConnectionError("handshake refused: %r" % status[:200])

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise ConnectionError("the browser closed the connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def send(self, text):
        payload = text.encode()
        header = bytearray([0x81])
        n = len(payload)
        if n < 126:
            header.append(0x80 | n)
        elif n < 65536:
            header.append(0x80 | 126)
            header += struct.pack(">H", n)
        else:
            header.append(0x80 | 127)
            header += struct.pack(">Q", n)
        mask = os.urandom(4)
        header += mask
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(bytes(header) + masked)

    def receive(self):
        """The next whole text message."""
        message = b""
        while True:
            b0, b1 = self._read(2)
            opcode, n = b0 & 0x0F, b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if b1 & 0x80 else None
            data = self._read(n)
            if mask:
                data = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
            if opcode == 0x8:
                raise ConnectionError("the browser closed the WebSocket")
            if opcode == 0x9:  # ping: answered by nothing, the browser does not need it
                continue
            if opcode in (0x0, 0x1, 0x2):
                message += data
                if b0 & 0x80:
                    return message.decode()

    def close(self):
        self.sock.close()


# Keys by name for Input.dispatchKeyEvent: (key, code, Windows key code, text).
NAMED_KEYS = {
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Backspace": ("Backspace", "Backspace", 8, ""),
    "Escape": ("Escape", "Escape", 27, ""),
    "Tab": ("Tab", "Tab", 9, ""),
    "ArrowUp": ("ArrowUp", "ArrowUp", 38, ""),
    "ArrowDown": ("ArrowDown", "ArrowDown", 40, ""),
    "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37, ""),
    "ArrowRight": ("ArrowRight", "ArrowRight", 39, ""),
}
for _n in range(1, 13):
    NAMED_KEYS["F%d" % _n] = ("F%d" % _n, "F%d" % _n, 111 + _n, "")

MODIFIERS = {"Alt": 1, "Ctrl": 2, "Meta": 4, "Shift": 8}


def key_event_fields(name):
    """(key, code, key code, text, modifiers) of "F1", "Alt+1", "Ctrl+A",
    "x", "Q", "7", " "."""
    modifiers = 0
    parts = name.split("+") if len(name) > 1 else [name]
    for part in parts[:-1]:
        modifiers |= MODIFIERS[part]
    base = parts[-1]
    if base in NAMED_KEYS:
        key, code, vk, text = NAMED_KEYS[base]
    elif len(base) == 1 and base.isalpha():
        code, vk = "Key" + base.upper(), ord(base.upper())
        key = text = base
        if base.isupper():
            modifiers |= MODIFIERS["Shift"]
    elif len(base) == 1 and base.isdigit():
        key, code, vk, text = base, "Digit" + base, ord(base), base
    elif base == " ":
        key, code, vk, text = " ", "Space", 32, " "
    else:
        raise ValueError("no key named %r" % name)
    if modifiers & (MODIFIERS["Alt"] | MODIFIERS["Ctrl"]):
        text = ""
    return key, code, vk, text, modifiers


class Browser:
    """Chromium with one page, over the DevTools protocol."""

    def __init__(self, width=1296, height=1040):
        """width x height: the page's viewport in CSS pixels."""
        self.width, self.height = width, height
        self.profile = tempfile.mkdtemp(prefix="web-test-profile-")
        self.events = []
        self.next_id = 0

    def __enter__(self):
        chromium = find_chromium()
        if not chromium:
            raise RuntimeError("chromium is not installed")
        flags = list(CHROMIUM_FLAGS)
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        flags += ["--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                  "--window-size=%d,%d" % (self.width, self.height), "about:blank"]
        self.process = subprocess.Popen([chromium] + flags, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            port = self._wait_for_port()
            self.ws = WebSocket(self._page_target(port)["webSocketDebuggerUrl"])
            for domain in ("Page", "Runtime", "Log"):
                self.call(domain + ".enable")
            # The page's size in CSS pixels, one device pixel each.
            self.call("Emulation.setDeviceMetricsOverride", width=self.width,
                      height=self.height, deviceScaleFactor=1, mobile=False)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if getattr(self, "ws", None):
            self.ws.close()
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _wait_for_port(self):
        path = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("chromium exited with status %d" % self.process.returncode)
            try:
                with open(path) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            except (FileNotFoundError, ValueError):
                pass
            time.sleep(0.05)
        raise RuntimeError("chromium did not open its DevTools port")

    def _page_target(self, port):
        """The browser's first page; it may be listed a little after the
        DevTools port opens."""
        deadline = time.monotonic() + 30
        while True:
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=10) as r:
                pages = [t for t in json.load(r) if t["type"] == "page"]
            if pages:
                return pages[0]
            if time.monotonic() > deadline:
                raise RuntimeError("chromium opened no page")
            time.sleep(0.05)

    def call(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def open(self, url):
        self.events = []
        self.call("Page.navigate", url=url)

    def open_game(self, url, what):
        """Opens a game's page and waits until its first screen is drawn."""
        self.open(url)
        self.wait_for("document.readyState === 'complete' && window.screenText && "
                      "screenText().length > 0", what="the first screen of " + what)

    def wait_text(self, text, timeout=10.0):
        """Waits until the game's screen shows `text`."""
        self.wait_for("screenText().includes(%s)" % json.dumps(text), timeout, what=repr(text))

    def wait_for(self, expression, timeout=10.0, what=None):
        """Polls a JavaScript expression until it is truthy; returns it."""
        deadline = time.monotonic() + timeout
        value = None
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                value = None  # the page is still loading
            if value:
                return value
            time.sleep(0.02)
        raise AssertionError("timed out waiting for %s" % (what or expression))

    def press(self, *names):
        """Types keys: "x", "Q", "Enter", "F1", "Alt+1", "Ctrl+A"."""
        for name in names:
            key, code, vk, text, modifiers = key_event_fields(name)
            down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                    "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk,
                    "modifiers": modifiers}
            if text:
                down["text"] = text
                down["unmodifiedText"] = text
            self.call("Input.dispatchKeyEvent", **down)
            self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                      windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk, modifiers=modifiers)

    def type_text(self, text):
        self.press(*list(text))

    def emulate(self, width, height, phone):
        """The viewport at width x height CSS pixels: as a phone's (a touch
        screen, a coarse pointer, three device pixels to a CSS pixel) or as
        the desktop's the browser started with."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=3 if phone else 1, mobile=phone)
        self.call("Emulation.setTouchEmulationEnabled", enabled=phone, maxTouchPoints=5)

    def tap(self, x, y):
        """A finger's tap at (x, y) in CSS pixels of the viewport."""
        self.call("Input.dispatchTouchEvent", type="touchStart",
                  touchPoints=[{"x": x, "y": y, "id": 1}])
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def click(self, x, y):
        """A click of the mouse's left button at (x, y)."""
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      buttons=1 if kind == "mousePressed" else 0, clickCount=1)

    def screenshot(self, clip):
        """A PNG of the page region clip = (x, y, width, height) in CSS
        pixels, decoded to (width, height, rows of RGB bytes)."""
        x, y, w, h = clip
        data = self.call("Page.captureScreenshot", format="png",
                         clip={"x": x, "y": y, "width": w, "height": h, "scale": 1})["data"]
        return decode_png(base64.b64decode(data))

    def console_errors(self):
        """Errors the page reported: console.error, uncaught exceptions, and
        log entries of level error (a failed request, for one)."""
        # Collect events that arrived since the last call.
        self.call("Runtime.evaluate", expression="0")
        errors = []
        for event in self.events:
            method, params = event["method"], event.get("params", {})
            if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                errors.append(" ".join(str(a.get("value", a.get("description")))
                                       for a in params.get("args", [])))
            elif method == "Runtime.exceptionThrown":
                errors.append(str(params.get("exceptionDetails")))
            elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
                errors.append(params["entry"].get("text", ""))
        return errors


def quit_valdor_deal(chrome, press=None):
    """From VALDOR's title to its end-of-game question: a key past the
    title, then Q Enter at the first move prompt. `press` presses keys
    (chrome.press unless a test presses its own way)."""
    press = press or chrome.press
    chrome.wait_for("screenText().includes('VALDOR/B') || "
                    "screenText().includes('Press any key')", what="the title")
    press("x")
    chrome.wait_text("What is your move")
    press("Q", "Enter")
    chrome.wait_text("Hit R to resume last game")


def decode_png(data):
    """A non-interlaced 8-bit RGB or RGBA PNG as (width, height, rows), each
    row a bytes object of RGB triples."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        previous = line
        if channels == 4:
            rgb = bytearray()
            for i in range(0, stride, 4):
                rgb += line[i:i + 3]
            rows.append(bytes(rgb))
        else:
            rows.append(bytes(line))
    return width, height, rows
