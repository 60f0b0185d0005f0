// Plays input into the game through its own callbacks and steps it frame by frame, as GLUT's loop would.
//
// The model of one frame (frame N, counted from 1):
//   1. every input event scripted for frame N is delivered, in script order, to the callback GLUT would
//      call for it (handleKeyboard, handleSpecialKey, handleMouseButton, handleMouseMotion); an "expose"
//      calls display() at once, as GLUT does when the window system asks for a redraw;
//   2. idle() runs once;
//   3. display() runs once if idle() asked for a frame, which it does exactly when the game was not
//      paused as idle() began (a new game started at the end of that idle() does not change that);
//   4. digests and expectations scripted for frame N look at the state now.
// GLUT may call idle() several times between two displays on a fast machine; the game's rules make that
// immaterial (only display() counts the fire cool-down down), so one idle() per pass is the model here.
// Reshape is called once, before the first frame, with the window's real size, as GLUT does.
#pragma once

#include "tools/replay/replay_script.h"
#include "tools/replay/state_digest.h"

// Sends one input event to the game's callbacks (observations are not input and are ignored here).
void deliverEvent(const ScriptEvent& event, ReplayTally& tally);

// Steps 2 and 3 above. Returns true when display() ran.
bool runFramePass(ReplayTally& tally);

// One display() call, counting the enemies that were destroyed or escaped in it.
void displayAndTally(ReplayTally& tally);
