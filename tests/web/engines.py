#!/usr/bin/env python3
"""The page end to end in two more browser engines: Firefox ESR (over WebDriver BiDi) and WebKitGTK (over
W3C WebDriver), each in a window on a private Xvfb with a throwaway home, the page served on 127.0.0.1.

  engines.py SITE [ENGINE...]     SITE is the directory of the page; ENGINE is firefox or webkit (both)

In each engine, one game through real key presses from the engine's driver: the start screen (when the page
has one) takes the first key and passes it to no one, frames are drawn, the arrows move the ship, Space fires,
p pauses and resumes, F2 starts a new game, Esc ends it and the page says so. Outcomes are read from the
page's window.orbellan. Prints each step, what an engine cannot do here and why, the engine's first frame,
frames a second and time taken, and PASS or FAIL per engine; exits 1 when one failed. Every wait gives
up after E2E_WAIT_SECONDS (60), as in the Chromium tests.
"""
import os
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
# The source tree gets no compiled copies of the modules below.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import e2e  # noqa: E402
import firefox  # noqa: E402
import sandbox  # noqa: E402
import serve  # noqa: E402
import webkit  # noqa: E402

WIDTH, HEIGHT = 800, 600
# Keys by the values WebDriver gives them, in BiDi as in the classic protocol.
KEYS = {"Left": "\ue012", "Up": "\ue013", "Right": "\ue014", "Down": "\ue015", "Escape": "\ue00c",
        "F2": "\ue032", "space": " ", "p": "p"}
# One press of an arrow moves the ship this far, in world units.
SHIP_STEP = 0.25
# Frames drawn, read so that a page whose game is not yet loaded counts none.
FRAMES = "(() => { try { return orbellan.frames; } catch (e) { return 0; } })()"
# Whether the start screen shows: there, laid out, neither hidden nor faded out.
START_SHOWN = ("(e => !!e && e.getClientRects().length > 0 && "
               "(s => s.visibility != 'hidden' && s.opacity > 0)(getComputedStyle(e)))"
               "(document.getElementById('start'))")
ENGINES = {"firefox": firefox.Firefox, "webkit": webkit.WebKit}
ERRORS = (firefox.FirefoxError, webkit.WebKitError, sandbox.SandboxError, OSError)


# A failed check, and the checks and waits, as the Chromium tests have them.
Failed, check = e2e.Failed, e2e.check


class Tour:
    """One engine's browser on the game's page, and what was measured of it."""

    def __init__(self, browser, url):
        self.browser = browser
        self.url = url
        self.measured = {}

    def js(self, expression):
        return self.browser.js(expression)

    def key(self, *names):
        self.browser.keys([KEYS[name] for name in names])

    wait = e2e.Session.wait

    def ship(self):
        return self.js("orbellan.ship")

    def frames_move(self, seconds=0.5):
        before = self.js(FRAMES)
        time.sleep(seconds)
        return self.js(FRAMES) > before


def position(xyz):
    return "(" + ", ".join(f"{v:g}" for v in xyz) + ")"


def step(text):
    print(f"web engines:   {text}", flush=True)


# --- the steps of the tour, in the order a player meets them

def start(t):
    """The page opens on its start screen, which the first key takes; a page without one starts at once."""
    opened = time.monotonic()
    t.browser.open(t.url + "index.html")
    # The start screen shows once everything is in place; a page without one draws the game at once.
    t.wait("the start screen or a first frame", lambda: t.js(f"{START_SHOWN} || {FRAMES} > 0"))
    # The engine's window has the keyboard, as a player's window has: a page that pauses when it loses it
    # must have had it.
    check(t.js("document.hasFocus()"), "the page does not have the keyboard")
    if not t.js(START_SHOWN):
        check(not t.js("!!document.getElementById('start')"),
              "frames were drawn before the start screen's gesture")
        step("no start screen on this page: the game started with it")
        t.measured["first frame"] = t.js("orbellan.firstFrameMs")
        return
    t.measured["start screen"] = (time.monotonic() - opened) * 1000
    time.sleep(1)
    check(t.js(START_SHOWN), "the start screen went away by itself")
    check(t.js(f"[orbellan.started, {FRAMES}]") == [False, 0],
          f"before the gesture the game's process started or drew: {t.js(f'[orbellan.started, {FRAMES}]')}")
    step("start screen shown, the game not started and no frame drawn for a second")
    # Space as the gesture: were it passed on to the game, it would fire a shot and ask for its sound.
    pressed = time.monotonic()
    t.key("space")
    t.wait("the gesture to start the game and its first frame",
           lambda: t.js(f"orbellan.started && {FRAMES} > 0"))
    t.measured["gesture to first frame"] = (time.monotonic() - pressed) * 1000
    t.measured["first frame"] = t.js("orbellan.firstFrameMs")
    t.wait("the start screen to go", lambda: not t.js(START_SHOWN))
    time.sleep(0.5)
    check(t.js("orbellan.soundCount") == 0, "the start screen's key (Space) was passed to the game: it fired")
    step("Space on the start screen: the game started, the start screen gone, no shot fired by that key")


