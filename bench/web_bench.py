#!/usr/bin/env python3
"""The web game in headless Chromium (software WebGL on SwiftShader) against the Linux game on a private
Xvfb (Mesa's llvmpipe), both WIDTH x HEIGHT, in ROUNDS interleaved rounds after one warm-up round of each:
  - frames per second: each game plays untouched for SETTLE seconds, then its frames are counted for
    MEASURE seconds: the Linux game's from outside by the X server's drawing reports
    (bench/windows_frame_count.c), the web game's by the browser frames in which it drew on WebGL
    (tests/web/watch.js); the ratio web/Linux, round by round;
  - page load to the start screen ready on loopback: from the start of the page's navigation to the start
    screen shown with everything in place, a fresh browser each time, so no cache helps;
  - the player's gesture (a key on the start screen) to the game's first frame: from the page's handling
    of the key to the end of the game's first frame (the game is made ready behind the start screen, and
    the GL layer's shader programs for what it draws are compiled meanwhile; the key comes as soon as the
    start screen shows, sooner than a player's, so whatever compiling is left is counted);
  - the whole page (the files it loads) gzipped at the highest level;
  - frames per second at phone sizes, upright and sideways (PHONES, CSS pixels), the page in Chromium's
    phone emulation at a device pixel ratio of 3, against the Linux game whose window (its screen) has
    as many pixels as the page's canvas: the canvas takes at most CANVAS_RATIO pixels a CSS pixel.
Prints the figures; progress goes to standard error.
Usage: bench/web_bench.py LINUX_BUILD SITE OUT.json [ROUNDS (5)]; SETTLE (3) and MEASURE (10) seconds tune
each run. LINUX_BUILD holds orbellan and bench/windows_frame_count; SITE is the web build's page.
"""
import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import browser  # noqa: E402
import serve  # noqa: E402

WIDTH, HEIGHT = 800, 600
PHONES = ((390, 844), (844, 390))
PHONE_RATIO = 3
# The canvas's pixels a CSS pixel: one, whatever the screen's density.
CANVAS_RATIO = 1
TITLE = "VELDRAN - Project - Orbellan"
PAGE_FILES = ("index.html", "page.js", "orbellan.webmanifest", "icon-32.png", "orbellan.js", "orbellan.wasm",
              "orbellan.data")
SETTLE = float(os.environ.get("SETTLE", "3"))
MEASURE = float(os.environ.get("MEASURE", "10"))
with open(os.path.join(HERE, "..", "tests", "web", "watch.js")) as f:
    WATCH = f.read()


def progress(text):
    print(text, file=sys.stderr, flush=True)


class Display:
    """A private Xvfb of WIDTH x HEIGHT with a black root window."""

    def __init__(self, work, width=WIDTH, height=HEIGHT):
        path = os.path.join(work, "display")
        with open(path, "w") as f:
            self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(f.fileno()), "-screen", "0",
                                          f"{width}x{height}x24", "-br", "-nolisten", "tcp", "-noreset"],
                                         pass_fds=(f.fileno(),), stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + 10
        while os.path.getsize(path) == 0:
            if time.monotonic() > deadline:
                raise SystemExit("web_bench: Xvfb did not start")
            time.sleep(0.1)
        with open(path) as f:
            self.name = ":" + f.read().split()[0]

    def close(self):
        self.xvfb.kill()
        self.xvfb.wait()


def linux_fps(build, assets, display):
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
    game = subprocess.Popen([os.path.join(build, "orbellan")], cwd=assets, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        result = subprocess.run([os.path.join(build, "bench", "windows_frame_count"), TITLE, str(SETTLE),
                                 str(MEASURE)], env=env, capture_output=True, text=True, timeout=SETTLE + MEASURE + 90)
        if result.returncode != 0:
            raise SystemExit(f"web_bench: Linux: no frames counted: {result.stderr}")
        return float(result.stdout.split("fps=")[1])
    finally:
        game.kill()
        game.wait()


def web_run(url, phone=None):
    """One fresh browser on the page (shown as a PHONE of (width, height) CSS pixels, if given): its load to
    the start screen and the gesture to the first draw in ms, then its frames per second."""
    page = browser.Browser(WIDTH, HEIGHT)
    try:
        if phone:
            page.send("Emulation.setDeviceMetricsOverride", {
                "width": phone[0], "height": phone[1], "deviceScaleFactor": PHONE_RATIO, "mobile": True})
            page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        page.before_load(WATCH)
        page.open(url)
        page.wait_for("window.orbellan && orbellan.ready", "the start screen", 120)
        ready_ms = page.js("orbellan.readyMs")
        page.key("space")
        page.wait_for("orbellanWatch.frames > 0", "the page's first frame", 120)
        page.wait_for("orbellan.firstFrameMs !== null", "the game's first frame to end", 120)
        first_ms = page.js("orbellan.firstFrameMs - orbellan.gestureMs")
        time.sleep(SETTLE)
        before, start = page.js("orbellanWatch.frames"), time.monotonic()
        time.sleep(MEASURE)
        frames, seconds = page.js("orbellanWatch.frames") - before, time.monotonic() - start
        return ready_ms, first_ms, frames / seconds
    finally:
        page.close()


def gzipped_size(site):
    total = 0
    for name in PAGE_FILES:
        with open(os.path.join(site, name), "rb") as f:
            total += len(gzip.compress(f.read(), 9, mtime=0))
    return total


def spread(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values)}


