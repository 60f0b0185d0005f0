// Mesa's shader cache, the directory where the OpenGL driver keeps the shaders it compiles. Mesa maps the
// cache's index file into memory and writes into it from a thread of its own; on a filesystem with no
// room left for a page of it, that write kills the game with SIGBUS, with nothing said.
#pragma once

// Turns the cache off for this run (MESA_SHADER_CACHE_DISABLE=true) when the filesystem it would be on,
// found the way Mesa finds it, is full or nearly so; the game then starts as it would without any cache.
// It changes the environment: call it in main before any other thread exists or the GL library starts.
void keepShaderCacheOffFullDisk();
