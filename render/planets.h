// The moon, the earth and the sun: still, unlit, sphere-mapped scenery.
#pragma once

// Draws the three planets; a planet whose texture failed to load shows flat in its own colour.
void drawPlanets();