def touch(t):
    """The touch controls are toured in Chromium's phone emulation (e2e.py touch_play); here the engine's
    desktop build is asked whether a page could hear a touch at all, and why it is not toured says so."""
    events, points = t.js("['ontouchstart' in window, navigator.maxTouchPoints]")
    if not events or points == 0:
        step(f"touch not toured: this desktop build gives the page no touch screen (touch events: {events}, "
             f"touch points: {points}), so no touch from its driver can reach the touch controls")
    else:
        step(f"touch not toured: the driver's touch actions are not sent here (touch points: {points}); "
             f"the touch controls are toured in Chromium's phone emulation")


def frames(t):
    """Frames follow one another; how many a second, at the page's size."""
    before = t.js(FRAMES)
    time.sleep(3)
    drawn = t.js(FRAMES) - before
    t.measured["frames a second"] = drawn / 3
    check(drawn >= 5, f"{drawn} frames drawn in 3 seconds")
    size = t.js("[innerWidth, innerHeight]")
    check(size == [WIDTH, HEIGHT], f"the page is {size}, not {WIDTH}x{HEIGHT}")
    step(f"{drawn} frames in 3 s at {WIDTH}x{HEIGHT}")


def arrows(t):
    """Four presses of an arrow move the ship one world unit the way the arrow points."""
    for key, axis, sign in (("Right", 0, 1), ("Left", 0, -1), ("Up", 1, 1), ("Down", 1, -1)):
        at = t.ship()
        t.key(key, key, key, key)
        expected = [a + (4 * SHIP_STEP * sign if i == axis else 0) for i, a in enumerate(at)]
        t.wait(f"4 x {key} to move the ship from {at} to {expected}",
               lambda: all(abs(a - e) < 1e-3 for a, e in zip(t.ship(), expected)))
        time.sleep(0.3)
        check(t.ship() == expected, f"4 x {key} moved the ship on to {t.ship()}")
        step(f"4 x {key}: ship from {position(at)} to {position(expected)}")


def fire(t):
    """Space fires: the game asks for the laser's sound, played once the player has pressed a key."""
    asked = t.js("orbellan.soundCount")
    t.key("space")
    t.wait("Space to fire the laser", lambda: t.js("orbellan.soundCount") > asked)
    check(t.js("orbellan.lastSound") == "Laser.wav", f"Space asked for {t.js('orbellan.lastSound')}")
    check(t.js("orbellan.soundAllowed"), "the keys pressed did not let the page's sound start")
    step("Space: a laser shot, its sound asked for, the page's sound let start by the keys")
    # A second shot once the waves are surely decoded: the page plays what it has.
    time.sleep(1)
    t.key("space")
    t.wait("the page to start the laser's sound", lambda: t.js("orbellan.soundsPlayed") > 0)
    played = t.js("orbellan.lastSoundPlayed")
    check(played == "Laser.wav", f"the page played {played}")
    clock = "(c => [c.state, c.currentTime])(Module.orbellanSound.context)"
    state, first = t.js(clock)
    time.sleep(0.5)
    later = t.js(clock)[1]
    if state == "running" and later > first:
        step(f"the laser's sound started, its audio context running ({later - first:.2f} s in 0.5 s)")
        return
    # Without an audio device an engine's audio context never runs, though the keys count as the player's
    # (the page asked it to resume): what it plays is never heard.
    check(t.js("navigator.userActivation.hasBeenActive"), "the engine did not count the keys as the player's")
    step(f"sound: the audio context stays {state} (its clock {first:.2f} s, then {later:.2f} s) though the "
         "keys counted as the player's: no audio device here; the sound was started, its playing not checked")


