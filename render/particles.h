// The burst particle pass.
#pragma once

// Moves every live particle one step, draws it as a glowing point of its own size and colour, and takes
// one frame off its life. With no live particle it makes no GL call at all.
void drawParticles();
