"""WebKitGTK's MiniBrowser on a private Xvfb, driven by WebKitWebDriver over W3C WebDriver.

Debian's webkit2gtk-driver gives WebKitWebDriver, a W3C WebDriver server that starts the MiniBrowser of
libwebkit2gtk-4.1-0 for each session. MiniBrowser takes part in a session only when started with
--automation (without it the new session's request hangs); in a container its web process cannot have the
namespaces of its sandbox, so the sandbox is turned off. The client below speaks the few commands the
tests need over the standard library's http.client: new session, navigate, execute script and actions.
Navigation waits for the page's load: with the eager strategy the driver returns sooner, but the next
command then hangs.
WebDriver has no console to read: once the page has loaded, a watch set in it gathers the errors it
reports from then on (uncaught exceptions, refused promises, console.error); what went wrong before is
not seen here.
"""
import http.client
import json
import os
import socket
import time

import sandbox

DRIVER = os.environ.get("ORBELLAN_WEBKIT_DRIVER", "/usr/bin/WebKitWebDriver")
MINIBROWSER = os.environ.get("ORBELLAN_MINIBROWSER", "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser")
REPLY_SECONDS = float(os.environ.get("WEB_REPLY_SECONDS", "60"))
# Gathers what the page reports as errors; one the page's own handler dealt with (the game's end by Esc
# unwinds as an exception of its own, which the page cancels) is none.
WATCH_ERRORS = """(() => {
  const errors = (window.orbellanErrors = []);
  addEventListener("error", (e) => e.defaultPrevented || errors.push(String(e.message)));
  addEventListener("unhandledrejection", (e) => errors.push("refused promise: " + String(e.reason)));
  const report = console.error;
  console.error = (...args) => { errors.push(args.join(" ")); report.apply(console, args); };
})()"""


class WebKitError(Exception):
    pass


class WebKit(sandbox.Browser):
    """One MiniBrowser window, driven through one WebDriver session."""

    name = "WebKitGTK"
    sandbox_name = "webkit"
    errors_seen = "once it had loaded (WebDriver shows no console)"
    session = None

    def _start(self, width, height):
        env = dict(self.box.env, WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS="1")
        # The driver names no port of its own choosing: a free one is taken, and another if it was lost.
        for _ in range(5):
            self.port = _free_port()
            process = self.box.start([DRIVER, "--host=127.0.0.1", f"--port={self.port}"], "webkitdriver.log",
                                     env)
            if self._wait_for_driver(process):
                break
        else:
            raise WebKitError(f"WebKitWebDriver did not start: {self.box.log('webkitdriver.log')[-2000:]}")
        capabilities = {"browserName": "MiniBrowser", "pageLoadStrategy": "normal",
                        "webkitgtk:browserOptions": {"binary": MINIBROWSER, "args": ["--automation"]}}
        reply = self._request("POST", "/session", {"capabilities": {"alwaysMatch": capabilities}})
        self.session = reply["sessionId"]
        self.version = reply["capabilities"].get("browserVersion")
        # The window's rect includes MiniBrowser's toolbar: it is measured, not assumed.
        self._request("POST", f"/session/{self.session}/window/rect", {"width": width, "height": height})
        inner_w, inner_h = self.js("[innerWidth, innerHeight]")
        self._request("POST", f"/session/{self.session}/window/rect",
                      {"width": 2 * width - inner_w, "height": 2 * height - inner_h})

    def _wait_for_driver(self, process):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if process.poll() is not None:
                return False
            try:
                self._request("GET", "/status", seconds=5)
                return True
            except (OSError, WebKitError):
                time.sleep(0.1)
        return False

    def _request(self, method, path, body=None, seconds=REPLY_SECONDS):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=seconds)
        try:
            data = json.dumps(body).encode() if body is not None else None
            connection.request(method, path, data, {"Content-Type": "application/json"} if data else {})
            response = connection.getresponse()
            reply = json.loads(response.read() or b"{}")
        except socket.timeout:
            raise WebKitError(f"{method} {path}: no reply in {seconds:.0f} s")
        finally:
            connection.close()
        value = reply.get("value")
        if response.status != 200:
            raise WebKitError(f"{method} {path}: {response.status} {value}")
        return value

    # --- the page

    def open(self, url):
        """Goes to URL; returns once the page has loaded (the game's own files may still be coming)."""
        self._request("POST", f"/session/{self.session}/url", {"url": url})
        self.js(WATCH_ERRORS)

    @property
    def errors(self):
        """The errors the page reported since it loaded."""
        return self.js("window.orbellanErrors || []") if self.session else []

    def js(self, expression):
        """The value of a JavaScript expression in the page, through JSON."""
        value = self._request("POST", f"/session/{self.session}/execute/sync",
                              {"script": f"return JSON.stringify({expression});", "args": []})
        return json.loads(value) if isinstance(value, str) else None

    def keys(self, values):
        """Real presses and releases of keys, named by their WebDriver values, one after another."""
        actions = []
        for value in values:
            actions += [{"type": "keyDown", "value": value}, {"type": "pause", "duration": 30},
                        {"type": "keyUp", "value": value}, {"type": "pause", "duration": 30}]
        self._request("POST", f"/session/{self.session}/actions",
                      {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})

    # --- the end

    def close(self):
        # The session first, so that the driver closes MiniBrowser as it means to.
        if self.session:
            try:
                self._request("DELETE", f"/session/{self.session}", seconds=10)
            except (OSError, WebKitError):
                pass
            self.session = None
        return super().close()


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]
