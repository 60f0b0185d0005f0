// One frame's reading of the pads: with none plugged in, and with SDL's virtual pads plugged in and held
// pushed, which the game reads exactly as it reads a real pad. Then the whole per-frame pad step, reading
// and turning the reading into keys.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "app/game_state.h"
#include "input/gamepad.h"
#include "platform/gamepad.h"

namespace {

void watchPadsOnce()
{
    startGamepads();
    waitForGamepads();
}

// Plugs in `count` virtual pads with the left stick pushed right and A held, as in play.
std::vector<SDL_Joystick*> plugPads(int count)
{
    std::vector<SDL_Joystick*> pads;
    for (int i = 0; i < count; ++i) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Orbellan bench pad";
        SDL_Joystick* pad = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
        if (pad == nullptr)
            return pads;
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
        pads.push_back(pad);
    }
    return pads;
}

void unplug(const std::vector<SDL_Joystick*>& pads)
{
    for (SDL_Joystick* pad : pads) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
        SDL_JoystickClose(pad);
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id)
                SDL_JoystickDetachVirtual(device);
        }
    }
    PadState state;
    readGamepads(state);
}

// readGamepads with range(0) virtual pads plugged in.
void BM_ReadGamepads(benchmark::State& state)
{
    watchPadsOnce();
    const std::vector<SDL_Joystick*> pads = plugPads(static_cast<int>(state.range(0)));
    PadState pad;
    readGamepads(pad);
    if (static_cast<int>(pads.size()) != state.range(0) || (state.range(0) > 0 && !pad.buttons[PAD_A]))
        state.SkipWithError("the virtual pads were not read");
    for (auto _ : state) {
        readGamepads(pad);
        benchmark::DoNotOptimize(pad);
    }
    unplug(pads);
}
BENCHMARK(BM_ReadGamepads)->Arg(0)->Arg(1)->Arg(4);

// The frame loop's whole pad step with one pad plugged in, the stick held and A held: reading, and the
// key calls of the held keys as their repeats come due.
void BM_PollGamepadsOnePadHeld(benchmark::State& state)
{
    watchPadsOnce();
    const std::vector<SDL_Joystick*> pads = plugPads(1);
    for (auto _ : state) {
        pollGamepads();
        game.shipX = 0;
        benchmark::ClobberMemory();
    }
    unplug(pads);
}
BENCHMARK(BM_PollGamepadsOnePadHeld);

}  // namespace
