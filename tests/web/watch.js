// Runs in the game's page before the page's own scripts and watches it from outside, through the browser's
// own interfaces only, so that the tests ask the page nothing it could answer wrongly:
//   frames      browser frames in which the game drew on WebGL
//   firstDrawMs time from the start of the page's loading to its first WebGL draw
//   sounds      Web Audio sources started: their audio context, its clock at the start, whether a wave was set
//   keys        every key press as it left the page: its key and whether the page kept it from the browser
(() => {
  const watch = (window.orbellanWatch = {frames: 0, firstDrawMs: -1, sounds: [], keys: []});
  let drew = false;
  for (const proto of [WebGLRenderingContext.prototype, window.WebGL2RenderingContext?.prototype]) {
    if (!proto) continue;
    for (const name of ["drawArrays", "drawElements"]) {
      const draw = proto[name];
      proto[name] = function (...args) {
        if (watch.firstDrawMs < 0) watch.firstDrawMs = performance.now();
        drew = true;
        return draw.apply(this, args);
      };
    }
  }
  const requestFrame = window.requestAnimationFrame;
  window.requestAnimationFrame = (callback) =>
    requestFrame.call(window, (time) => {
      drew = false;
      try {
        callback(time);
      } finally {
        if (drew) watch.frames++;
      }
    });
  // A buffer's source has a start of its own over the one every scheduled source has.
  for (const proto of [AudioScheduledSourceNode.prototype, AudioBufferSourceNode.prototype]) {
    if (!Object.prototype.hasOwnProperty.call(proto, "start")) continue;
    const start = proto.start;
    proto.start = function (...args) {
      watch.sounds.push({context: this.context, startedAt: this.context.currentTime, buffer: !!this.buffer});
      return start.apply(this, args);
    };
  }
  // Whether the page kept a key from the browser is read once the event has been through every handler.
  addEventListener(
    "keydown",
    (e) => {
      const seen = {key: e.key, kept: false};
      watch.keys.push(seen);
      setTimeout(() => (seen.kept = e.defaultPrevented));
    },
    true
  );
})();
