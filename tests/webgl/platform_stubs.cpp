// The platform services the drawing code calls, standing still for the picture comparison: a frame's pause
// costs nothing, the window is always shown and no sound plays.
#include "platform/frame_pause.h"
#include "platform/hidden_window.h"
#include "platform/sound.h"

void framePause() {}
bool windowShown() { return true; }
void waitWhileHidden() {}
void playSound(const char*) {}
