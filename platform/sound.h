// Sound playback: one channel, so a new sound cuts off the one still playing.
#pragma once

// Starts the sound system beside the window and returns at once: a start-up thread of its own opens the
// audio device and decodes the game's three waves from the working directory, while the textures load and
// the first frame draws. Until it is done, and for good with no device or with a wave missing or
// unreadable, the game stays silent for that sound; nothing is reported. Call it once, early in main.
void initSound();

// Keeps the audio libraries from starting processes that outlive the game and from writing files when it
// runs outside a desktop session, by settling their environment variables. initSound does it first; a
// test or tool that opens the audio device itself calls it before it initialises SDL's audio. It changes
// the process's environment, so it belongs on the main thread before any other thread exists.
void keepAudioLibrariesToThemselves();

// Starts the named wave ("Laser.wav", "EnergyBang.wav" or "Destruct.wav") without waiting for it; a sound
// asked for before the sound system is ready is not played.
void playSound(const char* fileName);

// True once the start-up thread is done, whether or not a device opened.
bool soundReady();

// Waits until the start-up thread is done. Only for tests and tools that must know the sounds are in
// place (or not) before play; the game itself never waits for the sound system.
void waitForSound();

// How many sounds the game has asked for and the name of the last one; read by tests and the replay driver.
long soundRequestCount();
const char* lastSoundRequested();
