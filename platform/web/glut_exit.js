// Part of our GLUT core, in the page's runtime. The browser's frame callback keeps the runtime alive, and a
// game that calls exit while it is kept alive (Esc) would only note its status and carry on drawing: the
// frame callback lets go of it first, so the game ends, its atexit work is done and the page is told its
// status (Module.onExit).
(function () {
  var exitKeptAlive = exit;
  exit = function (status, implicit) {
    if (!implicit) {
      noExitRuntime = false;
      runtimeKeepaliveCounter = 0;
    }
    return exitKeptAlive(status, implicit);
  };
})();
