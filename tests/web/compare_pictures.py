#!/usr/bin/env python3
"""The web build draws what the Linux build draws: the scripted game (orbellan_scripted_game) played by
both at one size, its pictures at play, at the pause screen and at GAME OVER! compared, and the same
comparison shown to fail for each deliberate fault of the web side's GL.

  compare_pictures.py LINUX_PROGRAM ASSETS SITE [FAULT...]

LINUX_PROGRAM is orbellan_scripted_game built for Linux; it runs in ASSETS on a private Xvfb with Mesa's
software renderer. SITE holds scripted.html, the same program built for the web, which Chromium runs with
software WebGL; each FAULT (scripted.html?fault=FAULT) must fail the comparison; with none, all of FAULTS.

The two rasterisers differ where a pixel's centre falls on an edge, and in the last bit of a shade; a
fault differs in whole surfaces. So the pictures are compared in blocks of BLOCK x BLOCK pixels, by mean
colour: a block is off when a channel's mean differs by more than BLOCK_TOLERANCE (of 255), and the
pictures agree when at most OFF_BLOCKS of the 7,500 blocks are off. The right build's largest block
difference was 13 (GAME OVER!'s text edges); the subtlest fault, emission ignored, dims the engine glows
and puts 5 blocks over 16 (up to 23), the others put 27 to 199 blocks off by up to 240. The game states behind the
two pictures must be the same (their digests are compared first). The figures of every comparison are
printed, so the margin can be seen on each run.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The source tree gets no compiled copies of the modules below.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import browser  # noqa: E402
import picture  # noqa: E402
import serve  # noqa: E402

WIDTH, HEIGHT = 800, 600
PICTURES = ("play", "pause", "over")
# The ways of being wrong the web's GL and page are known to risk.
FAULTS = ("one-sided-lighting", "one-vertex-attributes", "no-emission", "no-color-material", "texture-env-ignored",
          "unpreserved-buffer")
BLOCK = 8
BLOCK_TOLERANCE = 16
OFF_BLOCKS = 2
# The way to GAME OVER! is some 1,400 frames, which a loaded machine renders slowly in software.
WAIT_SECONDS = float(os.environ.get("PICTURE_WAIT_SECONDS", "900"))
TITLE = "VELDRAN - Project - Orbellan"
ANNOUNCE = re.compile(r"picture (\w+) at frame (\d+): (digest .*)")


def block_means(p):
    """Mean colour of every BLOCK x BLOCK block, row by row."""
    means = []
    for by in range(0, p.height - BLOCK + 1, BLOCK):
        sums = [[0, 0, 0] for _ in range(p.width // BLOCK)]
        for y in range(by, by + BLOCK):
            row = p.pixels[y * p.width * 3:(y + 1) * p.width * 3]
            for c in range(3):
                channel = row[c::3]
                for bx in range(p.width // BLOCK):
                    sums[bx][c] += sum(channel[bx * BLOCK:(bx + 1) * BLOCK])
        means.extend(tuple(v / (BLOCK * BLOCK) for v in s) for s in sums)
    return means


def off_blocks(a, b):
    """How many blocks differ in mean colour by more than the tolerance, and the largest difference."""
    worst = 0.0
    off = 0
    for ma, mb in zip(block_means(a), block_means(b)):
        d = max(abs(x - y) for x, y in zip(ma, mb))
        worst = max(worst, d)
        off += d > BLOCK_TOLERANCE
    return off, worst


class Linux:
    """The Linux program on a private Xvfb of the pictures' size."""

    def __init__(self, program, assets, work):
        self.work = work
        fd = os.path.join(work, "display")
        with open(fd, "w") as f:
            self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(f.fileno()), "-screen", "0",
                                          f"{WIDTH}x{HEIGHT}x24", "-nolisten", "tcp", "-noreset"],
                                         pass_fds=(f.fileno(),), stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL, start_new_session=True)
        self.game = None
        wait(lambda: os.path.getsize(fd) > 0, "Xvfb to report its display")
        with open(fd) as f:
            self.env = dict(os.environ, DISPLAY=":" + f.read().split()[0], LIBGL_ALWAYS_SOFTWARE="1")
        self.game = subprocess.Popen([os.path.abspath(program)], cwd=assets, env=self.env,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                     start_new_session=True)

    def pictures(self):
        found = {}
        for name in PICTURES:
            line = self.game.stdout.readline()
            match = ANNOUNCE.match(line)
            if not match or match.group(1) != name:
                raise SystemExit(f"compare_pictures: the Linux program said {line!r}, not its {name} picture")
            path = os.path.join(self.work, f"linux-{name}.xwd")
            with open(path, "wb") as f:
                subprocess.run(["xwd", "-root", "-silent"], env=self.env, stdout=f, check=True)
            found[name] = (match.group(2), match.group(3), picture.Picture(path))
            self.key()
        return found

    def key(self):
        window = subprocess.run(["xdotool", "search", "--name", f"^{TITLE}$"], env=self.env, capture_output=True,
                                text=True).stdout.split()
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], env=self.env, check=True, timeout=10)
        subprocess.run(["xdotool", "key", "n"], env=self.env, check=True)

    def close(self):
        for process in (self.game, self.xvfb):
            if process and process.poll() is None:
                process.kill()
                process.wait()


