// The web side's record of interruptions of play (platform/play_interruption.h), written by whatever in the
// page sees one: the keyboard lost, the picture lost.
#pragma once

// Records an interruption; the game reads it once, at its next pass.
void interruptPlay();
