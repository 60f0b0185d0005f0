// Runs in the game's page before the page's own scripts: game controllers the test plugs in, moves and
// removes (window.orbellanPad), shown to the page through navigator.getGamepads as Chromium shows a pad
// of the standard mapping. DevTools cannot plug in a real pad; the machine's own pads stay hidden.
//   plug(slot), unplug(slot)    a pad into or out of one of the browser's four slots
//   set(control, value, slot)   a button (0 to 1) or a stick's axis (-1 to 1, right and down positive)
//   samples(n)                  resolves once the page has read the pads n more times
//   hold(control, value, ms, atLeast, slot)
//                               sets the control and keeps it until the readings that saw it held span ms
//                               and number at least that many (1 by default), then lets it go; resolves
//                               once a reading has seen it let go, with the span of those that saw it held
(() => {
  // The standard mapping's order of buttons and axes.
  const BUTTONS = ["a", "b", "x", "y", "lb", "rb", "lt", "rt", "back", "start", "ls", "rs",
                   "up", "down", "left", "right", "home"];
  const AXES = ["leftx", "lefty", "rightx", "righty"];
  const SLOTS = 4;
  const slots = new Array(SLOTS).fill(null);
  let readings = 0;
  // Each reading's time and whether the control being held showed held in it.
  let watched = null;

  const newPad = (index) => ({
    id: "Orbellan test pad (STANDARD GAMEPAD Vendor: 0000 Product: 0000)",
    index,
    connected: true,
    mapping: "standard",
    timestamp: performance.now(),
    axes: AXES.map(() => 0),
    buttons: BUTTONS.map(() => ({pressed: false, touched: false, value: 0})),
  });

  const valueOf = (pad, control) =>
    AXES.includes(control) ? pad.axes[AXES.indexOf(control)] : pad.buttons[BUTTONS.indexOf(control)].value;

  Object.defineProperty(Navigator.prototype, "getGamepads", {
    configurable: true,
    value: function () {
      readings++;
      if (watched) {
        const pad = slots[watched.slot];
        if (pad && valueOf(pad, watched.control) !== 0) {
          const now = performance.now();
          if (watched.first < 0) watched.first = now;
          watched.last = now;
        }
      }
      // A fresh array each time, as the browser's: the page may keep it.
      return slots.slice();
    },
  });

  const pad = (window.orbellanPad = {
    plug(slot = 0) {
      slots[slot] = newPad(slot);
      dispatchEvent(Object.assign(new Event("gamepadconnected"), {gamepad: slots[slot]}));
    },
    unplug(slot = 0) {
      const gone = slots[slot];
      slots[slot] = null;
      if (gone) {
        gone.connected = false;
        dispatchEvent(Object.assign(new Event("gamepaddisconnected"), {gamepad: gone}));
      }
    },
    set(control, value, slot = 0) {
      const p = slots[slot];
      if (!p) throw new Error(`no pad in slot ${slot}`);
      if (AXES.includes(control)) {
        p.axes[AXES.indexOf(control)] = value;
      } else if (BUTTONS.includes(control)) {
        const button = p.buttons[BUTTONS.indexOf(control)];
        button.value = value;
        button.pressed = button.touched = value > 0;
      } else {
        throw new Error(`no control ${control} on a standard pad`);
      }
      p.timestamp = performance.now();
    },
    samples(n = 1) {
      const until = readings + n;
      return new Promise((resolve) => {
        const poll = () => (readings >= until ? resolve() : setTimeout(poll, 2));
        poll();
      });
    },
    async hold(control, value, ms, atLeast = 1, slot = 0) {
      const held = (watched = {control, slot, first: -1, last: -1});
      pad.set(control, value, slot);
      const from = readings;
      await new Promise((resolve) => {
        const poll = () =>
          readings - from >= atLeast && held.last - held.first >= ms ? resolve() : setTimeout(poll, 2);
        poll();
      });
      pad.set(control, 0, slot);
      await pad.samples(1);
      watched = null;
      return held.last - held.first;
    },
  });
})();