def pause(t):
    """p pauses: no frame, and the arrows and Space do nothing; p again resumes and frames follow."""
    t.key("p")
    t.wait("p to pause the game", lambda: t.js("orbellan.paused"))
    # The frame the game had asked for before p came may still be drawn.
    t.wait("the frames to stop", lambda: not t.frames_move())
    state = "[orbellan.ship, orbellan.soundCount]"
    drawn, before = t.js(FRAMES), t.js(state)
    t.key("Right", "space")
    time.sleep(1)
    check(t.js(FRAMES) == drawn, f"{t.js(FRAMES) - drawn} frames drawn in a second of pause")
    check(t.js(state) == before, f"Right and Space in pause moved the ship or fired: {before} became {t.js(state)}")
    step("p: paused, no frame drawn for a second, Right and Space did nothing")
    t.key("p")
    t.wait("p again to resume the game", lambda: not t.js("orbellan.paused"))
    t.wait("frames to follow one another again", t.frames_move)
    step("p again: resumed, frames drawn")


def new_game(t):
    """F2 starts a new game: the ship back where a game starts."""
    home = t.measured["ship at start"]
    t.key(*["Right"] * 4)
    t.wait("the ship to move right", lambda: t.ship() != home)
    t.key("F2")
    t.wait(f"F2 to put the ship back at {home}", lambda: t.ship() == home)
    check(t.js("!orbellan.paused && !orbellan.gameOver"), "the new game is not in play")
    t.wait("frames in the new game", t.frames_move)
    step(f"F2: a new game, the ship back at {position(home)}")


def escape(t):
    """Esc ends the game: no more frames, and the page says so."""
    t.key("Escape")
    t.wait("Esc to end the game", lambda: t.js("orbellan.exitStatus") == 1)
    # What the page shows in words: its text as rendered, without what is hidden.
    t.wait("the page to say the game has ended", lambda: "ended" in t.js("document.body.innerText"))
    text = t.js("document.body.innerText")
    drawn = t.js(FRAMES)
    time.sleep(1)
    check(t.js(FRAMES) == drawn, "frames are drawn after Esc")
    step(f"Esc: the game ended, the page says {' '.join(text.split())!r}")


STEPS = [start, touch, frames, arrows, fire, pause, new_game, escape]


def tour(browser, url):
    t = Tour(browser, url)
    for part in STEPS:
        if part is arrows:
            t.measured["ship at start"] = t.ship()
        part(t)
    check(not browser.errors, f"the page reported errors: {browser.errors}")
    step(f"no error reported by the page {browser.errors_seen}")
    return t.measured


def run(name, site):
    engine = ENGINES[name]
    print(f"web engines: {engine.name}: the game's tour", flush=True)
    began = time.monotonic()
    server, url = serve.serve(site)
    browser = None
    ok = False
    try:
        browser = engine(WIDTH, HEIGHT)
        step(f"{engine.name} {browser.version} up in {time.monotonic() - began:.1f} s")
        measured = tour(browser, url)
        ok = True
    except (Failed, *ERRORS) as e:
        print(f"web engines: {engine.name}: FAILED: {e}", flush=True)
    except Exception:  # a fault of the test itself is still a failure, with its trace
        traceback.print_exc()
    finally:
        # What the browser and its helpers said, before their sandbox goes with them.
        if browser and not ok:
            print(browser.box.tails(), flush=True)
        strays = browser.close() if browser else []
        server.shutdown()
        server.server_close()
    if strays:
        print(f"web engines: {engine.name}: processes {strays} had left their groups; ended", flush=True)
    took = time.monotonic() - began
    if ok:
        parts = [f"first frame {measured['first frame']:.0f} ms after the page's start"]
        if "gesture to first frame" in measured:
            parts.insert(0, f"start screen {measured['start screen']:.0f} ms after navigation")
            parts.append(f"gesture to first frame {measured['gesture to first frame']:.0f} ms")
        parts.append(f"{measured['frames a second']:.1f} frames a second")
        print(f"web engines: {engine.name}: {', '.join(parts)}; {took:.1f} s in all", flush=True)
        print(f"web engines: {engine.name}: PASS", flush=True)
    return ok


def main(argv):
    if len(argv) < 2 or not os.path.isfile(os.path.join(argv[1], "index.html")):
        raise SystemExit(__doc__)
    unknown = [n for n in argv[2:] if n not in ENGINES]
    if unknown:
        raise SystemExit(f"engines.py: no engine {unknown}; there are {list(ENGINES)}")
    site = os.path.abspath(argv[1])
    chosen = argv[2:] or list(ENGINES)
    failed = [ENGINES[n].name for n in chosen if not run(n, site)]
    if failed:
        print(f"web engines: FAILED: {', '.join(failed)}", flush=True)
        return 1
    print(f"web engines: the tour passed in all {len(chosen)} engines", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
