// Whether something outside the game took the player away from it in the middle of play. In a browser the
// page can lose the keyboard (another window or tab taken to the front) or its picture (the GPU context
// lost); the game then pauses as p pauses it, and only the player resumes it. A desktop window keeps
// playing as it always has, so there nothing ever interrupts play.
#pragma once

// True once for each interruption since the last call; false while none came.
bool playInterrupted();
