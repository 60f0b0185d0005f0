"""A throwaway place for a desktop browser to run in: a private home, a private X display and a session bus.

Firefox and WebKitGTK are desktop programs: they want a display (headless Firefox has no WebGL here),
write into HOME and the XDG directories, and talk to a D-Bus session bus, which GLib starts on its own,
with its socket in /tmp, when there is none. A Sandbox gives them all of that inside one temporary
directory: HOME, the XDG directories and TMPDIR under it, an Xvfb of its own (software GL through Mesa)
and a dbus-daemon listening on a socket in it. Every program it starts runs in a process group of its
own; close() (also run at exit and on SIGTERM/SIGINT) ends each group, then any process still carrying
the sandbox's HOME (a program that left its group), and removes the directory, so nothing is left running,
in HOME or in /tmp whatever way the test ends.
"""
import atexit
import os
import shutil
import signal
import subprocess
import tempfile
import time

import browser  # the process-group test the Chromium tests use


class SandboxError(Exception):
    pass


class Sandbox:
    def __init__(self, name):
        self.workdir = tempfile.mkdtemp(prefix=f"orbellan-{name}.")
        self.processes = []
        self._logs = []
        self._closed = False
        atexit.register(self.close)
        for sig in (signal.SIGTERM, signal.SIGINT):
            signal.signal(sig, browser._exit_on_signal)
        self.home = self.path("home")
        runtime = self.path("runtime")
        os.chmod(runtime, 0o700)
        self.env = dict(
            os.environ, HOME=self.home, TMPDIR=self.path("tmp"), XDG_CONFIG_HOME=self.path("home", ".config"),
            XDG_CACHE_HOME=self.path("home", ".cache"), XDG_DATA_HOME=self.path("home", ".local", "share"),
            XDG_STATE_HOME=self.path("home", ".local", "state"), XDG_RUNTIME_DIR=runtime,
            # Mesa's software GL, as the Linux tests draw; no accessibility bus to start.
            LIBGL_ALWAYS_SOFTWARE="1", NO_AT_BRIDGE="1", GTK_A11Y="none")
        for name_ in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"):
            self.env.pop(name_, None)
        self._start_display()
        self._start_bus()

    def path(self, *parts):
        """A directory inside the sandbox, made when missing."""
        path = os.path.join(self.workdir, *parts)
        os.makedirs(path, exist_ok=True)
        return path

    def start(self, command, log_name, env=None):
        """Starts COMMAND in a process group of its own, its output into a log file in the sandbox."""
        log = open(os.path.join(self.workdir, log_name), "wb")
        self._logs.append(log)
        process = subprocess.Popen(command, env=env or self.env, cwd=self.home, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self.processes.append(process)
        return process

    def log(self, log_name):
        with open(os.path.join(self.workdir, log_name), errors="replace") as f:
            return f.read()

    def tails(self, lines=15):
        """The last lines of every program's log, for a report of what went wrong."""
        text = []
        for name in sorted(n for n in os.listdir(self.workdir) if n.endswith(".log")):
            tail = self.log(name).splitlines()[-lines:]
            text += [f"--- the end of {name}:"] + [f"    {line}" for line in tail]
        return "\n".join(text)

    def wait_for_log(self, log_name, process, found, what, seconds=60):
        """Polls a program's log until FOUND (a function of its text) answers; fails when the program ends."""
        deadline = time.monotonic() + seconds
        while True:
            answer = found(self.log(log_name))
            if answer:
                return answer
            if process.poll() is not None:
                raise SandboxError(f"{what}: the program ended ({process.returncode}): "
                                   f"{self.log(log_name)[-2000:]}")
            if time.monotonic() > deadline:
                raise SandboxError(f"{what}: nothing after {seconds} s: {self.log(log_name)[-2000:]}")
            time.sleep(0.1)

    def _start_display(self):
        # Xvfb writes the number of the display it took to a descriptor once it is ready for clients.
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.workdir, "xvfb.log"), "wb")
        self._logs.append(log)
        process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset"],
            env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            start_new_session=True, pass_fds=(write_end,))
        self.processes.append(process)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            raise SandboxError(f"Xvfb did not start: {self.log('xvfb.log')}")
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def _start_bus(self):
        socket = os.path.join(self.workdir, "bus")
        process = self.start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                              f"--address=unix:path={socket}"], "dbus.log")
        deadline = time.monotonic() + 30
        while not os.path.exists(socket):
            if process.poll() is not None or time.monotonic() > deadline:
                raise SandboxError(f"dbus-daemon did not start: {self.log('dbus.log')}")
            time.sleep(0.05)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={socket}"

    def close(self):
        """Ends every program started here, last first, then removes the sandbox; says what it had to end
        outside the groups it started."""
        if self._closed:
            return []
        self._closed = True
        for process in reversed(self.processes):
            _end_group(process)
        strays = self._strays()
        for pid in strays:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for log in self._logs:
            log.close()
        shutil.rmtree(self.workdir, ignore_errors=True)
        return strays

    def _strays(self):
        """Processes still running with this sandbox's HOME: started from here, they left their group."""
        mark = f"HOME={self.home}".encode()
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if mark in f.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                continue
        return found


class Browser:
    """A browser in a sandbox of its own, started by the subclass's _start(width, height); one that fails
    to start is ended with its sandbox at once."""

    sandbox_name = "browser"

    def __init__(self, width, height):
        self.box = Sandbox(self.sandbox_name)
        try:
            self._start(width, height)
        except BaseException:
            self.close()
            raise

    def close(self):
        """Ends the browser with its whole sandbox; returns the processes that had left their groups."""
        return self.box.close()


def _end_group(process):
    """Asks a program's whole process group to end, then forces it; waits until none of it runs."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            pass
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            process.poll()
            if process.returncode is not None and not browser._group_alive(process.pid):
                return
            time.sleep(0.05)
