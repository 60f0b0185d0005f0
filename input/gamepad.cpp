/*
 * Turns pad readings into the calls the keyboard makes. heldKeys decides which keys are held,
 * using the previous reading for stick hysteresis. applyGamepad then sends one press on each new
 * hold and the repeats that came due. pollGamepads keeps a single PadMemory across frames and
 * stamps each reading in steady-clock milliseconds.
 */
#include "input/gamepad.h"

#include <GL/freeglut.h>
#include <chrono>

#include "input/keyboard.h"

namespace {

// The key a pad key stands for: a special key (arrows, page keys, F2) or a character key.
struct KeyCall {
    bool special;
    int key;
    bool repeats;
};

// Indexed by PadKey, so the rows must follow that enum's order; straighten-view, recharge, pause
// and new game never repeat.
constexpr KeyCall KEY_CALLS[PAD_KEY_COUNT] = {
    {true, GLUT_KEY_LEFT, true},       {true, GLUT_KEY_RIGHT, true},     {true, GLUT_KEY_UP, true},
    {true, GLUT_KEY_DOWN, true},       {true, GLUT_KEY_PAGE_UP, true},   {true, GLUT_KEY_PAGE_DOWN, true},
    {false, ' ', true},                {false, 'w', true},               {false, 'a', true},
    {false, 's', true},                {false, 'd', true},               {false, 'c', false},
    {false, 'z', false},               {false, 'p', false},              {true, GLUT_KEY_F2, false},
};

// Whether an axis holds a key: `value` is how far it is pushed the key's way (negative: the other way).
bool pushed(float value, bool wasHeld)
{
    // For example, a push of 0.4 keeps an already held key held, since 0.4 is above 0.35. The same
    // push does not start a new hold, since 0.4 is not above 0.5.
    return value > (wasHeld ? PAD_LET_GO : PAD_PUSH);
}

void heldKeys(const PadState& pad, const PadMemory& memory, bool held[PAD_KEY_COUNT])
{
    const bool* was = memory.held;
    const bool* button = pad.buttons;
    const float* axis = pad.axes;
    // Negating the axis turns a push left, a negative X, into a positive value for the left key.
    // The d-pad and the stick each hold the key on their own.
    held[PAD_KEY_LEFT] = button[PAD_DPAD_LEFT] || pushed(-axis[PAD_LEFT_X], was[PAD_KEY_LEFT]);
    held[PAD_KEY_RIGHT] = button[PAD_DPAD_RIGHT] || pushed(axis[PAD_LEFT_X], was[PAD_KEY_RIGHT]);
    held[PAD_KEY_UP] = button[PAD_DPAD_UP] || pushed(-axis[PAD_LEFT_Y], was[PAD_KEY_UP]);
    held[PAD_KEY_DOWN] = button[PAD_DPAD_DOWN] || pushed(axis[PAD_LEFT_Y], was[PAD_KEY_DOWN]);
    held[PAD_KEY_FORWARD] = pushed(axis[PAD_RIGHT_TRIGGER], was[PAD_KEY_FORWARD]);
    held[PAD_KEY_BACKWARD] = pushed(axis[PAD_LEFT_TRIGGER], was[PAD_KEY_BACKWARD]);
    held[PAD_KEY_FIRE] = button[PAD_A];
    held[PAD_KEY_VIEW_UP] = pushed(-axis[PAD_RIGHT_Y], was[PAD_KEY_VIEW_UP]);
    held[PAD_KEY_VIEW_LEFT] = pushed(-axis[PAD_RIGHT_X], was[PAD_KEY_VIEW_LEFT]);
    held[PAD_KEY_VIEW_DOWN] = pushed(axis[PAD_RIGHT_Y], was[PAD_KEY_VIEW_DOWN]);
    held[PAD_KEY_VIEW_RIGHT] = pushed(axis[PAD_RIGHT_X], was[PAD_KEY_VIEW_RIGHT]);
    held[PAD_KEY_STRAIGHTEN_VIEW] = button[PAD_RIGHT_STICK_CLICK];
    held[PAD_KEY_RECHARGE] = button[PAD_B] || button[PAD_X];
    held[PAD_KEY_PAUSE] = button[PAD_START];
    held[PAD_KEY_NEW_GAME] = button[PAD_BACK];
}

void press(const KeyCall& call)
{
    if (call.special)
        handleSpecialKey(call.key, 0, 0);
    else
        handleKeyboard(static_cast<unsigned char>(call.key), 0, 0);
}

// The repeats of a held key that came due by `nowMs`; those beyond the most a reading sends are dropped.
int repeatsDue(long long nowMs, long long& nextRepeatMs)
{
    int due = 0;
    // For example, with a repeat due at 1000 and now at 1130, repeats are due at 1000, 1040, 1080
    // and 1120, so four are sent and the next is due at 1160. If now is instead 2000, the loop
    // stops after six and the rest are dropped.
    while (nextRepeatMs <= nowMs && due < PAD_MAX_REPEATS_PER_READING) {
        nextRepeatMs += PAD_REPEAT_INTERVAL_MS;
        ++due;
    }
    if (nextRepeatMs <= nowMs)
        nextRepeatMs = nowMs + PAD_REPEAT_INTERVAL_MS;
    return due;
}

}  // namespace

void applyGamepad(const PadState& pad, long long nowMs, PadMemory& memory)
{
    bool held[PAD_KEY_COUNT];
    heldKeys(pad, memory, held);
    for (int key = 0; key < PAD_KEY_COUNT; ++key) {
        const KeyCall& call = KEY_CALLS[key];
        const bool wasHeld = memory.held[key];
        memory.held[key] = held[key];
        if (!held[key])
            continue;
        if (!wasHeld) {
            // The first repeat comes 660 ms after the press; for keys that never repeat, this
            // value goes unused.
            memory.nextRepeatMs[key] = nowMs + PAD_REPEAT_DELAY_MS;
            press(call);
        } else if (call.repeats) {
            for (int repeat = repeatsDue(nowMs, memory.nextRepeatMs[key]); repeat > 0; --repeat)
                press(call);
        }
    }
}

void pollGamepads()
{
    // As a static, the memory starts zeroed, so in the first reading every held key counts as
    // newly pressed.
    static PadMemory memory;
    PadState pad;
    readGamepads(pad);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    applyGamepad(pad, std::chrono::duration_cast<std::chrono::milliseconds>(now).count(), memory);
}
