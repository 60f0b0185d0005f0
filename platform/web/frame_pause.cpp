#include "platform/frame_pause.h"

// The browser's frame callback paces the game, one frame a callback: the page's one thread never blocks,
// so there is no pause to keep. A pause asked for (the replay's 0 among them) changes nothing here.
void framePause()
{
}

void setFramePauseMilliseconds(int)
{
}
