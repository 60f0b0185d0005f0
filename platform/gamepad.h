// Game controllers: every pad plugged in, read as one, the same on every platform. Buttons and axes are
// named for the standard pad (Xbox layout: A south, B east, X west, Y north).
#pragma once

enum PadButton {
    PAD_A,
    PAD_B,
    PAD_X,
    PAD_Y,
    PAD_BACK,
    PAD_START,
    PAD_LEFT_STICK_CLICK,
    PAD_RIGHT_STICK_CLICK,
    PAD_DPAD_UP,
    PAD_DPAD_DOWN,
    PAD_DPAD_LEFT,
    PAD_DPAD_RIGHT,
    PAD_BUTTON_COUNT
};

// Sticks from -1 to 1, right and down positive (as SDL and the browser report them); triggers from 0
// (released) to 1 (pulled all the way).
enum PadAxis {
    PAD_LEFT_X,
    PAD_LEFT_Y,
    PAD_RIGHT_X,
    PAD_RIGHT_Y,
    PAD_LEFT_TRIGGER,
    PAD_RIGHT_TRIGGER,
    PAD_AXIS_COUNT
};

// All pads together: a button is held when it is held on any pad, and each axis is the one pushed
// farthest from rest on any pad. With no pad everything is at rest.
struct PadState {
    bool buttons[PAD_BUTTON_COUNT];
    float axes[PAD_AXIS_COUNT];
};

// Starts watching for pads and returns at once; pads plugged in before or after are taken as they come,
// and nothing is reported, with pads or without. Call once, early in main, after initSound.
void startGamepads();

// The pads as they are now; call once per frame. Takes pads plugged in and lets go of pads removed since
// the last call, allocates nothing, and never waits: until the pads are being watched, all is at rest.
void readGamepads(PadState& state);

// Waits until the pads are being watched, or watching them has failed. Only for tests and benchmarks
// that plug in pads of their own; the game itself never waits for its pads.
void waitForGamepads();
