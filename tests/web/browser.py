"""Debian's Chromium, headless on software WebGL, driven over the DevTools protocol on a pipe.

The protocol travels on two inherited descriptors (--remote-debugging-pipe): no debugging port is opened,
no WebSocket client is needed, and nothing but the standard library of Python is used. Chromium lives in a
process group of its own with a private home, cache and temporary directory inside one throwaway
directory; close() (also run at exit and on SIGTERM/SIGINT) ends the whole group and removes that
directory, so nothing is left in HOME or /tmp whatever way the test ends.
"""
import atexit
import base64
import fcntl
import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

CHROMIUM = os.environ.get("ORBELLAN_CHROMIUM", "/usr/bin/chromium")
# Software WebGL through ANGLE on SwiftShader; without the networking flags Chromium phones home and its
# refused connections come many at a time.
FLAGS = [
    "--headless", "--no-sandbox", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-gpu-sandbox", "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
    "--disable-breakpad", "--disable-crash-reporter", "--password-store=basic", "--use-mock-keychain",
    "--mute-audio", "--remote-debugging-pipe",
]
# A single reply may take long on a loaded machine (a screenshot of a software-rendered page), never this.
REPLY_SECONDS = float(os.environ.get("WEB_REPLY_SECONDS", "60"))
# Keys as the DevTools protocol names them: (key, code, Windows virtual key code, text typed).
KEYS = {
    "Left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "Up": ("ArrowUp", "ArrowUp", 38, ""),
    "Right": ("ArrowRight", "ArrowRight", 39, ""),
    "Down": ("ArrowDown", "ArrowDown", 40, ""),
    "PageUp": ("PageUp", "PageUp", 33, ""),
    "PageDown": ("PageDown", "PageDown", 34, ""),
    "space": (" ", "Space", 32, " "),
    "Escape": ("Escape", "Escape", 27, ""),
    "F2": ("F2", "F2", 113, ""),
    "F3": ("F3", "F3", 114, ""),
}


class BrowserError(Exception):
    pass


