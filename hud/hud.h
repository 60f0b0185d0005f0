// The heads-up display, drawn first in every frame in the plane z = 0 under the fixed view.
#pragma once

// Level, score, difficulty, the pause hint, shield recharge mode, the three bars and "GAME OVER!".
void drawHud();
