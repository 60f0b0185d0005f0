#!/usr/bin/env python3
"""The web build end to end in Debian's Chromium: the page served on 127.0.0.1, real key presses through
the browser's input system, screenshots of what the page shows. Each scenario gets a browser of its own.

  e2e.py SITE [SCENARIO...]     SITE is the directory of the page (index.html and what it loads)

Prints each scenario's steps and PASS or FAIL; exits 1 when one failed. Screenshots are taken into
SITE/../web-e2e/SCENARIO, kept when the scenario fails and removed when it passes.
"""
import json
import os
import shutil
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
# The source tree gets no compiled copies of the modules below.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import base64  # noqa: E402
import browser  # noqa: E402
import compare_pictures  # noqa: E402
import picture  # noqa: E402
import serve  # noqa: E402

WIDTH, HEIGHT = 800, 600
CENTRE_X, CENTRE_Y = WIDTH // 2, HEIGHT // 2
# Every wait polls and gives up after this many seconds: a loaded machine renders slowly in software.
WAIT_SECONDS = float(os.environ.get("E2E_WAIT_SECONDS", "60"))
TITLE = "VELDRAN - Project - Orbellan"
with open(os.path.join(HERE, "watch.js")) as f:
    WATCH = f.read()
with open(os.path.join(HERE, "pad.js")) as f:
    PADS = f.read()
# The left part of the pause screen's list of controls, clear of the ship and the moon in the middle.
HELP_TEXT = (CENTRE_X - 290, CENTRE_Y - 20, CENTRE_X - 60, CENTRE_Y + 185)
# A patch of the moon above and to the left of the ship, clear of its hull and fins whether the ship
# stands in the middle or a step to the right: textured, its neighbouring pixels differ a lot.
MOON = (CENTRE_X - 24, CENTRE_Y - 34, CENTRE_X - 14, CENTRE_Y - 24)


# The start screen shows, waiting for the player's first key, click or tap.
START_SHOWN = "(e => !!e && !e.hidden && e.getClientRects().length > 0)(document.getElementById('start'))"
# Runs in the page before its scripts: when the page's words first showed, from the start of its load
# (the progress word, each new number of megabytes it gave, the notice that the game cannot start).
SEEN = """(() => {
  const seen = (window.orbellanSeen = {word: null, numbers: [], notice: null, noticeText: ""});
  const shown = (e) => !!e && !e.hidden && e.getClientRects().length > 0;
  setInterval(() => {
    const now = performance.now(), progress = document.getElementById("progress");
    if (shown(progress)) {
      if (seen.word === null && /Loading/.test(progress.textContent)) seen.word = now;
      const done = /([0-9.]+) of ([0-9.]+) MB/.exec(progress.textContent);
      const last = seen.numbers[seen.numbers.length - 1];
      if (done && (!last || last[1] !== Number(done[1]))) seen.numbers.push([now, Number(done[1])]);
    }
    const notice = document.getElementById("notice");
    if (shown(notice) && seen.notice === null) {
      seen.notice = now;
      seen.noticeText = document.getElementById("notice-text").textContent;
    }
  }, 10);
})();"""


class Failed(Exception):
    pass


class Session:
    """One browser on the game's page, and the screenshots taken of it."""

    def __init__(self, site, shots, query="", scripts=(), data_delay=0.0, start=True, flags=(), broken=None,
                 headers=None, url=None, network=None, phone=None):
        """START passes the start screen; FLAGS go to Chromium; BROKEN and HEADERS to the server (serve.py);
        URL opens another address than the served page; NETWORK throttles the browser's network
        (DevTools' emulated conditions) from the first request on; PHONE, a (width, height), shows the page
        as a phone of that many CSS pixels would, at a device pixel ratio of 3 and with a touch screen."""
        self.shots = shots
        self.count = 0
        self.server, self.url = serve.serve(site, data_delay=data_delay, broken=broken, headers=headers)
        self.browser = browser.Browser(WIDTH, HEIGHT, extra_flags=flags)
        for script in (WATCH, SEEN, *scripts):
            self.browser.before_load(script)
        if network:
            self.browser.send("Network.enable")
            self.browser.send("Network.emulateNetworkConditions", dict(network, offline=False))
        if phone:
            self.browser.send("Emulation.setDeviceMetricsOverride", {
                "width": phone[0], "height": phone[1], "deviceScaleFactor": 3, "mobile": True})
            self.browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.browser.open(url or self.url + "index.html" + query)
        if start:
            self.start()

    def start(self):
        """Passes the start screen with a key, as a player starts the game; the game draws from then on."""
        self.wait("the start screen", lambda: self.js(START_SHOWN))
        self.key("space")
        self.wait("the page's first frame", lambda: self.js("orbellanWatch.frames") > 0)

    def close(self):
        self.browser.close()
        self.server.shutdown()
        self.server.server_close()

    def js(self, expression):
        return self.browser.js(expression)

    def key(self, *names):
        for name in names:
            self.browser.key(name)
            time.sleep(0.04)

    def shot(self, name):
        self.count += 1
        path = os.path.join(self.shots, f"{self.count:03d}-{name}.png")
        return picture.Picture(self.browser.screenshot(path))

    def wait(self, what, condition):
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failed(f"gave up after {WAIT_SECONDS:.0f} s waiting for {what}")
            time.sleep(0.1)

    def frames_move(self):
        a = self.shot("move-a")
        time.sleep(0.2)
        return picture.differ(a, self.shot("move-b")) > 0

    def ship(self):
        """The centre of the main engine glow of the player's ship, or None when none shows."""
        found = picture.largest(self.shot("ship"), "glow", (150, 50, 650, 550))
        return (int(found[1]), int(found[2])) if found[0] > 100 else None

    def help_shown(self, before):
        return picture.new(before, self.shot("paused"), "white", HELP_TEXT)[0] >= 1500

    def errors(self):
        return self.browser.exceptions


def step(text):
    print(f"web e2e:   {text}", flush=True)


def check(condition, text):
    if not condition:
        raise Failed(text)


# --- the scenarios

