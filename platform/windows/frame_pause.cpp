#include "platform/frame_pause.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include "app/tuning.h"

namespace {

int pauseMilliseconds = FRAME_PAUSE_MS;

// Windows wakes a sleeping thread on its timer tick, 15.6 ms by default: every 5 ms pause would last three
// times as long. The tick is set to 1 ms for the game's whole life, from before main until it ends.
struct TimerResolution {
    TimerResolution() { timeBeginPeriod(1); }
    ~TimerResolution() { timeEndPeriod(1); }
};
TimerResolution timerResolution;

}  // namespace

void framePause()
{
    if (pauseMilliseconds <= 0)
        return;
    Sleep(static_cast<DWORD>(pauseMilliseconds));
}

void setFramePauseMilliseconds(int milliseconds)
{
    pauseMilliseconds = milliseconds;
}