def main(argv):
    if len(argv) < 4:
        raise SystemExit(__doc__)
    build, site, out = os.path.abspath(argv[1]), os.path.abspath(argv[2]), os.path.abspath(argv[3])
    rounds = int(argv[4]) if len(argv) > 4 else 5
    assets = os.path.join(HERE, "..", "assets")
    work = os.path.join(os.path.dirname(out), "web-bench")
    os.makedirs(work, exist_ok=True)
    server, url = serve.serve(site)
    display = Display(work)
    runs = {"linux_fps": [], "web_fps": [], "web_start_screen_ms": [], "web_gesture_to_frame_ms": []}
    try:
        progress(f"== {rounds} interleaved rounds after a warm-up: {SETTLE:g} s to settle, then {MEASURE:g} s counted")
        for round_ in range(rounds + 1):
            linux = linux_fps(build, assets, display.name)
            ready_ms, first_ms, web = web_run(url + "index.html")
            if round_ > 0:
                runs["linux_fps"].append(linux)
                runs["web_fps"].append(web)
                runs["web_start_screen_ms"].append(ready_ms)
                runs["web_gesture_to_frame_ms"].append(first_ms)
            progress(f"   round {round_}: Linux {linux:.1f} fps, web {web:.1f} fps, start screen {ready_ms:.0f} ms, "
                     f"gesture to first frame {first_ms:.0f} ms")
        phones = phone_rounds(build, assets, work, url + "index.html", max(1, rounds // 2))
    finally:
        display.close()
        server.shutdown()
        server.server_close()
        shutil.rmtree(work)
    ratios = [w / l for w, l in zip(runs["web_fps"], runs["linux_fps"])]
    summary = {"rounds": rounds, "settle_s": SETTLE, "measure_s": MEASURE, "size": [WIDTH, HEIGHT], "runs": runs,
               "linux_fps": spread(runs["linux_fps"]), "web_fps": spread(runs["web_fps"]),
               "fps_ratio_web_to_linux": spread(ratios), "web_start_screen_ms": spread(runs["web_start_screen_ms"]),
               "web_gesture_to_frame_ms": spread(runs["web_gesture_to_frame_ms"]),
               "page_gzipped_bytes": gzipped_size(site), "phones": phones}
    with open(out, "w") as f:
        json.dump(summary, f, indent=1)
    for key, label in (("linux_fps", "frames per second, Linux (llvmpipe):     "),
                       ("web_fps", "frames per second, web (SwiftShader):    "),
                       ("fps_ratio_web_to_linux", "ratio web/Linux, round by round:         ")):
        s = summary[key]
        print(f"{label}median {s['median']:.2f} ({s['min']:.2f} to {s['max']:.2f})")
    for key, label in (("web_start_screen_ms", "page load to start screen, loopback:     "),
                       ("web_gesture_to_frame_ms", "gesture to first game frame:            ")):
        s = summary[key]
        print(f"{label}median {s['median']:.0f} ms ({s['min']:.0f} to {s['max']:.0f})")
    print(f"the whole page gzipped:                  {summary['page_gzipped_bytes'] / 1024:.0f} KB")
    for phone in phones:
        web, linux = phone["web_fps"], phone["linux_fps"]
        print(f"phone {phone['css'][0]}x{phone['css'][1]} at ratio {PHONE_RATIO}, canvas {phone['pixels'][0]}x"
              f"{phone['pixels'][1]}: web {web['median']:.1f} fps ({web['min']:.1f} to {web['max']:.1f}), Linux "
              f"{linux['median']:.1f} fps ({linux['min']:.1f} to {linux['max']:.1f})")


def phone_rounds(build, assets, work, url, rounds):
    """Frames per second at each phone size, web against Linux at the canvas's pixel size."""
    phones = []
    for css in PHONES:
        pixels = [min(PHONE_RATIO, CANVAS_RATIO) * side for side in css]
        display = Display(work, *pixels)
        linux, web = [], []
        try:
            for round_ in range(rounds + 1):
                linux_round = linux_fps(build, assets, display.name)
                web_round = web_run(url, css)[2]
                if round_ > 0:
                    linux.append(linux_round)
                    web.append(web_round)
                progress(f"   phone {css[0]}x{css[1]}, round {round_}: Linux {linux_round:.1f} fps, "
                         f"web {web_round:.1f} fps")
        finally:
            display.close()
        phones.append({"css": list(css), "pixels": pixels, "linux_fps": spread(linux), "web_fps": spread(web)})
    return phones


if __name__ == "__main__":
    main(sys.argv)
