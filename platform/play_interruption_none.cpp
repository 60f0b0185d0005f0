#include "platform/play_interruption.h"

// The desktop's window system takes nothing away from a game in play.
bool playInterrupted()
{
    return false;
}
