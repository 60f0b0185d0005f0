// The player's weapon.
#pragma once

// Fires one bolt from the ship into the lowest free slot, unless the cool-down, game over, an empty
// energy store or a full pool refuses; a refused shot changes nothing.
void fireLaser();
