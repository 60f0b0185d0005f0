#include "platform/gamepad.h"

#include <SDL2/SDL.h>
#include <atomic>
#include <cmath>
#include <time.h>
#include <vector>

#include "platform/linux/sdl_subsystems.h"
#include "platform/threads.h"

namespace {

// Slots for as many pads as most machines ever see; more are made as more pads come.
constexpr size_t FIRST_PAD_SLOTS = 8;
// Joysticks without a layout SDL knows (a wheel, a flight stick) are remembered, so that they are not
// looked up again in every frame.
constexpr int MAX_REFUSED = 8;
constexpr float AXIS_FULL = 32767.0f;

struct OpenPad {
    SDL_GameController* controller;
    SDL_JoystickID id;
};

// Touched only by the main thread, once padsWatched is set. Every pad SDL reports plays: a pad plugged in
// while every slot is taken gets a new one, at the moment SDL opens the pad and allocates for it anyway.
std::vector<OpenPad> pads;
SDL_JoystickID refused[MAX_REFUSED];
int refusedCount = 0;
int nextRefused = 0;

// Set with release order once SDL's pad subsystem is up, read with acquire order by the frame; startDone
// once the start-up thread has given up or succeeded.
std::atomic<bool> padsWatched{false};
std::atomic<bool> startDone{false};
bool startBegun = false;

constexpr SDL_GameControllerButton SDL_BUTTONS[PAD_BUTTON_COUNT] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

constexpr SDL_GameControllerAxis SDL_AXES[PAD_AXIS_COUNT] = {
    SDL_CONTROLLER_AXIS_LEFTX,       SDL_CONTROLLER_AXIS_LEFTY,        SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY,      SDL_CONTROLLER_AXIS_TRIGGERLEFT,  SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
};

void discardSdlMessage(void*, int, SDL_LogPriority, const char*)
{
}

// SDL's pad subsystem opens every input device to see what it is, which can take a while on a machine
// with many; it runs here, beside the window. Pad events are left out of SDL's event queue: nobody reads
// that queue, and the frame asks the pads directly.
void* watchPads(void*)
{
    const std::lock_guard<std::mutex> subsystems(sdlSubsystemLock);
    SDL_LogSetOutputFunction(discardSdlMessage, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        pads.reserve(FIRST_PAD_SLOTS);
        SDL_JoystickEventState(SDL_IGNORE);
        SDL_GameControllerEventState(SDL_IGNORE);
        padsWatched.store(true, std::memory_order_release);
    }
    startDone.store(true, std::memory_order_release);
    return nullptr;
}

bool known(SDL_JoystickID id)
{
    for (const OpenPad& pad : pads) {
        if (pad.controller != nullptr && pad.id == id)
            return true;
    }
    for (int i = 0; i < refusedCount; ++i) {
        if (refused[i] == id)
            return true;
    }
    return false;
}

void refuse(SDL_JoystickID id)
{
    refused[nextRefused] = id;
    nextRefused = (nextRefused + 1) % MAX_REFUSED;
    if (refusedCount < MAX_REFUSED)
        ++refusedCount;
}

void letGoOfRemovedPads()
{
    for (OpenPad& pad : pads) {
        if (pad.controller != nullptr && !SDL_GameControllerGetAttached(pad.controller)) {
            SDL_GameControllerClose(pad.controller);
            pad.controller = nullptr;
        }
    }
}

OpenPad& freeSlot()
{
    for (OpenPad& pad : pads) {
        if (pad.controller == nullptr)
            return pad;
    }
    pads.push_back({nullptr, -1});
    return pads.back();
}

void takeNewPads()
{
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        if (id < 0 || known(id))
            continue;
        SDL_GameController* controller = SDL_IsGameController(device) ? SDL_GameControllerOpen(device) : nullptr;
        if (controller == nullptr) {
            refuse(id);
            continue;
        }
        freeSlot() = {controller, id};
    }
}

float axisValue(SDL_GameController* controller, int axis)
{
    return std::fmax(-1.0f, SDL_GameControllerGetAxis(controller, SDL_AXES[axis]) / AXIS_FULL);
}

}  // namespace

void startGamepads()
{
    if (startBegun)
        return;
    startBegun = true;
    pthread_t thread;
    if (!startThread(thread, watchPads, true))
        watchPads(nullptr);
}

void readGamepads(PadState& state)
{
    state = PadState{};
    if (!padsWatched.load(std::memory_order_acquire))
        return;
    // Reads every pad's input and notices pads plugged in or removed.
    SDL_GameControllerUpdate();
    letGoOfRemovedPads();
    takeNewPads();
    for (const OpenPad& pad : pads) {
        if (pad.controller == nullptr)
            continue;
        for (int button = 0; button < PAD_BUTTON_COUNT; ++button) {
            if (SDL_GameControllerGetButton(pad.controller, SDL_BUTTONS[button]) != 0)
                state.buttons[button] = true;
        }
        for (int axis = 0; axis < PAD_AXIS_COUNT; ++axis) {
            const float value = axisValue(pad.controller, axis);
            if (std::fabs(value) > std::fabs(state.axes[axis]))
                state.axes[axis] = value;
        }
    }
}

void waitForGamepads()
{
    if (!startBegun)
        return;
    const timespec millisecond = {0, 1000000};
    while (!startDone.load(std::memory_order_acquire))
        nanosleep(&millisecond, nullptr);
}
