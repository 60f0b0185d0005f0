#include "platform/display_wait.h"

// On Windows the window system is the system's own: there is no display that could take the game's
// connection and never answer.
void boundDisplayWait(int, char**)
{
}

void displayAnswered()
{
}
