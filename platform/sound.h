// Sound playback: one channel, so a new sound cuts off the one still playing.
#pragma once

// Opens the audio device and decodes the game's three waves from the working directory. With no device,
// or a wave missing or unreadable, the game stays silent for that sound; nothing is reported.
void initSound();

// Starts the named wave ("Laser.wav", "EnergyBang.wav" or "Destruct.wav") without waiting for it.
void playSound(const char* fileName);

// How many sounds the game has asked for and the name of the last one; read by tests and the replay driver.
long soundRequestCount();
const char* lastSoundRequested();
