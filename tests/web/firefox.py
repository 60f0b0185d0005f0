"""Debian's Firefox ESR, in a window on a private Xvfb, driven over WebDriver BiDi.

Headless, Firefox has no WebGL here, so it runs in a normal window on the sandbox's display, with a
throwaway profile. Debian has no geckodriver: Firefox's own remote agent (--remote-debugging-port) speaks
WebDriver BiDi on a WebSocket, and the client below, with a WebSocket of its own on the standard library's
sockets, sends it the few commands the tests need: session.new, browsingContext.navigate, script.evaluate
and input.performActions. The console's errors come in as log.entryAdded events. With no window manager
on the display, a click through the X server (xdotool) gives the window the keyboard, as a player's would.
"""
import base64
import json
import os
import re
import socket
import struct
import subprocess
import threading
import time

import sandbox

FIREFOX = os.environ.get("ORBELLAN_FIREFOX", "/usr/bin/firefox-esr")
REPLY_SECONDS = float(os.environ.get("WEB_REPLY_SECONDS", "60"))
# A profile that starts quietly and asks nothing of the network: no first-run pages, updates, reports,
# safe-browsing lists or captive-portal checks; the page may play sound before a click.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "browser.aboutwelcome.enabled": False,
    "browser.sessionstore.resume_from_crash": False,
    "browser.tabs.warnOnClose": False,
    "startup.homepage_welcome_url": "about:blank",
    "app.update.auto": False,
    "app.update.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.startup.max_resumed_crashes": -1,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "app.normandy.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "services.settings.server": "data:,#remote-settings-off",
    "browser.region.network.url": "",
    "browser.region.update.enabled": False,
    "geo.provider.network.url": "",
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "toolkit.telemetry.server": "",
    "media.autoplay.default": 0,
    "remote.active-protocols": 1,
}


class FirefoxError(Exception):
    pass


