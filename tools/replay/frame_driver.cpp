#include "tools/replay/frame_driver.h"

#include "app/frame.h"
#include "app/game_state.h"
#include "input/keyboard.h"
#include "input/mouse.h"

void displayAndTally(ReplayTally& tally)
{
    bool aliveBefore[MAX_ENEMIES];
    for (int e = 0; e < MAX_ENEMIES; ++e)
        aliveBefore[e] = game.enemyAlive[e];
    display();
    // A wave is only placed when none was alive as the frame began, so a ship alive before the frame and
    // gone after it has either flown past the far edge or been destroyed.
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        if (aliveBefore[e] && !game.enemyAlive[e]) {
            if (game.enemyZ[e] > FAR_EDGE_Z)
                ++tally.escapes;
            else
                ++tally.kills;
        }
    }
}

void deliverEvent(const ScriptEvent& event, ReplayTally& tally)
{
    switch (event.kind) {
    case EVENT_KEY:
        handleKeyboard(static_cast<unsigned char>(event.a), game.lastMouseX, game.lastMouseY);
        break;
    case EVENT_SPECIAL:
        handleSpecialKey(event.a, game.lastMouseX, game.lastMouseY);
        break;
    case EVENT_MOUSE:
        handleMouseButton(event.a, event.b, game.lastMouseX, game.lastMouseY);
        break;
    case EVENT_MOTION:
        handleMouseMotion(event.a, event.b);
        break;
    case EVENT_EXPOSE:
        displayAndTally(tally);
        break;
    case EVENT_DIGEST:
    case EVENT_EXPECT:
        break;
    }
}

bool runFramePass(ReplayTally& tally)
{
    // idle() posts a redisplay exactly when it finds the game not paused.
    const bool frameAsked = !game.paused;
    idle();
    if (frameAsked)
        displayAndTally(tally);
    return frameAsked;
}
