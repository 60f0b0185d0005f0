// The drifting star field.
#pragma once

// Moves every star toward +z by its speed, wrapping those beyond z = 50 back to -50, and draws it as a
// white point of its own size.
void drawStars();