class WebSocket:
    """A WebSocket client on a plain socket: text messages, answered pings, no extensions."""

    def __init__(self, host, port, path):
        self.sock = socket.create_connection((host, port), timeout=REPLY_SECONDS)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise FirefoxError(f"the WebSocket closed in its handshake: {head!r}")
            head += chunk
        head, self._buffer = head.split(b"\r\n\r\n", 1)
        if not head.startswith(b"HTTP/1.1 101"):
            raise FirefoxError(f"the WebSocket was refused: {head.decode(errors='replace')}")
        self.sock.settimeout(None)
        self._send_lock = threading.Lock()

    def send(self, text, opcode=1):
        payload = text.encode() if isinstance(text, str) else text
        # A client masks what it sends.
        mask = os.urandom(4)
        n = len(payload)
        header = bytes([0x80 | opcode])
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 1 << 16:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        with self._send_lock:
            self.sock.sendall(header + mask + masked)

    def _read(self, n):
        while len(self._buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise EOFError("the WebSocket closed")
            self._buffer += chunk
        data, self._buffer = self._buffer[:n], self._buffer[n:]
        return data

    def receive(self):
        """The next text message, its fragments joined; EOFError once the other end closes."""
        message = b""
        while True:
            first, second = self._read(2)
            opcode, n = first & 0x0F, second & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if second & 0x80 else None
            payload = self._read(n)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            if opcode == 8:
                raise EOFError("the WebSocket was closed")
            if opcode == 9:
                self.send(payload, opcode=10)
                continue
            if opcode in (0, 1, 2):
                message += payload
                if first & 0x80:
                    return message.decode()

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class Firefox(sandbox.Browser):
    """One Firefox window with one tab, driven over BiDi; the console's errors gathered as they come."""

    name = "Firefox ESR"
    sandbox_name = "firefox"
    errors_seen = "in the console"
    socket = None

    def _start(self, width, height):
        profile = self.box.path("profile")
        with open(os.path.join(profile, "user.js"), "w") as f:
            for name, value in PREFERENCES.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        env = dict(self.box.env, MOZ_CRASHREPORTER_DISABLE="1")
        # Port 0: Firefox takes a free one and says which on its standard error.
        self.process = self.box.start(
            [FIREFOX, "--profile", profile, "--no-remote", "--new-instance", "--remote-debugging-port=0",
             "--width", str(width), "--height", str(height), "about:blank"], "firefox.log", env)
        listening = re.compile(r"WebDriver BiDi listening on ws://127\.0\.0\.1:(\d+)")
        port = self.box.wait_for_log("firefox.log", self.process,
                                     lambda text: (lambda m: m and int(m.group(1)))(listening.search(text)),
                                     "Firefox's BiDi port")
        self.socket = WebSocket("127.0.0.1", port, "/session")
        self._next_id = 0
        self._replies = {}
        self.errors = []
        self._lock = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        self.version = self.send("session.new", {"capabilities": {}})["capabilities"].get("browserVersion")
        self.send("session.subscribe", {"events": ["log.entryAdded"]})
        self.context = self.send("browsingContext.getTree", {})["contexts"][0]["context"]
        self.send("browsingContext.setViewport", {"context": self.context,
                                                   "viewport": {"width": width, "height": height}})
        self._take_focus()

    def _take_focus(self):
        """Gives the window the keyboard, as a player's click on it does. With no window manager on the
        display, Firefox's window never has it on its own (document.hasFocus() stays false), unlike a
        player's; a real click through the X server gives it, on the blank page, before the game's page
        is there to count it as a click of the player's."""
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "firefox"],
                                env=self.box.env, capture_output=True, text=True, timeout=REPLY_SECONDS,
                                check=True).stdout.split()[-1]
        # Into the page, below the window's tabs and toolbar: a click on those leaves the page without it.
        subprocess.run(["xdotool", "mousemove", "--window", window, "200", "300", "click", "1"],
                       env=self.box.env, timeout=REPLY_SECONDS, check=True)
        deadline = time.monotonic() + REPLY_SECONDS
        while not self.js("document.hasFocus()"):
            if time.monotonic() > deadline:
                raise FirefoxError("the window did not take the keyboard after a click on it")
            time.sleep(0.1)

    def _read(self):
        while True:
            try:
                message = json.loads(self.socket.receive())
            except (EOFError, OSError) as e:
                with self._lock:
                    self._replies[None] = str(e)
                    self._lock.notify_all()
                return
            with self._lock:
                if "id" in message and message.get("type") in ("success", "error"):
                    self._replies[message["id"]] = message
                elif message.get("method") == "log.entryAdded" and message["params"].get("level") == "error":
                    entry = message["params"]
                    self.errors.append(entry.get("text") or str(entry))
                self._lock.notify_all()

    def send(self, method, params, seconds=REPLY_SECONDS):
        """Sends one command and returns its result."""
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        deadline = time.monotonic() + seconds
        with self._lock:
            while ident not in self._replies:
                if None in self._replies:
                    raise FirefoxError(f"{method}: {self._replies[None]}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise FirefoxError(f"{method}: no reply in {seconds:.0f} s")
                self._lock.wait(left)
            reply = self._replies.pop(ident)
        if reply["type"] == "error":
            raise FirefoxError(f"{method}: {reply.get('error')}: {reply.get('message')}")
        return reply["result"]

    # --- the page

    def open(self, url):
        """Goes to URL; returns once its document is parsed, before its scripts' files have all come."""
        self.send("browsingContext.navigate", {"context": self.context, "url": url, "wait": "interactive"})

    def js(self, expression):
        """The value of a JavaScript expression in the page, through JSON."""
        result = self.send("script.evaluate", {
            "expression": f"JSON.stringify({expression})", "target": {"context": self.context},
            "awaitPromise": False, "resultOwnership": "none"})
        if result["type"] == "exception":
            raise FirefoxError(f"{expression}: {result['exceptionDetails'].get('text')}")
        value = result["result"]
        return json.loads(value["value"]) if value["type"] == "string" else None

    def keys(self, values):
        """Real presses and releases of keys, named by their WebDriver values, one after another."""
        actions = []
        for value in values:
            actions += [{"type": "keyDown", "value": value}, {"type": "pause", "duration": 30},
                        {"type": "keyUp", "value": value}, {"type": "pause", "duration": 30}]
        self.send("input.performActions", {"context": self.context, "actions": [
            {"type": "key", "id": "keyboard", "actions": actions}]})

    # --- the end

    def close(self):
        if self.socket:
            self.socket.close()
        return super().close()
