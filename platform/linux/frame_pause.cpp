/*
 * Pauses each frame for the set number of milliseconds; zero or less skips the pause.
 */
#include "platform/frame_pause.h"

#include <cerrno>
#include <ctime>

#include "app/tuning.h"

namespace {
int pauseMilliseconds = FRAME_PAUSE_MS;
}

void framePause()
{
    if (pauseMilliseconds <= 0)
        return;
    timespec wait{pauseMilliseconds / 1000, (pauseMilliseconds % 1000) * 1000000L};
    // An interrupted sleep resumes with the remainder that nanosleep wrote back into wait.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

void setFramePauseMilliseconds(int milliseconds)
{
    pauseMilliseconds = milliseconds;
}
