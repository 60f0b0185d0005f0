// The pause and help screen.
#pragma once

// Writes the banner, "GAME PAUSED!" and the controls in white over the last frame, then ends the pass
// as a frame ends: flush, the frame pause, swap.
void drawPauseScreen();
