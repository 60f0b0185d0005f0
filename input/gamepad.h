// Game controllers as a second way into the keyboard's controls: every pad input becomes the key call
// the keyboard would make.
#pragma once

#include "platform/gamepad.h"

// The keys a pad can press, in the order a frame sends them.
enum PadKey {
    PAD_KEY_LEFT,
    PAD_KEY_RIGHT,
    PAD_KEY_UP,
    PAD_KEY_DOWN,
    PAD_KEY_FORWARD,
    PAD_KEY_BACKWARD,
    PAD_KEY_FIRE,
    PAD_KEY_VIEW_UP,
    PAD_KEY_VIEW_LEFT,
    PAD_KEY_VIEW_DOWN,
    PAD_KEY_VIEW_RIGHT,
    PAD_KEY_STRAIGHTEN_VIEW,
    PAD_KEY_RECHARGE,
    PAD_KEY_PAUSE,
    PAD_KEY_NEW_GAME,
    PAD_KEY_COUNT
};

// A stick or trigger counts as pushed beyond PAD_PUSH and as let go again only below PAD_LET_GO, so a
// resting stick never moves the ship and one held near the edge does not flutter between the two.
constexpr float PAD_PUSH = 0.5f;
constexpr float PAD_LET_GO = 0.35f;
// A held key repeats as X repeats a held key by default: first after 660 ms, then 25 times a second,
// however many frames there are in between. A reading sends every repeat that came due since the last,
// as X queues them, but no more than a quarter of a second's worth: a game that stood still for longer
// (a hidden window) does not see the ship leap when it goes on.
constexpr long PAD_REPEAT_DELAY_MS = 660;
constexpr long PAD_REPEAT_INTERVAL_MS = 40;
constexpr int PAD_MAX_REPEATS_PER_READING = 6;

// What the pads pressed in earlier frames: which keys are held and when each held key repeats next.
struct PadMemory {
    bool held[PAD_KEY_COUNT];
    long long nextRepeatMs[PAD_KEY_COUNT];
};

// Turns one reading of the pads at `nowMs` (any clock in milliseconds that only goes forward) into key
// calls: one on the press, then repeats while held for the moving, firing and view keys; one on the press
// alone for the others. Nothing on the pad ends the game.
void applyGamepad(const PadState& pad, long long nowMs, PadMemory& memory);

// Reads the pads and applies them; called once per pass of the frame loop.
void pollGamepads();
