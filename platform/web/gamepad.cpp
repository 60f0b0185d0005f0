#include "platform/gamepad.h"

#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

namespace {

// The browser's standard layout: where each of the game's buttons sits among a pad's buttons. Pads the
// browser cannot lay out so are left alone: which of their buttons is which is anyone's guess.
constexpr int STANDARD_BUTTONS[PAD_BUTTON_COUNT] = {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr int STANDARD_LEFT_TRIGGER = 6;
constexpr int STANDARD_RIGHT_TRIGGER = 7;
constexpr int STANDARD_STICK_AXES = 4;

bool standardLayout(const EmscriptenGamepadEvent& pad)
{
    return pad.connected && std::strcmp(pad.mapping, "standard") == 0 && pad.numButtons > STANDARD_BUTTONS[PAD_DPAD_RIGHT] &&
           pad.numAxes >= STANDARD_STICK_AXES;
}

void keepFarthest(PadState& state, int axis, double value)
{
    if (std::fabs(value) > std::fabs(state.axes[axis]))
        state.axes[axis] = static_cast<float>(value);
}

void addPad(const EmscriptenGamepadEvent& pad, PadState& state)
{
    for (int button = 0; button < PAD_BUTTON_COUNT; ++button) {
        if (pad.digitalButton[STANDARD_BUTTONS[button]])
            state.buttons[button] = true;
    }
    // The sticks' axes are the game's own four, in the same order and with down positive.
    for (int axis = PAD_LEFT_X; axis <= PAD_RIGHT_Y; ++axis)
        keepFarthest(state, axis, pad.axis[axis]);
    keepFarthest(state, PAD_LEFT_TRIGGER, pad.analogButton[STANDARD_LEFT_TRIGGER]);
    keepFarthest(state, PAD_RIGHT_TRIGGER, pad.analogButton[STANDARD_RIGHT_TRIGGER]);
}

// The page's controls drawn on a touch screen are one more pad in the standard layout: the page keeps its
// sticks' axes and its buttons' values (triggers among them) and gives them here, each press seen by at
// least one reading however short the tap. False where the page has no such pad.
EM_JS(int, sampleTouchPad, (double* axes, int axisCount, double* buttons, int buttonCount), {
    const pad = Module.orbellanTouchPad;
    if (!pad) return 0;
    pad.sample(HEAPF64, axes >> 3, axisCount, buttons >> 3, buttonCount);
    return 1;
});

void addTouchPad(PadState& state)
{
    static EmscriptenGamepadEvent pad;
    if (!sampleTouchPad(pad.axis, STANDARD_STICK_AXES, pad.analogButton, STANDARD_BUTTONS[PAD_DPAD_RIGHT] + 1))
        return;
    pad.connected = EM_TRUE;
    std::strcpy(pad.mapping, "standard");
    pad.numAxes = STANDARD_STICK_AXES;
    pad.numButtons = STANDARD_BUTTONS[PAD_DPAD_RIGHT] + 1;
    for (int button = 0; button < pad.numButtons; ++button)
        pad.digitalButton[button] = pad.analogButton[button] >= 0.5;
    addPad(pad, state);
}

}  // namespace

// The browser watches its pads itself, and shows a page a pad only once a button on it has been pressed.
void startGamepads()
{
}

void waitForGamepads()
{
}

void readGamepads(PadState& state)
{
    state = PadState{};
    addTouchPad(state);
    // A browser without the Gamepad API has nothing to sample.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    const int count = emscripten_get_num_gamepads();
    for (int index = 0; index < count; ++index) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(index, &pad) == EMSCRIPTEN_RESULT_SUCCESS && standardLayout(pad))
            addPad(pad, state);
    }
}
