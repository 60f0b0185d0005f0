// A stand-in for the system's xinput1_4.dll, for the Windows pad test only: the test puts pads into its
// four slots, and the game's side reads them through XInputGetState as it reads the system's.
// clang-format off
#include <windows.h>
#include <xinput.h>
// clang-format on

namespace {

XINPUT_STATE slots[XUSER_MAX_COUNT];
bool filled[XUSER_MAX_COUNT];
long asked[XUSER_MAX_COUNT];

}  // namespace

extern "C" {

__declspec(dllexport) DWORD WINAPI XInputGetState(DWORD slot, XINPUT_STATE* state)
{
    if (slot >= XUSER_MAX_COUNT || state == nullptr)
        return ERROR_BAD_ARGUMENTS;
    ++asked[slot];
    if (!filled[slot])
        return ERROR_DEVICE_NOT_CONNECTED;
    *state = slots[slot];
    return ERROR_SUCCESS;
}

// Plugs a pad in the state given into the slot, or empties the slot with a null state.
__declspec(dllexport) void standInSetPad(DWORD slot, const XINPUT_STATE* state)
{
    filled[slot] = state != nullptr;
    if (state != nullptr)
        slots[slot] = *state;
}

// How many times the slot has been asked for its pad.
__declspec(dllexport) long standInAsked(DWORD slot)
{
    return asked[slot];
}
}
