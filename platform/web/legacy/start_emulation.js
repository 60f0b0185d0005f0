// Stand-in until our own GL layer is in: Emscripten's GL emulation starts with a context that its own
// GLUT makes; ours is made through the HTML5 API, so the emulation is started when it first becomes current.
(function () {
  var makeCurrent = GL.makeContextCurrent;
  var started = false;
  GL.makeContextCurrent = function (handle) {
    var made = makeCurrent(handle);
    if (made && !started) {
      started = true;
      Module.ctx = GLctx;
      Module.useWebGL = true;
      Browser.moduleContextCreatedCallbacks.forEach(function (callback) { callback(); });
    }
    return made;
  };
})();
