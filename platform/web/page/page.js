// The game's page: how far its files have come, the start screen, and every way of failing to start in a
// player's words. A file of its own, not a script inside the page, so that a site's security policy of
// `script-src 'self' 'wasm-unsafe-eval'` lets all of it run.
//
// The game is loaded and made ready behind the page's progress and its start screen (its window, its
// pictures and sounds, its first wave), but it plays only from the player's first key, click or tap on the
// start screen: before it no frame is drawn, the game takes no step and hears nothing, so nothing moves and
// nothing fires before the player is there. The gesture is the page's own: the game never hears it as a key
// or a click. Made ready beforehand, the game shows its first frame at once on the gesture.
"use strict";
(function () {
  // Our script runs: the static word for a page whose script never does is not needed.
  document.getElementById("nostart").remove();

  const element = (id) => document.getElementById(id);
  const canvas = element("canvas");
  const loading = element("loading");
  const startScreen = element("start");
  const notice = element("notice");
  const noticeButton = element("play-again");
  const fullscreenButton = element("fullscreen");

  // The page's test switch: ?without=NAME starts the game without that one of its six files, as a
  // desktop game whose file is missing.
  const without = new URLSearchParams(location.search).getAll("without");

  let ready = false;
  let started = false;
  let stopped = false;

  // Reads the game in play; before it plays, and if reading fails, the answer is "not yet".
  function ask(read, notYet) {
    if (!started) return notYet;
    try {
      return read();
    } catch (error) {
      return notYet;
    }
  }

  // What the page and its tests may read of the game; nothing here changes it. Every getter answers at
  // any moment, during the load too: null, 0 or false until the game runs.
  const orbellan = {
    exitStatus: null,
    firstFrameMs: null,
    // When the start screen appeared and when the player's gesture came, from the start of the page's load.
    readyMs: null,
    gestureMs: null,
    get ready() { return ready; },
    get started() { return started; },
    get frames() { return ask(() => Module._orbellanFramesDrawn(), 0); },
    get ship() { return ask(() => [Module._orbellanShipX(), Module._orbellanShipY(), Module._orbellanShipZ()], null); },
    get score() { return ask(() => Module._orbellanScore(), 0); },
    get level() { return ask(() => Module._orbellanLevel(), 0); },
    get energy() { return ask(() => Module._orbellanEnergy(), 0); },
    get paused() { return ask(() => Module._orbellanPaused() === 1, false); },
    get gameOver() { return ask(() => Module._orbellanGameOver() === 1, false); },
    get digest() { return ask(() => Module.UTF8ToString(Module._orbellanDigest()), null); },
    get soundCount() { return ask(() => Module._orbellanSoundRequests(), 0); },
    get lastSound() { return ask(() => Module.UTF8ToString(Module._orbellanLastSoundRequested()), null); },
    get soundsPlayed() { return ask(() => Module.orbellanSound.played, 0); },
    get lastSoundPlayed() { return ask(() => Module.orbellanSound.lastPlayed, ""); },
    get soundAllowed() { return ask(() => Module.orbellanSound.allowed, false); },
  };
  window.orbellan = orbellan;

  // --- words to the player

  function showNotice(text, action) {
    element("notice-text").textContent = text;
    noticeButton.hidden = !action;
    noticeButton.textContent = action || "";
    loading.hidden = true;
    startScreen.hidden = true;
    notice.hidden = false;
    if (action) noticeButton.focus();
  }
  noticeButton.addEventListener("click", function () { location.reload(); });

  // The game cannot start. RETRY when reloading the page may help (the network, a busy server); where it
  // cannot, no button offers it.
  function cannotStart(text, retry) {
    if (stopped) return;
    stopped = true;
    showNotice("The game could not start: " + text, retry ? "Try again" : null);
  }

  const NETWORK = "the connection to the site was lost while the game was downloading ";

  // One of the page's files did not come: why, as far as the server will say.
  function downloadFailed(name) {
    fetch(name, {method: "HEAD", cache: "no-store"}).then(function (response) {
      if (response.status >= 500) {
        cannotStart("the site failed to send " + name + " (its server answered " + response.status +
                    "). Try again in a while.", true);
      } else if (!response.ok) {
        cannotStart("the site is missing " + name + ", a file of the game (its server answered " + response.status +
                    "). Reloading will not help: the site's owner must put the game's files back.", false);
      } else {
        cannotStart(NETWORK + "(" + name + "). Check the network connection, then try again.", true);
      }
    }, function () {
      cannotStart(NETWORK + "(" + name + "). Check the network connection, then try again.", true);
    });
  }

  function notTheGame(name) {
    cannotStart("the site sends something other than the game's file under the name " + name +
                ". Reloading will not help: the site's owner must put the game's files back.", false);
  }

  function policyForbids() {
    cannotStart("the site's security policy forbids WebAssembly, which the game is made of. The site must allow it " +
                "with Content-Security-Policy: script-src 'self' 'wasm-unsafe-eval'.", false);
  }

  // A throwaway context, given back at once: the game's own is made with its own settings when it starts.
  function webglAvailable() {
    try {
      const gl = document.createElement("canvas").getContext("webgl");
      if (!gl) return false;
      const lose = gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();
      return true;
    } catch (error) {
      return false;
    }
  }

  // --- how far the download has come

  const parts = {"orbellan.js": [0, 0], "orbellan.wasm": [0, 0], "orbellan.data": [0, 0]};

  function showProgress() {
    let done = 0;
    let total = 0;
    for (const name in parts) {
      done += parts[name][0];
      total += Math.max(parts[name][0], parts[name][1]);
    }
    if (total === 0) return;
    const megabytes = (bytes) => (bytes / 1048576).toFixed(2);
    element("bar-done").style.width = (100 * done / total).toFixed(1) + "%";
    element("progress").textContent = "Loading the game: " + megabytes(done) + " of " + megabytes(total) + " MB";
  }

  // The program's bytes counted as they stream into the compiler. The type is ours to give: the file is
  // the game's program whatever type the server calls it.
  function countedProgram(response) {
    const part = parts["orbellan.wasm"];
    part[1] = Number(response.headers.get("Content-Length")) || 0;
    const reader = response.body.getReader();
    const counted = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (chunk) {
          if (chunk.done) {
            controller.close();
            return;
          }
          part[0] += chunk.value.length;
          showProgress();
          controller.enqueue(chunk.value);
        });
      },
    });
    return new Response(counted, {headers: {"Content-Type": "application/wasm"}});
  }

  function loadProgram(imports, receive) {
    const name = "orbellan.wasm";
    program.then(function (response) {
      if (!response.ok) {
        downloadFailed(name);
        return;
      }
      WebAssembly.instantiateStreaming(countedProgram(response), imports).then(function (result) {
        receive(result.instance, result.module);
      }, function (error) {
        if (/unsafe-eval|Content Security Policy/i.test(String(error))) policyForbids();
        else if (error instanceof WebAssembly.CompileError) notTheGame(name);
        else downloadFailed(name);
      });
    }, function () { downloadFailed(name); });
  }

  // --- the start screen

  // The game is made ready up to its first frame, which waits for the gesture. Should it end at once
  // (no WebGL context for it), the page says why instead.
  function prepareGame() {
    Module._orbellanHoldFrames(1);
    Module.callMain(Module.arguments);
    if (orbellan.exitStatus === null) showStartScreen();
  }

  function showStartScreen() {
    if (stopped) return;
    ready = true;
    orbellan.readyMs = performance.now();
    element("bar-done").style.width = "100%";
    loading.hidden = true;
    startScreen.hidden = false;
  }

  function showPadControls() { element("pad-controls").hidden = false; }
  window.addEventListener("gamepadconnected", showPadControls);
  if (navigator.getGamepads && Array.from(navigator.getGamepads()).some((pad) => pad)) showPadControls();

  // Keys that stay the browser's or only change others: they start nothing.
  const NOT_A_GESTURE = new Set(["F5", "F11", "F12", "Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock",
                                 "NumLock", "Tab", "Unidentified"]);

  // The first key, click or tap once the start screen shows starts the play and goes no further than the
  // window's own listeners (the sound's among them, which the gesture lets out): the game's handlers, below
  // the window or after it, never hear it. A tap is taken at its click, after the mouse events a browser
  // makes of it, so that the game hears none of them.
  function onGesture(event) {
    if (!ready || started || stopped) return;
    if (event.type === "keydown" && (event.ctrlKey || event.altKey || event.metaKey || NOT_A_GESTURE.has(event.key)))
      return;
    if (event.type === "click" && event.target === fullscreenButton) return;
    event.preventDefault();
    event.stopPropagation();
    orbellan.gestureMs = performance.now();
    started = true;
    startScreen.hidden = true;
    // The keyboard to the game, inside another site's frame too.
    canvas.focus();
    if (touchFirst && event.type === "click") {
      showTouchControls(true);
      goFullscreen();
    }
    Module._orbellanHoldFrames(0);
  }
  window.addEventListener("keydown", onGesture, true);
  window.addEventListener("click", onGesture, true);
  // Until the play starts, the game hears nothing of the player: no key, no mouse, no touch.
  for (const type of ["keydown", "keyup", "keypress", "mousedown", "mouseup", "mousemove", "wheel", "touchstart",
                      "touchmove", "touchend", "touchcancel"]) {
    window.addEventListener(type, function (event) {
      if (!started) event.stopPropagation();
    }, true);
  }

  // --- the touch controls

  // On a touch screen the game is played with a pad drawn on the screen: the page keeps that pad's state
  // in the browser's standard layout, and the game reads it as one more pad, through the same mapping as a
  // real one (its dead zone, its repeats, its keys). A stick appears where the thumb lands: on the left it
  // moves the ship, on the right it turns the view.
  const touchLayer = element("touch");
  const STICK_RADIUS = 48;
  const touchPad = {
    axes: [0, 0, 0, 0],
    buttons: new Array(17).fill(0),
    // A press is kept until a reading has seen it, however short the tap.
    unseen: new Array(17).fill(false),
    letGo: new Array(17).fill(false),
    sample: function (heap, axes, axisCount, buttons, buttonCount) {
      for (let i = 0; i < axisCount; ++i) heap[axes + i] = this.axes[i];
      for (let i = 0; i < buttonCount; ++i) {
        heap[buttons + i] = this.buttons[i];
        this.unseen[i] = false;
        if (this.letGo[i]) {
          this.letGo[i] = false;
          this.buttons[i] = 0;
        }
      }
    },
  };
  // What each finger on the controls holds, by the touch's identifier.
  const held = new Map();

  function pressButton(index) {
    touchPad.buttons[index] = 1;
    touchPad.unseen[index] = true;
    touchPad.letGo[index] = false;
  }

  function releaseButton(index) {
    for (const hold of held.values()) if (hold.button === index) return;
    if (touchPad.unseen[index]) touchPad.letGo[index] = true;
    else touchPad.buttons[index] = 0;
  }

  function moveStick(hold, x, y) {
    let dx = (x - hold.x) / STICK_RADIUS;
    let dy = (y - hold.y) / STICK_RADIUS;
    const length = Math.hypot(dx, dy);
    if (length > 1) {
      dx /= length;
      dy /= length;
    }
    touchPad.axes[hold.axis] = dx;
    touchPad.axes[hold.axis + 1] = dy;
    hold.knob.style.transform = "translate(" + (dx * STICK_RADIUS) + "px, " + (dy * STICK_RADIUS) + "px)";
  }

  function letGo(id) {
    const hold = held.get(id);
    if (!hold) return;
    held.delete(id);
    hold.element.classList.remove("held");
    if (hold.button !== undefined) {
      releaseButton(hold.button);
    } else {
      touchPad.axes[hold.axis] = 0;
      touchPad.axes[hold.axis + 1] = 0;
      hold.ring.hidden = true;
    }
  }

  function letGoOfAll() {
    for (const id of Array.from(held.keys())) letGo(id);
  }

  function takeTouch(touch) {
    const target = touch.target.closest ? touch.target.closest("[data-button], [data-axis]") : null;
    if (!target || held.has(touch.identifier)) return;
    target.classList.add("held");
    if (target.dataset.button !== undefined) {
      const button = Number(target.dataset.button);
      held.set(touch.identifier, {element: target, button: button});
      pressButton(button);
      return;
    }
    // One thumb to a stick: a second on the same side is ignored.
    for (const hold of held.values()) if (hold.element === target) return;
    const ring = element(target.dataset.ring);
    const hold = {element: target, axis: Number(target.dataset.axis), x: touch.clientX, y: touch.clientY, ring: ring,
                  knob: ring.firstElementChild};
    ring.style.left = (touch.clientX - STICK_RADIUS) + "px";
    ring.style.top = (touch.clientY - STICK_RADIUS) + "px";
    ring.hidden = false;
    held.set(touch.identifier, hold);
    moveStick(hold, touch.clientX, touch.clientY);
  }

  function showTouchControls(shown) {
    if (!shown) letGoOfAll();
    touchLayer.hidden = !shown;
  }

  // Every touch on the page is the game's: the browser makes no mouse, click, scroll or zoom of it.
  function onTouch(event) {
    if (event.cancelable) event.preventDefault();
    for (const touch of event.changedTouches) {
      if (event.type === "touchstart") {
        takeTouch(touch);
      } else if (event.type === "touchmove") {
        const hold = held.get(touch.identifier);
        if (hold && hold.axis !== undefined) moveStick(hold, touch.clientX, touch.clientY);
      } else {
        // Lifted, or taken away by the system (a call, its own gesture): what the finger held is let go.
        letGo(touch.identifier);
      }
    }
  }
  for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"])
    touchLayer.addEventListener(type, onTouch, {passive: false});
  // A page that loses the player's attention lets go of every control.
  window.addEventListener("blur", letGoOfAll);
  document.addEventListener("visibilitychange", letGoOfAll);

  // The controls show from the first touch, or from the start where the screen is one's main pointer, and
  // give way to a key or a pad; a touch brings them back. The start screen tells of them once touch is seen.
  // A touch that brings the controls back does nothing else: the game hears no mouse made of it.
  function touchSeen(event) {
    element("touch-words").hidden = false;
    document.body.classList.add("touch");
    if (started && touchLayer.hidden) {
      showTouchControls(true);
      if (event.cancelable) event.preventDefault();
    }
  }
  window.addEventListener("touchstart", touchSeen, {capture: true, passive: false});
  window.addEventListener("keydown", function (event) {
    if (started && !NOT_A_GESTURE.has(event.key)) showTouchControls(false);
  }, true);
  window.addEventListener("gamepadconnected", function () { showTouchControls(false); });
  const coarse = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
  if (coarse) {
    element("touch-words").hidden = false;
    document.body.classList.add("touch");
  }
  let touchFirst = coarse;
  window.addEventListener("touchstart", function () { touchFirst = true; }, {capture: true, passive: true});

  // A page that loses the keyboard while the game plays (another window, another tab) pauses it, as p
  // would; only the player resumes it.
  function keyboardLost() {
    if (started && orbellan.exitStatus === null) ask(() => Module._orbellanKeyboardLost(), null);
  }
  window.addEventListener("blur", keyboardLost);
  document.addEventListener("visibilitychange", function () {
    if (document.hidden) keyboardLost();
  });

  // The keys that scroll never scroll this page, nor the site around it when it is in a frame: before the
  // game starts and after it ends too (while it plays, the game keeps its keys itself).
  const SCROLLING_KEYS = new Set([" ", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "PageUp", "PageDown",
                                  "Home", "End"]);
  window.addEventListener("keydown", function (event) {
    if (SCROLLING_KEYS.has(event.key) && !event.ctrlKey && !event.altKey && !event.metaKey) event.preventDefault();
  });

  // Right-click is the game's, and a long press nothing: the browser's menu never opens over the page.
  document.addEventListener("contextmenu", function (event) { event.preventDefault(); });
  if (!document.fullscreenEnabled) fullscreenButton.hidden = true;
  // In fullscreen a phone turns to landscape where the browser lets the page choose.
  function goFullscreen() {
    if (!document.fullscreenEnabled || document.fullscreenElement) return;
    document.documentElement.requestFullscreen().then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock("landscape");
    }).catch(function () {});
  }
  fullscreenButton.addEventListener("click", function (event) {
    event.currentTarget.blur();
    if (document.fullscreenElement) document.exitFullscreen();
    else goFullscreen();
  });

  // The game's end (Esc) unwinds from the key's handler as an exception of its own; it is no error. A
  // package of files that did not come is told by Emscripten's loader as an error naming it.
  window.addEventListener("error", function (event) {
    if (event.error && event.error.name === "ExitStatus") {
      event.preventDefault();
    } else if (!ready && /orbellan\.data/.test(String(event.message))) {
      event.preventDefault();
      downloadFailed("orbellan.data");
    }
  });
  document.addEventListener("securitypolicyviolation", function (event) {
    if (event.blockedURI === "wasm-eval") policyForbids();
  });

  // --- the start

  const PICTURE_WAIT_MS = 6000;
  let pictureTimer = null;

  window.Module = {
    canvas: canvas,
    orbellanTouchPad: touchPad,
    arguments: [],
    thisProgram: "orbellan",
    instantiateWasm: function (imports, receive) {
      loadProgram(imports, receive);
      return {};
    },
    // The package of the game's files: "Downloading data... (DONE/TOTAL)".
    setStatus: function (text) {
      const bytes = /\((\d+)\/(\d+)\)/.exec(text);
      if (!bytes) return;
      parts["orbellan.data"] = [Number(bytes[1]), Number(bytes[2])];
      showProgress();
    },
    // Once the game's files are in place. The package of files may arrive after the page's own start-up,
    // and a file taken away before it came would come back with it.
    onRuntimeInitialized: function () {
      for (const name of without) {
        try { Module.FS.unlink("/" + name); } catch (error) { /* not one of the game's files */ }
      }
      if (!stopped) prepareGame();
    },
    // From the start of the page's load: the browser's time origin.
    onFirstFrame: function () { orbellan.firstFrameMs = performance.now(); },
    // Esc ends the game as on the desktop, with its status; the page says so and offers another game.
    onExit: function (status) {
      orbellan.exitStatus = status;
      if (status === 3) {
        showNotice("The game cannot run here: this browser gives the page no WebGL. Turn on hardware " +
                   "acceleration in the browser's settings, or try another browser.", null);
      } else {
        showNotice(status === 1 ? "The game has ended (Esc)." : "The game has ended (status " + status + ").",
                   "Play again");
      }
    },
    // The GPU can take the picture away (a reset, a driver update, memory pressure): the game pauses, and the
    // browser normally gives it back within a second or two. One that has not come back by then never will.
    onPictureLost: function () {
      showNotice("The picture was lost; it is coming back.", null);
      clearTimeout(pictureTimer);
      pictureTimer = setTimeout(function () {
        if (orbellan.exitStatus === null)
          showNotice("The picture did not come back: reload the page to play again.", "Reload");
      }, PICTURE_WAIT_MS);
    },
    onPictureBack: function () {
      clearTimeout(pictureTimer);
      if (orbellan.exitStatus === null) notice.hidden = true;
    },
    onAbort: function (what) {
      orbellan.exitStatus = -1;
      showNotice("The game stopped: " + what, "Play again");
    },
  };

  if (location.protocol === "file:") {
    cannotStart("the page was opened as a file, and a browser lets such a page read none of the game's files. " +
                "It must be served by a web server: in its folder, run for example python3 -m http.server, " +
                "then open http://localhost:8000/ in the browser.", false);
    return;
  }
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiateStreaming !== "function") {
    cannotStart("this browser cannot run WebAssembly, which the game is made of. Try a current browser.", false);
    return;
  }
  if (!webglAvailable()) {
    cannotStart("this browser gives the page no WebGL, which draws the game. Turn on hardware acceleration " +
                "in the browser's settings, or try another browser.", false);
    return;
  }

  // The program is asked for at once, beside the script that runs it.
  const program = fetch("orbellan.wasm", {credentials: "same-origin"});
  const script = document.createElement("script");
  script.src = "orbellan.js";
  script.onerror = function () { downloadFailed("orbellan.js"); };
  script.onload = function () {
    if (!Module.FS) {
      notTheGame("orbellan.js");
      return;
    }
    const entry = performance.getEntriesByName(script.src)[0];
    const size = entry ? entry.decodedBodySize : 0;
    parts["orbellan.js"] = [size, size];
    showProgress();
  };
  document.body.appendChild(script);
})();