def frames(s):
    """The canvas fills the window, the title, icons and manifest are the game's, and frames follow one another."""
    check(s.js("document.title") == TITLE, f"the page's title is {s.js('document.title')!r}")
    manifest = s.browser.send("Page.getAppManifest")
    app = json.loads(manifest.get("data") or "{}")
    check(not manifest.get("errors") and app.get("display") == "fullscreen" and app.get("orientation") == "landscape",
          f"the web app manifest: {manifest.get('errors')}, {app}")
    icons = s.js("Promise.all([...document.querySelectorAll('link[rel~=icon]')].map(l => new Promise(done => {"
                 " const i = new Image(); i.onload = () => done([i.naturalWidth, i.naturalHeight]);"
                 " i.onerror = () => done(null); i.src = l.href; })))")
    check(icons == [[32, 32], [192, 192]], f"the page's icons load as {icons}")
    size = s.js("(c => [c.width, c.height, c.getBoundingClientRect().width, c.getBoundingClientRect().height])"
                "(document.querySelector('canvas'))")
    check(size == [WIDTH, HEIGHT, WIDTH, HEIGHT], f"the canvas is {size}, not the window's {WIDTH}x{HEIGHT}")
    s.wait("the HUD's energy bar", lambda: picture.blob(s.shot("hud"), "magenta",
                                                        (0, HEIGHT * 3 // 4, WIDTH, HEIGHT))[0] > 200)
    before = s.js("orbellanWatch.frames")
    s.wait("frames to follow one another", s.frames_move)
    time.sleep(1)
    drawn = s.js("orbellanWatch.frames") - before
    check(drawn >= 5, f"{drawn} frames drawn in over a second")
    step(f"canvas {WIDTH}x{HEIGHT}, HUD drawn, {drawn} frames in over a second")


def arrows(s):
    """Four presses of an arrow key move the ship one world unit, 63 pixels, the way the key points."""
    at = s.wait("the ship to show", s.ship)
    for key, sx, sy in (("Right", 1, 0), ("Left", -1, 0), ("Up", 0, -1), ("Down", 0, 1)):
        start = at
        s.key(key, key, key, key)

        def moved():
            nonlocal at
            at = s.ship()
            return at and (at[0] - start[0]) * sx + (at[1] - start[1]) * sy >= 55
        s.wait(f"4 x {key} to move the ship", moved)
        time.sleep(0.3)
        s.wait("the ship to show", moved)
        dx, dy = at[0] - start[0], at[1] - start[1]
        check(dx * sx + dy * sy <= 71 and abs(dx * sy + dy * sx) <= 4, f"4 x {key} moved the ship by ({dx}, {dy})")
        step(f"4 x {key}: ship from {start} to {at}")


def fire(s):
    """No sound before the first key; Space then fires a cyan bolt and plays a sound at once.

    Seen from behind, a bolt from a ship in the middle hides behind its engine glow: the ship moves first."""
    time.sleep(1)
    check(s.js("orbellanWatch.sounds.length") == 0, "a sound was started before any key")
    s.key("Up", "Up", "Up", "Up", "Right", "Right", "Right", "Right")
    s.wait("the ship to move up and to the right",
           lambda: (lambda at: at and at[0] >= CENTRE_X + 55 and at[1] <= CENTRE_Y - 55)(s.ship()))
    # Arrow keys make no sound: the first sound comes with the first shot.
    check(s.js("orbellanWatch.sounds.length") == 0, "a sound was started by the arrow keys")
    before = s.shot("before")
    s.key("space")
    s.wait("a new cyan bolt", lambda: picture.new(before, s.shot("bolt"), "cyan", (0, 0, WIDTH, HEIGHT))[0] >= 3)
    s.wait("a sound after Space", lambda: s.js("orbellanWatch.sounds.length") > 0)
    check(s.js("orbellanWatch.sounds[0].buffer"), "the first sound was started without a wave")
    # The key that fires also lets the page's audio start: the sound plays as the context's clock runs on.
    s.wait("the audio context to run the sound",
           lambda: s.js("(x => x.context.state == 'running' && x.context.currentTime > x.startedAt + 0.2)"
                        "(orbellanWatch.sounds[0])"))
    for _ in range(3):
        s.key("space")
        time.sleep(0.3)
    sounds = s.js("orbellanWatch.sounds.length")
    check(sounds >= 2, f"{sounds} sounds for four presses of Space")
    step(f"Space fired a bolt and {sounds} sounds started, their audio context running")


def pause(s):
    """p writes the help text over a picture that stands still; p again clears it and frames move."""
    for _ in range(2):
        play = s.shot("play")
        s.key("p")
        s.wait("p to show the help text", lambda: s.help_shown(play))
        a = s.shot("still-a")
        time.sleep(0.5)
        check(picture.differ(a, s.shot("still-b")) == 0, "the paused picture changed within half a second")
        # The text stands over the last frame: the frame's ship and HUD are still there around it.
        check(picture.blob(a, "magenta", (0, HEIGHT * 3 // 4, WIDTH, HEIGHT))[0] > 200,
              "the paused picture lost the HUD: the text is not over the last frame")
        step("p: help text over a still picture of the last frame")
        s.key("p")
        s.wait("p to clear the help text",
               lambda: picture.new(play, s.shot("resumed"), "white", HELP_TEXT)[0] <= 300)
        s.wait("frames to move again", s.frames_move)
        step("p again: text gone, frames move")


def new_game(s):
    """F2 puts the ship back in the middle, in play and while paused."""
    start = s.wait("the ship to show", s.ship)
    away = lambda: (lambda at: at and (at[0] - start[0]) ** 2 + (at[1] - start[1]) ** 2 >= 55 * 55)(s.ship())
    back = lambda: s.ship() == start
    s.key(*["Right"] * 6)
    s.wait("the ship to move right", away)
    s.key("F2")
    s.wait("F2 to put the ship back in the middle", back)
    step(f"F2 in play: ship back at {start}")
    s.key(*["Down"] * 6)
    s.wait("the ship to move down", away)
    play = s.shot("play")
    s.key("p")
    s.wait("p to pause the game", lambda: s.help_shown(play))
    s.key("F2")
    s.wait("F2 to put the ship back in the middle", back)
    s.wait("frames to move in the new game", s.frames_move)
    step("F2 while paused: a new game in play, the ship back in the middle")


def keys_kept(s):
    """The game's keys go to the game and never to the browser: no find bar, no scrolling, no leaving."""
    names = ["Left", "Up", "Right", "Down", "PageUp", "PageDown", "space", "F3", "F3", "F2", "1", "3", "z", "c"]
    s.js("orbellanWatch.keys.length = 0")
    s.key(*names)
    s.wait("every key to reach the page", lambda: s.js("orbellanWatch.keys.length") == len(names))
    time.sleep(0.2)
    keys = s.js("orbellanWatch.keys")
    loose = [k["key"] for k in keys if not k.get("kept")]
    check(not loose, f"keys left to the browser: {loose}")
    check(s.js("[scrollX, scrollY]") == [0, 0], f"the page scrolled to {s.js('[scrollX, scrollY]')}")
    check(s.js("document.hasFocus() && location.pathname.endsWith('index.html')"), "the page lost focus or left")
    step(f"{len(names)} keys kept from the browser (F3 among them), the page unscrolled")


def escape(s):
    """Esc ends the game: no more frames, and the page says so and offers to play again."""
    s.key("Escape")
    offer = ("[...document.querySelectorAll('button, a')].some(e => /play again/i.test(e.textContent)"
             " && e.getClientRects().length > 0)")
    s.wait("the page to offer to play again", lambda: s.js(offer))
    frames = s.js("orbellanWatch.frames")
    time.sleep(1)
    check(s.js("orbellanWatch.frames") == frames, "frames are drawn after Esc")
    step("Esc: the game ended, the page offers to play again")


def resize(s):
    """A resized window reshapes the view: the canvas follows it and the HUD stands at its new bottom."""
    for width, height in ((640, 480), (1024, 400), (WIDTH, HEIGHT)):
        s.browser.resize(width, height)
        canvas = "(c => [c.width, c.height])(document.querySelector('canvas'))"
        s.wait(f"the canvas to become {width}x{height}", lambda: s.js(canvas) == [width, height])

        def hud_at_bottom():
            shot = s.shot(f"{width}x{height}")
            count, _, cy = picture.blob(shot, "magenta", shot.everything())[:3]
            return count > 100 and cy > height * 3 / 4
        s.wait(f"the HUD at the bottom of {width}x{height}", hud_at_bottom)
        s.wait("frames to follow one another", s.frames_move)
        step(f"window {width}x{height}: canvas and view follow")


def missing_texture(site, shots):
    """Without the moon's texture: one console line, a flat moon, and the game plays on."""
    s = Session(site, shots)
    try:
        s.wait("frames to follow one another", s.frames_move)
        textured = picture.roughness(s.shot("textured"), MOON)
    finally:
        s.close()
    # The page's switch for a file missing from the game's files, as the desktop game's missing file. The
    # files come late, after the game's code is ready: the file taken away must not come back with them.
    s = Session(site, shots, query="?without=moonmap1k.jpg", data_delay=1.5)
    try:
        s.wait("frames to follow one another", s.frames_move)
        s.key("space", "Right")
        time.sleep(1)
        s.wait("frames to follow one another", s.frames_move)
        flat = picture.roughness(s.shot("flat"), MOON)
        lines = [line for line in s.browser.console if "SOIL" in line or "moonmap1k" in line]
        check(len(lines) == 1 and lines[0].startswith("SOIL loading error: '"),
              f"the console lines for the missing texture: {lines}")
        step(f"the moon's surface: {textured:.0f} between neighbouring pixels textured, {flat:.0f} without")
        check(flat * 4 <= textured, "the moon without its texture is not flat")
        step(f"one console line: {lines[0]}")
    finally:
        s.close()


def gamepad(s):
    """A standard pad plays as the keys do: sticks, d-pad and triggers step, A fires, Start, Back; pads come and go.

    The pads are the page's stand-in for the browser's (pad.js): DevTools cannot plug in a real one."""
    def pad(call):
        return s.js(f"orbellanPad.{call}")

    def ship():
        return s.js("orbellan.ship")

    def steps(since):
        return tuple(round((b - a) / SHIP_STEP, 3) for a, b in zip(since, ship()))

    console = len(s.browser.console)
    start = ship()
    pad("plug()")
    resting = {"leftx": 0.3, "lefty": -0.3, "rightx": -0.3, "righty": 0.3, "lt": 0.3, "rt": 0.3}
    for control, value in resting.items():
        pad(f"set('{control}', {value})")
    pad("samples(60)")
    check(ship() == start, f"sticks and triggers resting inside the dead zone moved the ship to {ship()}")
    for control in resting:
        pad(f"set('{control}', 0)")
    step("sticks and triggers inside the dead zone for 60 frames: the ship stayed")

    # Pushed for a reading or two, each moves the ship one step, as one press of its key does.
    for what, control, value, expected in (
            ("left stick right", "leftx", 1, (1, 0, 0)), ("left stick up", "lefty", -1, (0, 1, 0)),
            ("d-pad left", "left", 1, (-1, 0, 0)), ("d-pad down", "down", 1, (0, -1, 0)),
            ("right trigger", "rt", 1, (0, 0, -1)), ("left trigger", "lt", 1, (0, 0, 1))):
        at = ship()
        seen = pad(f"hold('{control}', {value}, 0)")
        pad("samples(10)")
        check(steps(at) == expected, f"{what} for {seen:.0f} ms moved the ship {steps(at)} steps, not {expected}")
    step("left stick, d-pad and triggers pushed briefly: one step each, the way each points")

    # Held, the stick steps on the push, then, past the delay a held key waits, 25 times a second.
    at = ship()
    seen = pad("hold('leftx', -1, 1200)")
    pad("samples(10)")
    moved = steps(at)
    # The game's clock counts whole milliseconds: one repeat more may fall due by its reckoning.
    most = 3 + (seen - REPEAT_DELAY_MS) // REPEAT_INTERVAL_MS
    check(moved[1:] == (0, 0) and 3 <= -moved[0] <= most,
          f"the stick held left for {seen:.0f} ms moved the ship {moved} steps, not 3 to {most:.0f} to the left")
    pad("samples(30)")
    check(steps(at) == moved, "the ship moved on after the stick was let go")
    step(f"left stick held left for {seen:.0f} ms: {-moved[0]:.0f} steps, none once let go")

    sounds = s.js("orbellan.soundCount")
    pad("hold('a', 1, 0)")
    s.wait("A to fire", lambda: s.js("orbellan.soundCount") > sounds)
    check(s.js("orbellan.lastSound") == "Laser.wav", f"A asked for {s.js('orbellan.lastSound')}, not the laser")
    # Held well past the delay, and for frames enough for the laser's cool-down (counted in frames) to
    # pass three times, A fires again and again, as held Space does. The shot above first lets its
    # cool-down run out, or the press would be refused and a slow page see only two shots.
    pad("samples(12)")
    sounds = s.js("orbellan.soundCount")
    seen = pad(f"hold('a', 1, {2 * REPEAT_DELAY_MS}, 40)")
    fired = s.js("orbellan.soundCount") - sounds
    check(fired >= 3, f"A held for {seen:.0f} ms asked for {fired} sounds")
    step(f"A: a laser shot and its sound; held for {seen:.0f} ms, {fired} sounds")

    for what, control, done in (
            ("Start to pause", "start", lambda: s.js("orbellan.paused")),
            ("Start again to resume", "start", lambda: not s.js("orbellan.paused")),
            ("Back to start a new game", "back", lambda: ship() == start)):
        pad(f"hold('{control}', 1, 0)")
        s.wait(what, done)
    check(s.js("!orbellan.paused && !orbellan.gameOver"), "the new game is not in play")
    step("Start paused and resumed; Back started a new game, the ship back at the start")

    # A second pad steers as well; pads plugged in and removed change nothing else.
    at = ship()
    pad("plug(1)")
    pad("hold('right', 1, 0, 1, 1)")
    pad("unplug(1)")
    pad("unplug(0)")
    frames = s.js("orbellanWatch.frames")
    pad("samples(30)")
    check(steps(at) == (1, 0, 0), f"the second pad's d-pad moved the ship {steps(at)} steps, not one right")
    check(s.js("!orbellan.paused && orbellanWatch.frames") > frames, "the game stopped when its pads were removed")
    pad("plug(0)")
    pad("hold('up', 1, 0)")
    pad("samples(10)")
    check(steps(at) == (1, 1, 0), f"the pad plugged in again moved the ship to {steps(at)} steps from {at}")
    step("a second pad steered; both removed, the game played on; plugged in again, the pad steers")
    check(len(s.browser.console) == console, f"the page wrote to the console: {s.browser.console[console:]}")


def mouse(s, kind, x, y, button="left"):
    """A real mouse event at (X, Y) on the page: mousePressed, mouseReleased or mouseMoved."""
    s.browser.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button, "clickCount": 1})


def click(s, x, y):
    mouse(s, "mousePressed", x, y)
    mouse(s, "mouseReleased", x, y)


def tap(s, x, y):
    s.browser.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    s.browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def held_click(s, x, y):
    """The left button held a second on the start screen before its release makes the click: nothing
    runs and nothing fires while it is held."""
    mouse(s, "mousePressed", x, y)
    time.sleep(1)
    check(s.js("[orbellanWatch.frames, orbellan.started, orbellan.soundCount]") == [0, False, 0],
          "the game ran or fired while the button was held on the start screen")
    mouse(s, "mouseReleased", x, y)


# Where the ship stands when a game starts.
START_SHIP = [0, 0, 5]
START_GESTURES = (("a key (Space)", lambda s: s.key("space")),
                  ("a click, the left button held a second", lambda s: held_click(s, CENTRE_X, CENTRE_Y)),
                  ("a tap", lambda s: tap(s, CENTRE_X, CENTRE_Y)))


def start_screen(site, shots):
    """The start screen waits: no frame, no shot before a key, a click or a tap, which the game never hears.

    The gesture starts the game, gives it the keyboard and lets the sound out."""
    for name, gesture in START_GESTURES:
        s = Session(site, shots, start=False, scripts=(PADS,))
        try:
            s.wait("the start screen", lambda: s.js(START_SHOWN))
            text = s.js("document.getElementById('start').innerText")
            for words in ("ORBELLAN", "Click, tap or press a key to play", "hold the button to fire on while the keys steer"):
                check(words in text, f"the start screen does not say {words!r}: {text!r}")
            pad_shown = "!document.getElementById('pad-controls').hidden"
            check(not s.js(pad_shown), "the pad's controls are shown with no pad seen")
            s.js("orbellanPad.plug()")
            check(s.js(pad_shown), "a pad plugged in, and the start screen does not show its controls")
            s.js("orbellanPad.unplug()")
            time.sleep(1)
            before = s.js("[orbellanWatch.frames, orbellan.frames, orbellan.started, orbellan.soundCount, orbellan.ship]")
            check(before == [0, 0, False, 0, None], f"before the gesture the game is {before}, not still and unstarted")
            s.shot("start-screen")
            # The mouse, which steers the ship in play, moves over the start screen: the game hears none of it.
            for x, y in ((40, 40), (WIDTH - 40, HEIGHT - 40), (CENTRE_X, CENTRE_Y)):
                mouse(s, "mouseMoved", x, y)
            gesture(s)
            s.wait("the game's first frame", lambda: s.js("orbellanWatch.frames") > 0)
            check(s.js(f"!{START_SHOWN} && orbellan.started"), "the start screen stays after the gesture")
            time.sleep(1)
            heard = s.js("[orbellan.soundCount, orbellanWatch.sounds.length]")
            check(heard == [0, 0], f"the gesture reached the game as a shot: {heard} sounds asked for and started")
            check(s.js("orbellan.ship") == START_SHIP, f"the ship moved before the play to {s.js('orbellan.ship')}")
            check(s.js("document.activeElement === document.getElementById('canvas')"),
                  "the gesture did not give the canvas the keyboard")
            s.wait("the gesture to let the sound out", lambda: s.js("Module.orbellanSound.context.state") == "running")
            s.key("space")
            s.wait("Space, once the game runs, to fire", lambda: s.js("orbellan.soundCount") > 0)
            check(not s.errors(), f"the page reported errors: {s.errors()}")
            step(f"{name}: nothing ran before it; the game started, heard none of it, the canvas has the "
                 f"keyboard and the sound runs")
        finally:
            s.close()


# Runs in the page before its scripts: reads every getter of window.orbellan every 10 ms from the moment
# it exists, gathering what threw and what answered other than "not yet" before the game started.
READS = """(() => {
  const reads = (window.orbellanReads = {count: 0, thrown: [], early: []});
  const SET_BEFORE_START = ["ready", "readyMs"];
  setInterval(() => {
    const o = window.orbellan;
    if (!o) return;
    reads.count++;
    for (const key of Object.keys(o)) {
      try {
        const value = o[key];
        if (!o.started && value && !SET_BEFORE_START.includes(key)) reads.early.push(key + "=" + JSON.stringify(value));
      } catch (error) {
        reads.thrown.push(key + ": " + error);
      }
    }
  }, 10);
})();"""
# DevTools' Fast 3G: some 1.4 Mbit/s down, each request at least 562.5 ms in coming.
FAST_3G = {"latency": 562.5, "downloadThroughput": 180000, "uploadThroughput": 84375}


def loading(site, shots):
    """On a slow link the page says it is loading at once, then how many of its megabytes have come.

    Its getters (window.orbellan), read every 10 ms all along, never throw and answer "not yet" until the
    game runs."""
    s = Session(site, shots, start=False, network=FAST_3G, scripts=(READS,))
    try:
        s.wait("the start screen", lambda: s.js(START_SHOWN))
        s.start()
        time.sleep(1)
        reads = s.js("orbellanReads")
        check(not reads["thrown"] and not reads["early"] and reads["count"] > 100,
              f"the getters read {reads['count']} times: thrown {reads['thrown'][:5]}, before the start "
              f"{reads['early'][:5]}")
        check(s.js("orbellan.frames > 0 && orbellan.ship !== null"), "the getters still answer \"not yet\" in play")
        step(f"window.orbellan read {reads['count']} times every 10 ms through the load and the start: nothing "
             "thrown, nothing but \"not yet\" before the start")
        seen = s.js("orbellanSeen")
        arrived = s.js("performance.getEntriesByType('navigation')[0].responseEnd")
        check(seen["word"] is not None and seen["word"] - arrived <= 500,
              f"the progress word showed {seen['word']} ms into the load, the page's HTML came at {arrived:.0f} ms")
        numbers = [done for _, done in seen["numbers"]]
        check(len(numbers) >= 5 and numbers == sorted(numbers) and numbers[-1] > numbers[0],
              f"the megabytes done rose through {numbers}")
        step(f"Fast 3G: the page's HTML came at {arrived:.0f} ms, the progress word showed "
             f"{seen['word'] - arrived:.0f} ms later; the first number at {seen['numbers'][0][0]:.0f} ms, "
             f"{len(numbers)} rising numbers up to {numbers[-1]} MB, the start screen at {s.js('orbellan.readyMs'):.0f} ms")
    finally:
        s.close()


# Each way of failing to start: how, the file to name (whose arrival is the moment of failure), words the
# sentence must have, and whether it offers to try again (only where reloading may help).
FAILURES = (
    ("orbellan.js answered 404", dict(broken={"orbellan.js": 404}), "orbellan.js", ("missing", "owner"), False),
    ("orbellan.wasm answered 404", dict(broken={"orbellan.wasm": 404}), "orbellan.wasm", ("missing", "owner"), False),
    ("orbellan.data answered 404", dict(broken={"orbellan.data": 404}), "orbellan.data", ("missing", "owner"), False),
    ("orbellan.js answered with a web page", dict(broken={"orbellan.js": "page"}), "orbellan.js",
     ("something other", "owner"), False),
    ("orbellan.wasm answered with a web page", dict(broken={"orbellan.wasm": "page"}), "orbellan.wasm",
     ("something other", "owner"), False),
    ("orbellan.wasm never answered (the network gone)", dict(broken={"orbellan.wasm": "drop"}), "orbellan.wasm",
     ("connection", "network"), True),
    ("orbellan.data never answered (the network gone)", dict(broken={"orbellan.data": "drop"}), "orbellan.data",
     ("connection", "network"), True),
    ("the page opened as file://", dict(file=True), "file", ("served", "http.server"), False),
    ("no WebGL", dict(flags=("--disable-webgl",)), "WebGL", ("hardware acceleration", "another browser"), False),
    ("served with script-src 'self' alone", dict(headers={"Content-Security-Policy": "script-src 'self'"}),
     "WebAssembly", ("security policy", "wasm-unsafe-eval"), False),
)


def failures(site, shots):
    """Every way of failing to start is told within 2 s: what failed, what to do, no retry where it cannot help."""
    for what, how, name, words, retry in FAILURES:
        how = dict(how)
        if how.pop("file", False):
            how["url"] = "file://" + os.path.join(site, "index.html")
        s = Session(site, shots, start=False, **how)
        try:
            s.wait("the page to say the game cannot start", lambda: s.js("orbellanSeen.notice"))
            seen = s.js("orbellanSeen")
            failed_at = s.js(f"(performance.getEntriesByName(new URL('{name}', location).href)[0] || "
                             "{responseEnd: 0}).responseEnd")
            late = seen["notice"] - failed_at
            text = seen["noticeText"]
            check(late <= 2000, f"{what}: the page said so {late:.0f} ms after the failure")
            check(text.startswith("The game could not start") and name in text and all(w in text for w in words),
                  f"{what}: the page says {text!r}")
            offers = s.js("(b => b.getClientRects().length > 0 ? b.textContent : '')"
                          "(document.getElementById('play-again'))")
            check(bool(offers) == retry and "Play again" not in offers,
                  f"{what}: the page offers {offers!r}")
            check(not s.js(START_SHOWN) and s.js("orbellanWatch.frames") == 0, f"{what}: the game started anyway")
            s.shot(name)
            step(f"{what}: said in {late:.0f} ms, {'offering to try again' if retry else 'no button'}: {text}")
        finally:
            s.close()


# The site's Content-Security-Policy, and whether the game plays under it.
POLICIES = (("script-src 'self' 'wasm-unsafe-eval'", True), ("script-src 'none'", False))


def security_policy(site, shots):
    """The page needs no more than script-src 'self' 'wasm-unsafe-eval'; with no script, its HTML says why not."""
    for policy, plays in POLICIES:
        s = Session(site, shots, start=False, headers={"Content-Security-Policy": policy})
        try:
            if plays:
                s.start()
                s.wait("frames to follow one another", s.frames_move)
                check(not s.errors(), f"under {policy} the page reported errors: {s.errors()}")
                step(f"{policy}: the game plays, no error")
            else:
                said = "(e => e && e.getClientRects().length > 0 && getComputedStyle(e).visibility == 'visible'" \
                       " ? e.innerText : '')(document.getElementById('nostart'))"
                text = s.wait("the page's static words that it could not start", lambda: s.js(said))
                check("could not start" in text and "wasm-unsafe-eval" in text, f"under {policy} the page says {text!r}")
                s.shot("no-script")
                step(f"{policy}: no script ran; the page says: {text}")
        finally:
            s.close()


class Host:
    """A game host's page on one port, the game's page in a frame from another (both on 127.0.0.1): taller
    than the window, so that a key it is left would scroll it."""

    FRAME = (0, 40, 640, 400)

    def __init__(self, site, shots):
        self.site = Session(site, shots, start=False, url="about:blank")
        frame_url = self.site.url + "index.html"
        x, y, w, h = self.FRAME
        with open(os.path.join(shots, "host.html"), "w") as f:
            f.write(f"""<!DOCTYPE html><html><head><title>A game host</title></head>
<body style="margin:0; background:#fff"><p style="margin:0; height:{y}px">A game host's page</p>
<iframe src="{frame_url}" allow="fullscreen" style="position:absolute; left:{x}px; top:{y}px; width:{w}px;
 height:{h}px; border:0"></iframe><div style="height:5000px"></div></body></html>""")
        self.server, url = serve.serve(shots)
        self.origin = self.site.url.rstrip("/")
        self.site.browser.open(url + "host.html")

    def close(self):
        self.site.close()
        self.server.shutdown()
        self.server.server_close()

    def game(self, expression):
        """The value of EXPRESSION in the game's frame; None while the frame has no page yet."""
        contexts = [e["params"]["context"] for e in list(self.site.browser.events)
                    if e.get("method") == "Runtime.executionContextCreated"]
        ours = [c["id"] for c in contexts if c["origin"] == self.origin and c.get("auxData", {}).get("isDefault")]
        if not ours:
            return None
        result = self.site.browser.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                             "contextId": ours[-1]})
        if "exceptionDetails" in result:
            raise Failed(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def host_scroll(self):
        return self.site.js("[scrollX, scrollY]")

    def start(self):
        """A click on the frame: the start screen's gesture."""
        s = self.site
        x, y, w, h = self.FRAME
        s.wait("the start screen in the frame", lambda: self.game(START_SHOWN))
        click(s, x + w // 2, y + h // 2)
        s.wait("the game in the frame to draw", lambda: self.game("orbellanWatch.frames") > 0)


def embed(site, shots):
    """In a frame on another origin: a click gives the game the keys, which never scroll the host; Fullscreen works."""
    host = Host(site, shots)
    s = host.site
    try:
        host.start()
        at = host.game("orbellan.ship")
        s.key(*["Right"] * 10, *["Up"] * 10)
        s.wait("20 arrows to move the ship", lambda: (lambda now: now[0] > at[0] and now[1] > at[1])(host.game("orbellan.ship")))
        moved = host.game("orbellan.ship")
        check(host.host_scroll() == [0, 0], f"the arrows scrolled the host to {host.host_scroll()}")
        s.key(*["space"] * 20)
        s.wait("20 Spaces to fire", lambda: host.game("orbellan.soundCount") > 0)
        time.sleep(0.5)
        shots_fired = host.game("orbellan.soundCount")
        check(host.host_scroll() == [0, 0], f"Space scrolled the host to {host.host_scroll()}")
        check(host.game("orbellanWatch.keys.every(k => k.kept)"), "a key in the frame was left to the browser")
        step(f"a click on the frame, 20 arrows and 20 Spaces: ship from {at} to {moved}, {shots_fired} shots, "
             f"host scroll {host.host_scroll()}")
        button = host.game("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                           "(document.getElementById('fullscreen').getBoundingClientRect())")
        click(s, host.FRAME[0] + button[0], host.FRAME[1] + button[1])
        s.wait("the frame to go full screen", lambda: host.game("document.fullscreenElement !== null"))
        s.js("document.exitFullscreen()")
        step("the Fullscreen button in a frame that allows it: full screen")
    finally:
        host.close()


def keyboard_lost(site, shots):
    """The page loses the keyboard during play: the game pauses, and stays paused when it comes back, until p.

    The keyboard is taken away for real: the host's page around the game's frame is clicked (a headless
    browser's one window never loses the focus itself)."""
    host = Host(site, shots)
    s = host.site
    try:
        host.start()
        check(not host.game("orbellan.paused"), "the game starts paused")
        x, y, w, h = host.FRAME
        play = s.shot("play")
        click(s, 700, 500)
        s.wait("the game to pause once its frame lost the keyboard", lambda: host.game("orbellan.paused"))
        s.wait("the pause screen's text", lambda: picture.new(play, s.shot("paused"), "white", (x, y, x + w, y + h))[0] >= 1500)
        frames = host.game("orbellan.frames")
        time.sleep(0.5)
        check(host.game("orbellan.frames") == frames, "frames are drawn while the game is paused")
        step("the host's page clicked: the game paused, its pause screen shown")
        click(s, x + w // 2, y + h // 2)
        s.wait("the frame to have the keyboard again", lambda: host.game("document.hasFocus()"))
        time.sleep(1)
        check(host.game("orbellan.paused"), "the game resumed by itself when its frame got the keyboard back")
        check(host.game("orbellan.frames") == frames, "frames were drawn after the keyboard came back")
        step("the frame clicked again: still paused a second later")
        s.key("p")
        s.wait("p to resume the game", lambda: not host.game("orbellan.paused"))
        s.wait("frames to be drawn again", lambda: host.game("orbellan.frames") > frames)
        step("p: the game plays on")
    finally:
        host.close()


# What the page shows in words over the game (hidden elements have no innerText).
PAGE_WORDS = "document.body.innerText"
CANVAS = "document.querySelector('canvas')"


def canvas_pictures(s, name, expression):
    """The canvas's drawing buffer as pictures, from an expression giving a list of PNG data URLs."""
    pictures = []
    for url in s.js(expression):
        s.count += 1
        path = os.path.join(s.shots, f"{s.count:03d}-{name}.png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(url.split(",", 1)[1]))
        pictures.append(picture.Picture(path))
    return pictures


def words(s, *found):
    """The line of the page's words with one of FOUND in it, or None."""
    return next((line for line in s.js(PAGE_WORDS).splitlines() if any(f in line for f in found)), None)


def picture_lost(s):
    """A lost WebGL context pauses the game under the page's word; given back, the game draws as before.

    The loss and its end are WEBGL_lose_context's, as the browser's own on a GPU reset; a loss that lasts
    gets the page's word to reload."""
    s.wait("frames to follow one another", s.frames_move)
    s.js(f"window.loser = {CANVAS}.getContext('webgl').getExtension('WEBGL_lose_context'), true")
    # The last frame drawn before the loss, read in the same task as the loss: no frame comes between.
    before, = canvas_pictures(s, "before-loss", f"(url => (loser.loseContext(), [url]))({CANVAS}.toDataURL())")
    s.wait("the page's word that the picture was lost", lambda: words(s, "picture was lost"))
    s.wait("the game to pause", lambda: s.js("orbellan.paused"))
    frames = s.js("orbellanWatch.frames")
    time.sleep(1)
    check(s.js("orbellanWatch.frames") == frames, "frames were drawn on the lost context")
    step(f"lost: the page says {words(s, 'picture')!r}, the game paused, no frame drawn in a second")

    # Given back: the time from restoreContext to the first frame drawn again, as the page sees it.
    back_ms = s.js("new Promise(done => { const frames = orbellanWatch.frames, start = performance.now();"
                   " loser.restoreContext(); (function poll() { if (orbellanWatch.frames > frames)"
                   " done(performance.now() - start); else setTimeout(poll, 1); })(); })")
    s.wait("the page's word to go", lambda: not words(s, "picture"))
    paused = s.shot("restored-paused")
    check(s.js("orbellan.paused"), "the game resumed by itself when the picture came back")
    check(picture.blob(paused, "magenta", (0, HEIGHT * 3 // 4, WIDTH, HEIGHT))[0] > 200,
          "the picture given back has no HUD")
    check(picture.blob(paused, "white", HELP_TEXT)[0] >= 1500, "the picture given back has no pause text")
    step(f"restored: a frame drawn {back_ms:.0f} ms after restoreContext, the HUD and the pause text over it,"
         " the game still paused")

    # The ships' glows flicker, their colours swapped from one frame to the next: of the first two frames
    # after the resume, one flickers as the frame before the loss did. (While paused, the pause text is
    # written every pass, and counts as a frame drawn: the frames are counted from the resume on.)
    s.js("window.resumed = new Promise(done => { const shots = []; let last = -1; (function poll() {"
         " const now = orbellanWatch.frames; if (last < 0) { if (!orbellan.paused) last = now; }"
         f" else if (now == last + 1) {{ shots.push({CANVAS}.toDataURL()); last = now; }}"
         " else if (now > last) { shots.length = 0; last = now; }"
         " if (shots.length == 2) done(shots); else setTimeout(poll, 1); })(); }), true")
    s.key("p")
    after = canvas_pictures(s, "after-resume", "resumed")
    check(not s.js("orbellan.paused"), "p did not resume the game")
    off, worst = min(compare_pictures.off_blocks(before, a) for a in after)
    step(f"resumed: {off} blocks of {compare_pictures.BLOCK}x{compare_pictures.BLOCK} off by more than"
         f" {compare_pictures.BLOCK_TOLERANCE} from the frame before the loss (largest difference {worst:.0f})")
    check(off <= compare_pictures.OFF_BLOCKS, f"the picture given back differs from the one before the loss")
    at = s.wait("the ship to show", s.ship)
    s.key("Right", "Right", "Right", "Right")
    s.wait("4 x Right to move the ship", lambda: (lambda now: now and now[0] - at[0] >= 55)(s.ship()))
    step("keys act: 4 x Right moved the ship")

    s.js("loser.loseContext(), true")
    start = time.monotonic()
    s.wait("the page's word to reload", lambda: words(s, "reload"))
    step(f"not given back: {time.monotonic() - start:.1f} s later the page says {words(s, 'reload')!r}")
    check(s.js("orbellan.paused && orbellan.exitStatus === null"), "the game is not paused, or it ended")


# Ways a page is hidden and shown, and frames delivered, in any order: run in the page, with the page's
# visibility overridden to send a visibilitychange of our own (frame() waits for the next browser frame).
HIDINGS = {
    "hidden, a frame, shown": "hide(); await frame(); show();",
    "hidden and shown at once, then a frame": "hide(); show(); await frame();",
    "hidden from inside a frame, shown from the next": "await frame(); hide(); await frame(); show();",
    "hidden twice, a frame, shown twice": "hide(); hide(); await frame(); show(); show();",
}
HIDING_SETUP = """
(() => {
  let hidden = false;
  Object.defineProperty(document, "hidden", {configurable: true, get: () => hidden});
  Object.defineProperty(document, "visibilityState", {configurable: true, get: () => hidden ? "hidden" : "visible"});
  const tell = (value) => { hidden = value; document.dispatchEvent(new Event("visibilitychange")); };
  window.hide = () => tell(true);
  window.show = () => tell(false);
  window.frame = () => new Promise(requestAnimationFrame);
  return true;
})()
"""
HIDING_ROUNDS = 20


def hiding(s):
    """Hiding and showing the page never ends the game, whatever the order of frames and events."""
    def still_playing(what):
        check(s.js("orbellan.exitStatus === null") and not words(s, "ended"), f"{words(s, 'ended')!r} {what}")

    s.wait("frames to follow one another", s.frames_move)
    s.js(HIDING_SETUP)
    for what, sequence in HIDINGS.items():
        for round in range(HIDING_ROUNDS):
            s.js(f"(async () => {{ {sequence} await frame(); await frame(); return true; }})()")
            still_playing(f"after {round + 1} x {what}")
        step(f"{HIDING_ROUNDS} x {what}: the game has not ended")
    # The browser freezes the page and wakes it; then a screenshot and a resize, as a tab brought back.
    # (Headless, a page woken gets its frames only as something asks for a picture: last, then.)
    sizes = ((640, 480), (WIDTH, HEIGHT))
    for round in range(HIDING_ROUNDS):
        s.browser.send("Page.setWebLifecycleState", {"state": "frozen"})
        s.browser.send("Page.setWebLifecycleState", {"state": "active"})
        s.shot("woken")
        s.browser.resize(*sizes[round % 2])
        still_playing(f"after {round + 1} freezes")
    step(f"{HIDING_ROUNDS} x frozen, active, a screenshot and a resize: the game has not ended")
    # A hidden page took the keyboard from the player, which pauses the game; the player resumes it.
    check(s.js("orbellan.paused"), "the game plays on after the page was hidden")
    s.key("p")
    s.wait("frames to follow one another", s.frames_move)
    step("the hidden page paused the game; p resumes it")


def large_page(s):
    """A page larger than the drawing buffer the browser gives: the window is the buffer, the HUD whole.

    What a page of 8000 x 8000 shows, at a fifth of its size, is what a page of 1600 x 1600 shows: the
    scene in the middle, the HUD's bars and lines in the same places."""
    webgl = f"{CANVAS}.getContext('webgl')"

    def page(side, scale):
        s.browser.send("Emulation.setDeviceMetricsOverride", {"width": side, "height": side, "deviceScaleFactor": 1,
                                                              "mobile": False})
        s.wait(f"the canvas to be {side}x{side}", lambda: s.js(f"[{CANVAS}.width, {CANVAS}.height]") == [side, side])
        buffer = s.js(f"(g => [g.drawingBufferWidth, g.drawingBufferHeight])({webgl})")
        s.wait(f"the viewport to be the drawing buffer, {buffer}",
               lambda: s.js(f"(g => Array.from(g.getParameter(g.VIEWPORT)))({webgl})") == [0, 0, *buffer])
        s.wait("frames to follow one another", s.frames_move)
        s.count += 1
        path = os.path.join(s.shots, f"{s.count:03d}-page-{side}.png")
        data = s.browser.send("Page.captureScreenshot", {"format": "png", "clip": {
            "x": 0, "y": 0, "width": side, "height": side, "scale": scale}})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        step(f"a {side}x{side} page: a drawing buffer of {buffer[0]}x{buffer[1]}, the viewport the same")
        return picture.Picture(path)

    small = page(1600, 1)
    large = page(8000, 0.2)
    glow = picture.largest(large, "glow", large.everything())
    check(glow[0] > 0 and abs(glow[1] - 800) <= 16 and abs(glow[2] - 800) <= 16,
          f"the ship's glow is at ({glow[1]:.0f}, {glow[2]:.0f}), not the middle of the page")
    # The bars are drawn in the scene's own units, and scale with it; a line of text starts at its raster
    # position, which scales, though its letters keep their size in pixels: its left end and its baseline.
    for what, kind, region, ends in (("the energy bar", "magenta", (0, 800, 1600, 1600), (3, 4, 5, 6)),
                                     ("the difficulty line", "green", (0, 0, 1600, 800), (3, 6))):
        expected, seen = picture.blob(small, kind, region), picture.blob(large, kind, region)
        check(expected[0] > 0 and seen[0] > 0 and all(abs(expected[i] - seen[i]) <= 3 for i in ends),
              f"{what} is at {seen[3:]} on the large page, not at {expected[3:]}")
        step(f"{what} at {[int(seen[i]) for i in ends]} (on the 1600 page {[int(expected[i]) for i in ends]})")


def held_input(s):
    """The mouse button let go while paused fires no more; toggles held with repeats toggle once.

    The left button let go while paused stops the fire (no shot in the two seconds after p resumes), held
    through the pause it fires on; p, F3 and z held with the browser's auto-repeat act once per press,
    while a held arrow and a held Space act on every repeat."""
    def shots_in_two_seconds():
        before = s.js("orbellan.soundCount")
        time.sleep(2)
        return s.js("orbellan.soundCount") - before

    def toggle_pause(key):
        paused = s.js("orbellan.paused")
        s.key(key)
        s.wait(f"{key} to {'resume' if paused else 'pause'}", lambda: s.js("orbellan.paused") != paused)

    sounds = s.js("orbellan.soundCount")
    s.browser.mouse_button(True, CENTRE_X, CENTRE_Y)
    s.wait("the held button to fire", lambda: s.js("orbellan.soundCount") > sounds)
    toggle_pause("p")
    s.browser.mouse_button(False, CENTRE_X, CENTRE_Y)
    toggle_pause("p")
    fired = shots_in_two_seconds()
    check(fired == 0, f"the button let go while paused fired {fired} shots in the two seconds after p resumed")
    step(f"button pressed, p, let go, p: {fired} shots in the next two seconds")

    # Held through the pause, it fires on: shot after shot, however slowly a busy machine draws its frames.
    s.browser.mouse_button(True, CENTRE_X, CENTRE_Y)
    toggle_pause("p")
    toggle_pause("p")
    sounds = s.js("orbellan.soundCount")
    s.wait("the button held through the pause to fire on", lambda: s.js("orbellan.soundCount") >= sounds + 2)
    s.browser.mouse_button(False, CENTRE_X, CENTRE_Y)
    step("button held through p and p: fires on")

    # Held for different numbers of repeats, odd and even: each hold toggles once.
    for key, repeats in (("p", 7), ("p", 8), ("F3", 6), ("F3", 9)):
        paused = s.js("orbellan.paused")
        s.browser.key(key, repeats=repeats)
        time.sleep(0.3)
        check(s.js("orbellan.paused") != paused, f"{key} held through {repeats} repeats left paused {paused}")
        step(f"{key} held through {repeats} repeats: paused {not paused}")

    recharge_text = (CENTRE_X - 250, HEIGHT * 3 // 4, CENTRE_X + 250, HEIGHT)
    recharge_on = lambda: picture.blob(s.shot("recharge"), "cyan", recharge_text)[0] >= 100
    check(not recharge_on(), "recharge mode is on before z")
    for repeats in (7, 8):
        s.browser.key("z", repeats=repeats)
        s.wait(f"z held through {repeats} repeats to turn recharge mode on", recharge_on)
        time.sleep(0.3)
        check(recharge_on(), f"z held through {repeats} repeats left recharge mode off")
        s.key("z")
        s.wait("a tap of z to turn recharge mode off", lambda: not recharge_on())
        step(f"z held through {repeats} repeats: recharge mode on, once")

    x = s.js("orbellan.ship[0]")
    s.browser.key("Right", repeats=7)
    moved = round((s.js("orbellan.ship[0]") - x) / SHIP_STEP)
    check(moved == 8, f"the right arrow held through 7 repeats moved the ship {moved} steps, not 8")
    step(f"right arrow held through 7 repeats: {moved} steps")
    # Held, Space fires again once the laser's cool-down, counted in frames, has run out.
    sounds = s.js("orbellan.soundCount")
    s.browser.key_down("space")

    def repeat_and_count():
        time.sleep(0.04)
        s.browser.key_down("space", repeat=True)
        return s.js("orbellan.soundCount") >= sounds + 2
    s.wait("Space held to fire twice", repeat_and_count)
    s.browser.key_up("space")
    step("Space held: fires again and again")


# Phones held upright and sideways, in CSS pixels (at a device pixel ratio of 3).
PHONES = ((390, 844), (844, 390))
TOUCH_LABELS = ("Move", "Fire", "Shield recharge", "Forward", "Back", "Pause", "New game")
CONTROLS_SHOWN = "(e => !e.hidden && e.getClientRects().length > 0)(document.getElementById('touch'))"
# Runs in the page before its scripts: every long-press menu the browser was about to open, and whether the
# page kept it closed.
MENUS = """(() => {
  const menus = (window.orbellanMenus = []);
  addEventListener("contextmenu", (e) => setTimeout(() => menus.push(e.defaultPrevented)));
  // When the page had the last touch moved and lifted, by its own clock.
  const touched = (window.orbellanTouched = {move: 0, end: 0});
  addEventListener("touchmove", (e) => (touched.move = e.timeStamp), true);
  addEventListener("touchend", (e) => (touched.end = e.timeStamp), true);
})();"""


def touches(s, kind, *points):
    """Real touch points on the screen, one finger each: touchStart, touchMove (every finger still down),
    touchEnd or touchCancel (every finger)."""
    s.browser.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
        {"x": x, "y": y, "id": finger} for finger, (x, y) in enumerate(points)]})


def control(s, label):
    """The middle of the touch control named LABEL and its size, in CSS pixels."""
    return s.js(f"(r => [r.x + r.width / 2, r.y + r.height / 2, r.width, r.height])"
                f"(document.querySelector('[aria-label=\"{label}\"]').getBoundingClientRect())")


def held(s, seconds, *fingers, moved=(0, 0), frames=0):
    """Fingers put down on the screen, the first then dragged by MOVED, held SECONDS, and on a slow page
    until FRAMES frames have passed once a held key repeats, then lifted; the milliseconds held."""
    touches(s, "touchStart", *fingers)
    dragged = ((fingers[0][0] + moved[0], fingers[0][1] + moved[1]), *fingers[1:])
    touches(s, "touchMove", *dragged)
    begun = time.monotonic()
    time.sleep(REPEAT_DELAY_MS / 1000)
    repeating = s.js("orbellanWatch.frames")
    s.wait(f"{frames} frames of repeats", lambda: s.js("orbellanWatch.frames") - repeating >= frames)
    time.sleep(max(0.0, seconds - (time.monotonic() - begun)))
    touches(s, "touchEnd")
    return (time.monotonic() - begun) * 1000


def touch_play(site, shots):
    """On a phone, upright and sideways: a tap starts, an on-screen pad plays as a game controller does.

    Move, a stick where the thumb lands, steps the ship once then repeats; Fire held fires on; the buttons
    do what their keys do; two thumbs at once; a cancelled touch lets go; a key hides the pad, a touch
    brings it back; the browser's swipes, pinch and long press change nothing on the page."""
    for width, height in PHONES:
        s = Session(site, shots, start=False, phone=(width, height), scripts=(MENUS,))
        try:
            touch_session(s, width, height)
            check(not s.errors(), f"the page reported errors: {s.errors()}")
        finally:
            s.close()


def touch_session(s, width, height):
    def ship():
        return s.js("orbellan.ship")

    def steps(since):
        return tuple(round((b - a) / SHIP_STEP, 3) for a, b in zip(since, ship()))

    where = f"{width}x{height}"
    s.wait("the start screen", lambda: s.js(START_SHOWN))
    check("Touch screen" in s.js("document.getElementById('start').innerText"),
          "the start screen of a touch screen does not tell of the touch controls")
    # The right button on the start screen, where no control takes the input: the browser's menu stays
    # shut on the whole page. (Emulated long presses ask for no menu; one is pressed in play below.)
    mouse(s, "mousePressed", width // 2, height // 4, "right")
    mouse(s, "mouseReleased", width // 2, height // 4, "right")
    time.sleep(0.5)
    menus = s.js("orbellanMenus")
    check(menus and all(menus), f"the browser's menu on the start screen: opened or never asked for {menus}")
    check(not s.js("orbellan.started"), "the right button started the game")
    step(f"{where}: the right button on the start screen: the browser's menu kept shut")
    tap(s, width // 2, height // 2)
    s.wait("the tap to start the game", lambda: s.js("orbellanWatch.frames") > 0)
    s.wait("the tap to let the sound out", lambda: s.js("Module.orbellanSound.context.state") == "running")
    check(s.js(CONTROLS_SHOWN), "the touch controls are not shown after the first tap")
    check(s.js("orbellan.soundCount") == 0 and ship() == START_SHIP, "the starting tap reached the game")
    sizes = {label: control(s, label)[2:] for label in TOUCH_LABELS[1:]}
    check(all(min(size) >= 48 for size in sizes.values()), f"touch targets under 48 px: {sizes}")
    step(f"{where}: a tap started the game and let the sound out; the controls show, each at least 48 px")

    move = control(s, "Move")[:2]
    fire = control(s, "Fire")[:2]
    for direction, drag, expected in (("right", (70, 0), (1, 0, 0)), ("left", (-70, 0), (-1, 0, 0)),
                                      ("up", (0, -70), (0, 1, 0)), ("down", (0, 70), (0, -1, 0))):
        at = ship()
        touches(s, "touchStart", move)
        touches(s, "touchMove", (move[0] + drag[0], move[1] + drag[1]))
        # The first step, and how long the page had seen the stick pushed by then: a page stalled past the
        # repeat delay (a loaded machine) may rightly catch up on repeats in the same reading.
        first = s.wait(f"Move {direction} to step the ship", lambda: steps(at) if any(steps(at)) else None)
        first_seen = s.js("performance.now() - orbellanTouched.move")
        time.sleep(0.8)
        touches(s, "touchEnd")
        time.sleep(0.3)
        moved = steps(at)
        time.sleep(0.5)
        check(steps(at) == moved, f"the ship moved on after Move was let go {direction}")
        # Held as long as the page saw it held; the reading after the lift may still send the repeats
        # that fell due since the reading before, as many as a reading sends.
        seen = s.js("orbellanTouched.end - orbellanTouched.move")
        most = 2 + (seen - REPEAT_DELAY_MS) // REPEAT_INTERVAL_MS + PAD_MAX_REPEATS_PER_READING
        count = sum(m * e for m, e in zip(moved, expected))
        check(first == expected or first_seen >= REPEAT_DELAY_MS,
              f"Move {direction}: {first} steps {first_seen:.0f} ms after the push, not one step {expected}")
        check(3 <= count <= most and moved == tuple(count * e for e in expected),
              f"Move held {direction} {seen:.0f} ms moved the ship {moved} steps, not 3 to {most:.0f} {expected}")
    step(f"{where}: Move held 1 s right, left, up, down: one step, then repeats, none once let go")

    sounds = s.js("orbellan.soundCount")
    # Held 1.5 s, and for frames enough for the laser's cool-down (counted in frames) to pass three
    # times once the press repeats: a slow page fires as often per frame.
    seen = held(s, 1.5, fire, frames=3 * FIRE_COOLDOWN_FRAMES)
    time.sleep(0.3)
    fired = s.js("orbellan.soundCount") - sounds
    check(fired >= 3 and s.js("orbellan.lastSound") == "Laser.wav", f"Fire held {seen:.0f} ms: {fired} laser shots")
    time.sleep(0.5)
    check(s.js("orbellan.soundCount") - sounds == fired, "Fire went on firing once let go")
    at, sounds = ship(), s.js("orbellan.soundCount")
    held(s, 1.2, move, fire, moved=(70, 0), frames=FIRE_COOLDOWN_FRAMES)
    time.sleep(0.3)
    check(steps(at)[0] >= 3 and s.js("orbellan.soundCount") - sounds >= 2,
          f"Move and Fire held together: {steps(at)} steps, {s.js('orbellan.soundCount') - sounds} shots")
    step(f"{where}: Fire held {seen:.0f} ms fired {fired} shots and stopped; Move and Fire together steer and fire")

    # Where the HUD says whether the shield recharges: cyan when on.
    recharge_line = (0, int(height * 3 * 0.79), width * 3, int(height * 3 * 0.86))
    recharge_on = lambda: picture.blob(s.shot("recharge"), "cyan", recharge_line)[0] >= 200
    check(not recharge_on(), "the shield recharge is on before Shield recharge was touched")
    for label, done in (
            ("Shield recharge", recharge_on), ("Shield recharge", lambda: not recharge_on()),
            ("Forward", lambda: steps(at) == (0, 0, -1)), ("Back", lambda: steps(at) == (0, 0, 1)),
            ("Pause", lambda: s.js("orbellan.paused")), ("Pause", lambda: not s.js("orbellan.paused")),
            ("New game", lambda: ship() == START_SHIP)):
        at = ship()
        tap(s, *control(s, label)[:2])
        s.wait(f"{label} to do what its key does", done)
        time.sleep(0.3)
        check(done(), f"{label} did more than its key does")
    step(f"{where}: Shield recharge on and off, Forward, Back, Pause and again, New game: each as its key")

    # A finger taken away by the system lets go of what it held.
    touches(s, "touchStart", move, fire)
    touches(s, "touchMove", (move[0] + 70, move[1]), fire)
    time.sleep(0.8)
    touches(s, "touchCancel")
    time.sleep(0.3)
    at, sounds = ship(), s.js("orbellan.soundCount")
    time.sleep(1)
    check(ship() == at and s.js("orbellan.soundCount") == sounds, "a cancelled touch went on moving or firing")
    step(f"{where}: cancelled touches let go of Move and Fire")

    s.key("Left")
    s.wait("a key to hide the touch controls", lambda: not s.js(CONTROLS_SHOWN))
    at, sounds = ship(), s.js("orbellan.soundCount")
    tap(s, width // 2, height // 3)
    s.wait("a touch to bring the touch controls back", lambda: s.js(CONTROLS_SHOWN))
    time.sleep(0.5)
    check(ship() == at and s.js("orbellan.soundCount") == sounds, "the touch that brought the controls back fired")
    step(f"{where}: a key hid the controls; a touch brought them back and did nothing else")

    page = "[location.href, history.length, scrollX, scrollY, visualViewport.scale, document.scrollingElement.scrollTop]"
    before = s.js(page)
    middle = (width // 2, height // 2)
    for what, start, end in (("from the left edge", (1, height // 2), (width - 1, height // 2)),
                             ("from the right edge", (width - 1, height // 2), (1, height // 2)),
                             ("from the top edge", (width // 2, 1), (width // 2, height - 1)),
                             ("from the bottom edge", (width // 2, height - 1), (width // 2, 1))):
        touches(s, "touchStart", start)
        for i in range(1, 9):
            touches(s, "touchMove", tuple(a + (b - a) * i // 8 for a, b in zip(start, end)))
            time.sleep(0.02)
        touches(s, "touchEnd")
    touches(s, "touchStart", (middle[0] - 20, middle[1]), (middle[0] + 20, middle[1]))
    for spread in range(40, 160, 20):
        touches(s, "touchMove", (middle[0] - spread, middle[1]), (middle[0] + spread, middle[1]))
        time.sleep(0.02)
    touches(s, "touchEnd")
    held(s, 1.5, (width * 3 // 4, height // 4))  # a long press
    time.sleep(0.5)
    check(s.js(page) == before, f"swipes, a pinch and a long press changed the page from {before} to {s.js(page)}")
    check(all(s.js("orbellanMenus")), f"a long press opened the browser's menu: {s.js('orbellanMenus')}")
    check(s.js("orbellan.exitStatus === null && orbellan.started"), "the game ended after swipes and a pinch")
    s.wait("frames to move on", s.frames_move)
    step(f"{where}: swipes from each edge, a pinch and a long press: no navigation, scroll, zoom or menu")


# One step of the ship per key press, in world units; a held key repeats first after the delay, then at
# the interval, as X and the pads repeat it.
SHIP_STEP = 0.25
REPEAT_DELAY_MS = 660
REPEAT_INTERVAL_MS = 40
# The most repeats of a held key one reading of the pads sends.
PAD_MAX_REPEATS_PER_READING = 6
# Frames the laser takes to be ready again after a shot.
FIRE_COOLDOWN_FRAMES = 10

SCENARIOS = [frames, arrows, fire, pause, new_game, keys_kept, escape, resize, missing_texture, gamepad,
             start_screen, loading, failures, security_policy, embed, keyboard_lost, picture_lost, hiding,
             large_page, held_input, touch_play]
# The scenarios that make their own browsers.
OWN_SESSIONS = {missing_texture, start_screen, loading, failures, security_policy, embed, keyboard_lost,
                touch_play}
# Scripts a scenario's page runs before its own, after the watch.
PAGE_SCRIPTS = {gamepad: (PADS,)}


def run(scenario, site, shots):
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    print(f"web e2e: {scenario.__name__}: {scenario.__doc__.splitlines()[0]}", flush=True)
    ok = False
    try:
        if scenario in OWN_SESSIONS:
            scenario(site, shots)
        else:
            s = Session(site, shots, scripts=PAGE_SCRIPTS.get(scenario, ()))
            try:
                scenario(s)
                check(not s.errors(), f"the page reported errors: {s.errors()}")
            finally:
                s.close()
        ok = True
    except (Failed, browser.BrowserError) as e:
        print(f"web e2e: {scenario.__name__}: FAILED: {e}", flush=True)
    except Exception:  # a fault of the test itself is still a failure, with its trace
        traceback.print_exc()
    if ok:
        shutil.rmtree(shots)
        print(f"web e2e: {scenario.__name__}: PASS", flush=True)
    else:
        print(f"web e2e: {scenario.__name__}: screenshots kept in {shots}", flush=True)
    return ok


def main(argv):
    if len(argv) < 2 or not os.path.isfile(os.path.join(argv[1], "index.html")):
        raise SystemExit(__doc__)
    site = os.path.abspath(argv[1])
    by_name = {s.__name__: s for s in SCENARIOS}
    unknown = [n for n in argv[2:] if n not in by_name]
    if unknown:
        raise SystemExit(f"e2e.py: no scenario {unknown}; there are {list(by_name)}")
    chosen = [by_name[n] for n in argv[2:]] or SCENARIOS
    work = os.path.join(os.path.dirname(site), "web-e2e")
    failed = [s.__name__ for s in chosen if not run(s, site, os.path.join(work, s.__name__))]
    if failed:
        print(f"web e2e: FAILED: {' '.join(failed)}", flush=True)
        return 1
    print(f"web e2e: all {len(chosen)} scenarios passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
