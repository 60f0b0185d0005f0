// The busiest scene the game can hold, for measuring frames and rule passes at their worst, and the scene
// of the game's first frame, for measuring start-up.
#pragma once

// Puts the game at start-up and then fills every pool: ten enemies far down -z, 100 player bolts and
// 100 enemy bolts in flight and 2000 burst particles alive. Nothing in it hits anything, so a pass can
// run over it again and again and find the same work.
void fillFullScene();

// Puts the game as its start-up leaves it for the first frame: the first star field and the first wave,
// drawn from the random sequence as the game draws them, and nothing else in flight.
void fillStartUpScene();
