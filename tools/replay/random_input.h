// Random input for the soak: every kind of key, button and pointer event the game can get except Esc,
// drawn from the driver's own generator (the game's generator is never touched by it).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/replay/replay_script.h"

struct SoakRandom {
    uint64_t state;
    int targetEnemy;      // the enemy the pilot steers towards, to bring about hits, kills and ramming
    long targetUntil;     // frame at which the pilot picks a new target
    bool sittingDuck;     // the pilot parks just in front of the target and holds fire, to lose games
    int pointerX, pointerY;
    bool leftHeld;        // as far as the soak's own presses and releases go
};

SoakRandom seedSoakRandom(uint64_t seed);

// Appends this frame's input events (none to a handful) to events, which the caller clears per frame.
// The pilot reads the game state to steer, so the same seed always gives the same input.
void makeSoakEvents(SoakRandom& random, long frame, std::vector<ScriptEvent>& events);
