// What the page may read of the game, for its own use and for tests that watch the page: read-only
// numbers, called from the page's script (window.orbellan in page.js).
#include <emscripten.h>

#include <cstdio>

#include "app/game_state.h"
#include "platform/sound.h"
#include "tools/replay/state_digest.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE float orbellanShipX()
{
    return game.shipX;
}

EMSCRIPTEN_KEEPALIVE float orbellanShipY()
{
    return game.shipY;
}

EMSCRIPTEN_KEEPALIVE float orbellanShipZ()
{
    return game.shipZ;
}

EMSCRIPTEN_KEEPALIVE int orbellanScore()
{
    return game.score;
}

EMSCRIPTEN_KEEPALIVE int orbellanLevel()
{
    return game.level;
}

EMSCRIPTEN_KEEPALIVE int orbellanEnergy()
{
    return game.energy;
}

EMSCRIPTEN_KEEPALIVE int orbellanPaused()
{
    return game.paused ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int orbellanGameOver()
{
    return game.gameOver ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE long orbellanSoundRequests()
{
    return soundRequestCount();
}

EMSCRIPTEN_KEEPALIVE const char* orbellanLastSoundRequested()
{
    return lastSoundRequested();
}

// The state digest as the replay driver prints it: 16 hexadecimal digits.
EMSCRIPTEN_KEEPALIVE const char* orbellanDigest()
{
    static char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(stateDigest()));
    return text;
}

}  // extern "C"
