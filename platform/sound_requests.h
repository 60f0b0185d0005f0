// The count of sounds the game asked for, kept the same way on every platform.
#pragma once

// Counts one request for the named wave, whether or not it is heard; playSound calls it first.
void noteSoundRequest(const char* fileName);
