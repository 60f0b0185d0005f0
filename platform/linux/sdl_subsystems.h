// SDL's subsystems are started and stopped one at a time: SDL counts them without a lock of its own, and
// the sound system and the pads each start theirs on a thread of its own.
#pragma once

#include <mutex>

// Held around every SDL_InitSubSystem and SDL_QuitSubSystem, and the hints and log settings made for them.
extern std::mutex sdlSubsystemLock;
