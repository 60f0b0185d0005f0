// The pads as the Windows side reads them, through a stand-in for the system's XInput placed beside the
// test program: every button and axis in its place, several pads as one, pads plugged and removed, and
// empty slots asked at most once a second.
// clang-format off
#include <windows.h>
#include <xinput.h>
// clang-format on
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gamepad.h"

namespace {

using SetPad = void (*)(DWORD, const XINPUT_STATE*);
using Asked = long (*)(DWORD);

SetPad setPad = nullptr;
Asked asked = nullptr;

template <typename Function>
Function standIn(const char* name)
{
    HMODULE library = GetModuleHandleW(L"xinput1_4.dll");
    if (library == nullptr)
        return nullptr;
    FARPROC symbol = GetProcAddress(library, name);
    Function function = nullptr;
    if (symbol != nullptr)
        std::memcpy(&function, &symbol, sizeof function);
    return function;
}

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

XINPUT_STATE padWith(WORD buttons, SHORT leftX = 0, SHORT leftY = 0, SHORT rightX = 0, SHORT rightY = 0,
                     BYTE leftTrigger = 0, BYTE rightTrigger = 0)
{
    XINPUT_STATE pad{};
    pad.Gamepad = {buttons, leftTrigger, rightTrigger, leftX, leftY, rightX, rightY};
    return pad;
}

// A pad plugged into an empty slot is seen once the slot is next asked, within a second or so.
PadState readUntil(bool (*seen)(const PadState&))
{
    PadState state{};
    for (int i = 0; i < 300 && !seen(state); ++i) {
        Sleep(10);
        state = readPads();
    }
    return state;
}

class WindowsPads : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        startGamepads();
        waitForGamepads();
        setPad = standIn<SetPad>("standInSetPad");
        asked = standIn<Asked>("standInAsked");
    }
    void SetUp() override
    {
        ASSERT_NE(setPad, nullptr) << "the game did not load the stand-in xinput1_4.dll beside the test";
        for (DWORD slot = 0; slot < XUSER_MAX_COUNT; ++slot)
            setPad(slot, nullptr);
        readUntil([](const PadState& state) { return atRest(state); });
    }
};

TEST_F(WindowsPads, EachButtonAndAxisOfThePadIsTheGamesOfTheSameName)
{
    const XINPUT_STATE first = padWith(XINPUT_GAMEPAD_A);
    setPad(0, &first);
    readUntil([](const PadState& state) { return state.buttons[PAD_A]; });

    const struct {
        WORD xinput;
        PadButton game;
    } buttons[] = {
        {XINPUT_GAMEPAD_A, PAD_A},
        {XINPUT_GAMEPAD_B, PAD_B},
        {XINPUT_GAMEPAD_X, PAD_X},
        {XINPUT_GAMEPAD_Y, PAD_Y},
        {XINPUT_GAMEPAD_BACK, PAD_BACK},
        {XINPUT_GAMEPAD_START, PAD_START},
        {XINPUT_GAMEPAD_LEFT_THUMB, PAD_LEFT_STICK_CLICK},
        {XINPUT_GAMEPAD_RIGHT_THUMB, PAD_RIGHT_STICK_CLICK},
        {XINPUT_GAMEPAD_DPAD_UP, PAD_DPAD_UP},
        {XINPUT_GAMEPAD_DPAD_DOWN, PAD_DPAD_DOWN},
        {XINPUT_GAMEPAD_DPAD_LEFT, PAD_DPAD_LEFT},
        {XINPUT_GAMEPAD_DPAD_RIGHT, PAD_DPAD_RIGHT},
    };
    for (const auto& row : buttons) {
        const XINPUT_STATE pad = padWith(row.xinput);
        setPad(0, &pad);
        const PadState state = readPads();
        for (int button = 0; button < PAD_BUTTON_COUNT; ++button)
            EXPECT_EQ(state.buttons[button], button == row.game) << "XInput button " << row.xinput << ", game button " << button;
    }
    const XINPUT_STATE shoulders = padWith(XINPUT_GAMEPAD_LEFT_SHOULDER | XINPUT_GAMEPAD_RIGHT_SHOULDER);
    setPad(0, &shoulders);
    EXPECT_TRUE(atRest(readPads())) << "the shoulder buttons stand for nothing";

    // XInput's sticks point up for up; the game's point down.
    const XINPUT_STATE axes = padWith(0, -32768, 32767, 16384, -32768, 255, 51);
    setPad(0, &axes);
    const PadState state = readPads();
    const float expected[PAD_AXIS_COUNT] = {-1.0f, -1.0f, 0.5f, 1.0f, 1.0f, 0.2f};
    for (int axis = 0; axis < PAD_AXIS_COUNT; ++axis)
        EXPECT_NEAR(state.axes[axis], expected[axis], 0.001f) << "game axis " << axis;
}

TEST_F(WindowsPads, SeveralPadsReadAsOnePadsComeAndGoAndEmptySlotsAreAskedOnceASecond)
{
    const XINPUT_STATE first = padWith(XINPUT_GAMEPAD_A, -8000);
    const XINPUT_STATE second = padWith(XINPUT_GAMEPAD_START, 30000);
    setPad(0, &first);
    setPad(3, &second);
    PadState state = readUntil([](const PadState& s) { return s.buttons[PAD_A] && s.buttons[PAD_START]; });
    EXPECT_TRUE(state.buttons[PAD_A]);
    EXPECT_TRUE(state.buttons[PAD_START]);
    EXPECT_NEAR(state.axes[PAD_LEFT_X], 30000 / 32767.0f, 0.001f) << "the stick pushed farthest counts";

    setPad(3, nullptr);
    state = readPads();
    EXPECT_FALSE(state.buttons[PAD_START]) << "a removed pad's button still held";
    EXPECT_NEAR(state.axes[PAD_LEFT_X], -8000 / 32767.0f, 0.001f);

    // A hundred frames in a tenth of a second ask the filled slot in every frame, the empty ones at most
    // once.
    const long filledBefore = asked(0), emptyBefore = asked(1);
    for (int frame = 0; frame < 100; ++frame)
        readPads();
    EXPECT_EQ(asked(0) - filledBefore, 100);
    EXPECT_LE(asked(1) - emptyBefore, 1);
}

}  // namespace