def web_run(site, work, fault, linux):
    """Plays the scripted game in the page and compares each picture as it stands; a run with a fault ends
    at the first picture that differs. Prints the figures; returns whether every picture agreed."""
    label = f"fault {fault}:" if fault else "web"
    server, url = serve.serve(site)
    page = browser.Browser(WIDTH, HEIGHT)
    try:
        page.open(url + "scripted.html" + (f"?fault={fault}" if fault else ""))
        for name in PICTURES:
            def announced():
                lines = [ANNOUNCE.match(line) for line in page.console]
                return next((m for m in lines if m and m.group(1) == name), None)
            match = wait(announced, f"the web page's {name} picture", page)
            # The picture stands once the browser has shown the frame it was drawn in.
            page.js("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
            path = page.screenshot(os.path.join(work, f"web-{fault or 'right'}-{name}.png"))
            if not compare(label, name, linux[name], (match.group(2), match.group(3), picture.Picture(path))):
                return False
            page.key("n")
        return True
    finally:
        page.close()
        server.shutdown()
        server.server_close()


def wait(condition, what, page=None):
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        value = condition()
        if value:
            return value
        if page and page.exceptions:
            raise SystemExit(f"compare_pictures: the page failed: {page.exceptions}")
        if time.monotonic() > deadline:
            raise SystemExit(f"compare_pictures: gave up after {WAIT_SECONDS:.0f} s waiting for {what}")
        time.sleep(0.1)


def compare(label, name, linux, web):
    """Compares one picture of the two builds, and the game states they were drawn from; prints the figures."""
    (lframe, ldigest, lp), (wframe, wdigest, wp) = linux, web
    if (lframe, ldigest) != (wframe, wdigest):
        print(f"  {label} {name}: the game states differ: Linux frame {lframe} {ldigest}, web frame {wframe} {wdigest}")
        return False
    off, worst = off_blocks(lp, wp)
    fits = off <= OFF_BLOCKS
    print(f"  {label} {name} (frame {lframe}): {off} blocks off of {(WIDTH // BLOCK) * (HEIGHT // BLOCK)}, "
          f"largest mean difference {worst:.0f}: {'agree' if fits else 'DIFFER'}", flush=True)
    return fits


def main(argv):
    if len(argv) < 4:
        raise SystemExit(__doc__)
    program, assets, site, faults = argv[1], argv[2], os.path.abspath(argv[3]), argv[4:]
    faults = faults or FAULTS
    # Stopped from outside, the Linux program and its X server still end with the run, as the browser does.
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, browser._exit_on_signal)
    work = os.path.join(os.path.dirname(site), "web-pictures")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    linux = Linux(program, assets, work)
    try:
        ours = linux.pictures()
    finally:
        linux.close()
    status = 0
    if not web_run(site, work, None, ours):
        print("compare_pictures: FAILED: the web build's pictures differ from the Linux build's")
        status = 1
    for fault in faults:
        if web_run(site, work, fault, ours):
            print(f"compare_pictures: FAILED: the comparison does not see the fault {fault}")
            status = 1
    if status == 0:
        print(f"compare_pictures: the pictures agree, and each of {len(faults)} faults fails the comparison")
        shutil.rmtree(work)
    else:
        print(f"compare_pictures: the pictures are kept in {work}")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
