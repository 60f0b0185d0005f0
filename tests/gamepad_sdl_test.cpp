// The pads as the Linux side reads them, through SDL's virtual game controllers plugged into the very
// SDL the game uses: every button and axis in its place, several pads as one, pads plugged and removed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/gamepad.h"
#include "platform/sound.h"

namespace {

// A virtual pad's triggers span the whole range of a joystick's axis, from released at the bottom to
// pulled at the top, as a real pad's do before SDL's layout turns them into 0 to 1.
constexpr Sint16 TRIGGER_AT_REST = -32768;

// A virtual pad plugged in for the length of one test; the game's side opens it on its next reading.
class VirtualPad {
public:
    VirtualPad()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Orbellan test pad";
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(device, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device);
        EXPECT_NE(joystick_, nullptr) << SDL_GetError();
        id_ = SDL_JoystickInstanceID(joystick_);
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, TRIGGER_AT_REST);
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, TRIGGER_AT_REST);
    }
    ~VirtualPad() { unplug(); }

    void button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down); }
    void axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }

    void unplug()
    {
        if (joystick_ == nullptr)
            return;
        SDL_JoystickClose(joystick_);
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id_)
                SDL_JoystickDetachVirtual(device);
        }
        joystick_ = nullptr;
    }

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

PadState readPads()
{
    PadState state;
    readGamepads(state);
    return state;
}

bool atRest(const PadState& state)
{
    for (bool held : state.buttons) {
        if (held)
            return false;
    }
    for (float value : state.axes) {
        if (value != 0)
            return false;
    }
    return true;
}

class LinuxPads : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // As the game does before SDL starts: outside a session no bus is launched for SDL, so the test
        // leaves no bus socket behind in /tmp.
        keepAudioLibrariesToThemselves();
        startGamepads();
        waitForGamepads();
    }
};

TEST_F(LinuxPads, WithNoPadAllIsAtRest)
{
    EXPECT_TRUE(atRest(readPads()));
}

TEST_F(LinuxPads, EachButtonOfThePadIsTheGamesButtonOfTheSameName)
{
    const struct {
        SDL_GameControllerButton sdl;
        PadButton game;
    } table[] = {
        {SDL_CONTROLLER_BUTTON_A, PAD_A},
        {SDL_CONTROLLER_BUTTON_B, PAD_B},
        {SDL_CONTROLLER_BUTTON_X, PAD_X},
        {SDL_CONTROLLER_BUTTON_Y, PAD_Y},
        {SDL_CONTROLLER_BUTTON_BACK, PAD_BACK},
        {SDL_CONTROLLER_BUTTON_START, PAD_START},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, PAD_LEFT_STICK_CLICK},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PAD_RIGHT_STICK_CLICK},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_DPAD_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DPAD_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_DPAD_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_DPAD_RIGHT},
    };
    VirtualPad pad;
    for (const auto& row : table) {
        pad.button(row.sdl, true);
        const PadState state = readPads();
        for (int button = 0; button < PAD_BUTTON_COUNT; ++button)
            EXPECT_EQ(state.buttons[button], button == row.game) << "SDL button " << row.sdl << ", game button " << button;
        pad.button(row.sdl, false);
    }
    // The shoulder buttons and the guide button stand for nothing.
    for (SDL_GameControllerButton other : {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                           SDL_CONTROLLER_BUTTON_GUIDE})
        pad.button(other, true);
    EXPECT_TRUE(atRest(readPads()));
}

TEST_F(LinuxPads, SticksReadFromMinusOneToOneWithDownPositiveAndTriggersFromZeroToOne)
{
    const struct {
        SDL_GameControllerAxis sdl;
        Sint16 value;
        PadAxis game;
        float expected;
    } table[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, PAD_LEFT_X, -1.0f},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, PAD_LEFT_X, 1.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, PAD_LEFT_Y, 1.0f},  // pushed down
        {SDL_CONTROLLER_AXIS_RIGHTX, -16384, PAD_RIGHT_X, -0.5f},
        {SDL_CONTROLLER_AXIS_RIGHTY, -32768, PAD_RIGHT_Y, -1.0f},  // pushed up
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, PAD_LEFT_TRIGGER, 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, PAD_RIGHT_TRIGGER, 0.5f},
    };
    VirtualPad pad;
    for (const auto& row : table) {
        pad.axis(row.sdl, row.value);
        const PadState state = readPads();
        for (int axis = 0; axis < PAD_AXIS_COUNT; ++axis)
            EXPECT_NEAR(state.axes[axis], axis == row.game ? row.expected : 0.0f, 0.001f)
                << "SDL axis " << row.sdl << " at " << row.value << ", game axis " << axis;
        const bool trigger = row.game == PAD_LEFT_TRIGGER || row.game == PAD_RIGHT_TRIGGER;
        pad.axis(row.sdl, trigger ? TRIGGER_AT_REST : 0);
    }
}

TEST_F(LinuxPads, SeveralPadsReadAsOneAndPadsComeAndGoAtAnyTime)
{
    VirtualPad first;
    VirtualPad second;
    first.button(SDL_CONTROLLER_BUTTON_A, true);
    first.axis(SDL_CONTROLLER_AXIS_LEFTX, -8000);
    second.button(SDL_CONTROLLER_BUTTON_START, true);
    second.axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    PadState state = readPads();
    EXPECT_TRUE(state.buttons[PAD_A]);
    EXPECT_TRUE(state.buttons[PAD_START]);
    EXPECT_NEAR(state.axes[PAD_LEFT_X], 30000 / 32767.0f, 0.001f) << "the stick pushed farthest counts";

    second.unplug();
    state = readPads();
    EXPECT_FALSE(state.buttons[PAD_START]) << "a removed pad's button still held";
    EXPECT_TRUE(state.buttons[PAD_A]);
    EXPECT_NEAR(state.axes[PAD_LEFT_X], -8000 / 32767.0f, 0.001f);

    first.unplug();
    EXPECT_TRUE(atRest(readPads()));

    // Plugged in again, a pad is taken again, many times over: nothing of the removed pads stays behind.
    for (int round = 0; round < 20; ++round) {
        VirtualPad again;
        again.button(SDL_CONTROLLER_BUTTON_B, true);
        EXPECT_TRUE(readPads().buttons[PAD_B]) << "round " << round;
    }
    EXPECT_TRUE(atRest(readPads()));
}

// Sixteen pads plugged in at once: each of them plays, the last as well as the first.
TEST_F(LinuxPads, EachOfSixteenPadsPlays)
{
    constexpr int PADS = 16;
    VirtualPad plugged[PADS];
    EXPECT_TRUE(atRest(readPads()));
    for (int pad : {0, 8, PADS - 1}) {
        SCOPED_TRACE(testing::Message() << "pad " << pad + 1 << " of " << PADS);
        plugged[pad].button(SDL_CONTROLLER_BUTTON_A, true);
        EXPECT_TRUE(readPads().buttons[PAD_A]);
        plugged[pad].button(SDL_CONTROLLER_BUTTON_A, false);
        EXPECT_FALSE(readPads().buttons[PAD_A]);
    }
}

}  // namespace
