#include "platform/display_wait.h"

// In the browser the window is the page's canvas: there is no display server that could take the game's
// connection and never answer.
void boundDisplayWait(int, char**)
{
}

void displayAnswered()
{
}
