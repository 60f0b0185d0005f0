// The busiest scene the game can hold, for measuring frames and rule passes at their worst.
#pragma once

// Puts the game at start-up and then fills every pool: ten enemies far down -z, 100 player bolts and
// 100 enemy bolts in flight and 2000 burst particles alive. Nothing in it hits anything, so a pass can
// run over it again and again and find the same work.
void fillFullScene();
