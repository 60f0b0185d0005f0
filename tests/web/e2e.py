#!/usr/bin/env python3
"""The web build end to end in Debian's Chromium: the page served on 127.0.0.1, real key presses through
the browser's input system, screenshots of what the page shows. Each scenario gets a browser of its own.

  e2e.py SITE [SCENARIO...]     SITE is the directory of the page (index.html and what it loads)

Prints each scenario's steps and PASS or FAIL; exits 1 when one failed. Screenshots are taken into
SITE/../web-e2e/SCENARIO, kept when the scenario fails and removed when it passes.
"""
import os
import shutil
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
# The source tree gets no compiled copies of the modules below.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import browser  # noqa: E402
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


class Failed(Exception):
    pass


class Session:
    """One browser on the game's page, and the screenshots taken of it."""

    def __init__(self, site, shots, query="", scripts=(), data_delay=0.0):
        self.shots = shots
        self.count = 0
        self.server, url = serve.serve(site, data_delay=data_delay)
        self.browser = browser.Browser(WIDTH, HEIGHT)
        for script in (WATCH, *scripts):
            self.browser.before_load(script)
        self.browser.open(url + "index.html" + query)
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
    """The canvas fills the window, the title is the game's, and frames are drawn one after another."""
    check(s.js("document.title") == TITLE, f"the page's title is {s.js('document.title')!r}")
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


# One step of the ship per key press, in world units; a held key repeats first after the delay, then at
# the interval, as X and the pads repeat it.
SHIP_STEP = 0.25
REPEAT_DELAY_MS = 660
REPEAT_INTERVAL_MS = 40

SCENARIOS = [frames, arrows, fire, pause, new_game, keys_kept, escape, resize, missing_texture, gamepad, held_input]
# Scripts a scenario's page runs before its own, after the watch.
PAGE_SCRIPTS = {gamepad: (PADS,)}


def run(scenario, site, shots):
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    print(f"web e2e: {scenario.__name__}: {scenario.__doc__.splitlines()[0]}", flush=True)
    ok = False
    try:
        if scenario is missing_texture:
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
