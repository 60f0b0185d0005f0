// The platform services the drawing code calls, standing still for the picture comparison: a frame's pause
// costs nothing, the window is always shown, nothing interrupts play, no sound plays and no pad is plugged in.
#include "input/gamepad.h"
#include "platform/frame_pause.h"
#include "platform/hidden_window.h"
#include "platform/play_interruption.h"
#include "platform/sound.h"

void framePause() {}
bool windowShown() { return true; }
void waitWhileHidden() {}
bool playInterrupted() { return false; }
void playSound(const char*) {}
void pollGamepads() {}