class Browser:
    """One Chromium with one page, the page's console lines and exceptions gathered as they come."""

    def __init__(self, width, height, extra_flags=()):
        self.workdir = tempfile.mkdtemp(prefix="orbellan-web.")
        self.process = None
        self._closed = False
        atexit.register(self.close)
        for sig in (signal.SIGTERM, signal.SIGINT):
            signal.signal(sig, _exit_on_signal)
        home = os.path.join(self.workdir, "home")
        tmp = os.path.join(self.workdir, "tmp")
        for path in (home, tmp):
            os.mkdir(path)
        env = dict(os.environ, HOME=home, TMPDIR=tmp, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local"))
        env.pop("DISPLAY", None)
        # Ours to write commands into (Chromium's descriptor 3) and to read replies from (its 4).
        to_chromium_read, self._to_chromium = _pipe()
        self._from_chromium, from_chromium_write = _pipe()
        self.log = open(os.path.join(self.workdir, "chromium.log"), "wb")
        try:
            self.process = subprocess.Popen(
                [CHROMIUM, *FLAGS, *extra_flags, f"--user-data-dir={os.path.join(self.workdir, 'profile')}",
                 f"--window-size={width},{height}", "about:blank"],
                env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
                start_new_session=True, close_fds=False,
                preexec_fn=_descriptors(to_chromium_read, from_chromium_write))
        finally:
            os.close(to_chromium_read)
            os.close(from_chromium_write)
        self._next_id = 0
        self._replies = {}
        self.events = []
        self.console = []
        self.exceptions = []
        self._lock = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.session = None
        self.session = self._attach_to_page()
        for domain in ("Page", "Runtime", "Log"):
            self.send(f"{domain}.enable")
        self.resize(width, height)

    # --- the protocol

    def _read(self):
        buffer = b""
        while True:
            try:
                chunk = os.read(self._from_chromium, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                with self._lock:
                    self._replies[None] = "Chromium closed its end of the protocol"
                    self._lock.notify_all()
                return
            buffer += chunk
            *messages, buffer = buffer.split(b"\0")
            with self._lock:
                for raw in messages:
                    message = json.loads(raw)
                    if "id" in message:
                        self._replies[message["id"]] = message
                    else:
                        self._event(message)
                self._lock.notify_all()

    def _event(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.exceptions.append(details.get("exception", {}).get("description", details.get("text")))
        elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
            entry = params["entry"]
            # A browser asks every site for an icon on its own; the game's page has none to give.
            if not entry.get("url", "").endswith("/favicon.ico"):
                self.exceptions.append(f"{entry.get('text', '')} {entry.get('url', '')}")
        self.events.append(message)

    def send(self, method, params=None, browser=False, seconds=REPLY_SECONDS):
        """Sends one command (to the page, or to the browser itself) and returns its result."""
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if self.session and not browser:
            message["sessionId"] = self.session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self._to_chromium, data):]
        deadline = time.monotonic() + seconds
        with self._lock:
            while ident not in self._replies:
                if None in self._replies:
                    raise BrowserError(f"{method}: {self._replies[None]}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise BrowserError(f"{method}: no reply in {seconds:.0f} s")
                self._lock.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise BrowserError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def _attach_to_page(self):
        deadline = time.monotonic() + REPLY_SECONDS
        while True:
            pages = [t for t in self.send("Target.getTargets")["targetInfos"] if t["type"] == "page"]
            if pages:
                break
            if time.monotonic() > deadline:
                raise BrowserError("Chromium opened no page")
            time.sleep(0.1)
        self.target = pages[0]["targetId"]
        return self.send("Target.attachToTarget", {"targetId": self.target, "flatten": True})["sessionId"]

    # --- the page

    def before_load(self, source):
        """Runs SOURCE in every document before the document's own scripts."""
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def open(self, url):
        self.send("Page.navigate", {"url": url})

    def js(self, expression, seconds=REPLY_SECONDS):
        """The value of a JavaScript expression in the page (awaited when it is a promise); a page busy in a
        long script answers once it is done, within SECONDS."""
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, seconds=seconds)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise BrowserError(f"{expression}: {details.get('exception', {}).get('description', details)}")
        return result["result"].get("value")

    def key(self, name, up=True, repeats=0):
        """A real key press (and release) as the browser's input system delivers it, a user gesture. With
        REPEATS the key is held: that many more key presses marked as the system's auto-repeat follow, 40 ms
        apart as a keyboard repeats, before the release."""
        self.key_down(name)
        for _ in range(repeats):
            time.sleep(0.04)
            self.key_down(name, repeat=True)
        if up:
            self.key_up(name)

    def key_down(self, name, repeat=False):
        """The key pressed, or with REPEAT one of the presses the system repeats while it is held."""
        event, text = _key_event(name)
        self.send("Input.dispatchKeyEvent", dict(event, type="keyDown" if text else "rawKeyDown", text=text,
                                                 autoRepeat=repeat))

    def key_up(self, name):
        self.send("Input.dispatchKeyEvent", dict(_key_event(name)[0], type="keyUp"))

    def mouse_button(self, pressed, x, y):
        """The left mouse button pressed or let go at (X, Y) of the page, as the user's mouse does it."""
        self.send("Input.dispatchMouseEvent", {"type": "mousePressed" if pressed else "mouseReleased", "x": x,
                                               "y": y, "button": "left", "buttons": 1 if pressed else 0,
                                               "clickCount": 1})

    def resize(self, width, height):
        """Resizes the browser's window, as a user dragging its edge would, so that the page gets WIDTH x
        HEIGHT pixels; the window's frame around the page is measured, not assumed."""
        window = self.send("Browser.getWindowForTarget", {"targetId": self.target}, browser=True)["windowId"]
        frame_w, frame_h = self.js("[outerWidth - innerWidth, outerHeight - innerHeight]")
        self.send("Browser.setWindowBounds", {"windowId": window, "bounds": {
            "width": width + frame_w, "height": height + frame_h}}, browser=True)
        self.wait_for(f"innerWidth == {width} && innerHeight == {height}", f"the page to be {width}x{height}")

    def wait_for(self, expression, what, seconds=REPLY_SECONDS):
        """Polls a JavaScript expression until it is true; its last value otherwise."""
        deadline = time.monotonic() + seconds
        while True:
            value = self.js(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError(f"gave up after {seconds:.0f} s waiting for {what}")
            time.sleep(0.1)

    def screenshot(self, path):
        """What the page shows, as a PNG file."""
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    # --- the end

    def close(self):
        if self._closed:
            return
        self._closed = True
        if self.process:
            # Asked first, then forced; the browser's children (GPU, renderer, zygote) share its group.
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(self.process.pid, sig)
                except ProcessLookupError:
                    pass
                deadline = time.monotonic() + 5
                while time.monotonic() < deadline:
                    self.process.poll()
                    if self.process.returncode is not None and not _group_alive(self.process.pid):
                        break
                    time.sleep(0.05)
                else:
                    continue
                break
        for fd in (self._to_chromium, self._from_chromium):
            try:
                os.close(fd)
            except OSError:
                pass
        self.log.close()
        shutil.rmtree(self.workdir, ignore_errors=True)


def _key_event(name):
    """The fields of a key event for the key NAME, and the text it types."""
    if name in KEYS:
        key, code, vk, text = KEYS[name]
    else:
        key, code, vk, text = name, "Key" + name.upper() if name.isalpha() else "Digit" + name, \
            ord(name.upper()), name
    return {"key": key, "code": code, "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}, text


def _pipe():
    """A pipe whose ends stay clear of descriptors 3 and 4, so that moving them there clobbers neither."""
    ends = []
    for fd in os.pipe():
        ends.append(fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10))
        os.close(fd)
    return ends


def _descriptors(read_end, write_end):
    # Only the two protocol ends are passed on: every other descriptor of ours is close-on-exec.
    def setup():
        os.dup2(read_end, 3)
        os.dup2(write_end, 4)
    return setup


def _group_alive(group):
    """Whether a process of the group still runs; the dead ones waiting to be reaped by init do not count."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == group and fields[0] != "Z":
            return True
    return False


def _exit_on_signal(signum, _frame):
    raise SystemExit(128 + signum)
