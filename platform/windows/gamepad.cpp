#include "platform/gamepad.h"

// clang-format off
#include <windows.h>
#include <xinput.h>
// clang-format on

#include <atomic>
#include <cmath>

#include "platform/threads.h"

namespace {

using GetStateFunction = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

// XInput comes with Windows: 1.4 since Windows 8, 9.1.0 since Vista. Nothing is shipped beside the game.
const wchar_t* const XINPUT_LIBRARIES[] = {L"xinput1_4.dll", L"xinput9_1_0.dll"};
// XInput asks an empty slot for a pad slowly, so empty slots are asked once a second; a pad plugged in
// is taken within that second, a pad in a slot is read in every frame.
constexpr ULONGLONG EMPTY_SLOT_INTERVAL_MS = 1000;
constexpr float THUMB_FULL = 32767.0f;
constexpr float TRIGGER_FULL = 255.0f;

constexpr WORD XINPUT_BUTTONS[PAD_BUTTON_COUNT] = {
    XINPUT_GAMEPAD_A,          XINPUT_GAMEPAD_B,           XINPUT_GAMEPAD_X,          XINPUT_GAMEPAD_Y,
    XINPUT_GAMEPAD_BACK,       XINPUT_GAMEPAD_START,       XINPUT_GAMEPAD_LEFT_THUMB, XINPUT_GAMEPAD_RIGHT_THUMB,
    XINPUT_GAMEPAD_DPAD_UP,    XINPUT_GAMEPAD_DPAD_DOWN,   XINPUT_GAMEPAD_DPAD_LEFT,  XINPUT_GAMEPAD_DPAD_RIGHT,
};

// Written by the start-up thread before padsWatched is set with release order; read once it is seen set.
GetStateFunction getState = nullptr;
std::atomic<bool> padsWatched{false};
std::atomic<bool> startDone{false};
bool startBegun = false;

// Touched only by the main thread.
bool slotFilled[XUSER_MAX_COUNT];
ULONGLONG nextEmptySlotCheck = 0;

bool loadFrom(const wchar_t* name)
{
    HMODULE library = LoadLibraryW(name);
    if (library == nullptr)
        return false;
    FARPROC function = GetProcAddress(library, "XInputGetState");
    if (function == nullptr) {
        FreeLibrary(library);
        return false;
    }
    getState = reinterpret_cast<GetStateFunction>(reinterpret_cast<void*>(function));
    return true;
}

void* loadXInput(void*)
{
    for (const wchar_t* name : XINPUT_LIBRARIES) {
        if (loadFrom(name)) {
            padsWatched.store(true, std::memory_order_release);
            break;
        }
    }
    startDone.store(true, std::memory_order_release);
    return nullptr;
}

float stick(SHORT value)
{
    return std::fmax(-1.0f, value / THUMB_FULL);
}

void addPad(const XINPUT_GAMEPAD& pad, PadState& state)
{
    for (int button = 0; button < PAD_BUTTON_COUNT; ++button) {
        if ((pad.wButtons & XINPUT_BUTTONS[button]) != 0)
            state.buttons[button] = true;
    }
    // XInput's sticks point up for up; the game's, as SDL's and the browser's, point down.
    const float axes[PAD_AXIS_COUNT] = {
        stick(pad.sThumbLX), -stick(pad.sThumbLY), stick(pad.sThumbRX), -stick(pad.sThumbRY),
        pad.bLeftTrigger / TRIGGER_FULL, pad.bRightTrigger / TRIGGER_FULL,
    };
    for (int axis = 0; axis < PAD_AXIS_COUNT; ++axis) {
        if (std::fabs(axes[axis]) > std::fabs(state.axes[axis]))
            state.axes[axis] = axes[axis];
    }
}

}  // namespace

void startGamepads()
{
    if (startBegun)
        return;
    startBegun = true;
    pthread_t thread;
    if (!startThread(thread, loadXInput, true))
        loadXInput(nullptr);
}

void readGamepads(PadState& state)
{
    state = PadState{};
    if (!padsWatched.load(std::memory_order_acquire))
        return;
    const ULONGLONG now = GetTickCount64();
    const bool askEmptySlots = now >= nextEmptySlotCheck;
    if (askEmptySlots)
        nextEmptySlotCheck = now + EMPTY_SLOT_INTERVAL_MS;
    for (DWORD slot = 0; slot < XUSER_MAX_COUNT; ++slot) {
        if (!slotFilled[slot] && !askEmptySlots)
            continue;
        XINPUT_STATE pad;
        slotFilled[slot] = getState(slot, &pad) == ERROR_SUCCESS;
        if (slotFilled[slot])
            addPad(pad.Gamepad, state);
    }
}

void waitForGamepads()
{
    if (!startBegun)
        return;
    while (!startDone.load(std::memory_order_acquire))
        Sleep(1);
}
