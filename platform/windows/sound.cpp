#include "platform/sound.h"
#include "platform/sound_requests.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <atomic>
#include <cstring>
#include <vector>

#include "app/asset_check.h"
#include "platform/threads.h"

namespace {

struct Wave {
    const char* fileName;
    // Never freed: PlaySound reads a sound from these bytes while it plays, up to the moment the process
    // is gone, and the game may end with a sound still playing.
    std::vector<unsigned char>& bytes;
};

// Written only by the start-up thread, and read by the game only once soundStarted says it is done. A
// wave that is missing or fails the check keeps no bytes and stays silent.
Wave waves[] = {
    {"Laser.wav", *new std::vector<unsigned char>},
    {"EnergyBang.wav", *new std::vector<unsigned char>},
    {"Destruct.wav", *new std::vector<unsigned char>},
};
bool audioOpen = false;

// Set with release order as the start-up thread's last act, read with acquire order, so that a game that
// sees it set also sees the waves.
std::atomic<bool> soundStarted{false};
bool startUpBegun = false;

// The sound system's start-up, on a thread of its own. Each wave is read and checked once here: PlaySound
// plays it from these very bytes, so nothing is read from disk during play and the system's wave parser
// only ever sees a plain PCM wave that has passed our own check. No output device, no sound.
void* startSound(void*)
{
    if (waveOutGetNumDevs() > 0) {
        for (Wave& wave : waves) {
            if (!readAssetFile(wave.fileName, wave.bytes) || !isSoundWave(wave.bytes.data(), wave.bytes.size()))
                wave.bytes.clear();
        }
        audioOpen = true;
    }
    soundStarted.store(true, std::memory_order_release);
    return nullptr;
}

}  // namespace

// PlaySound starts no process that outlives the game and writes no file, in a desktop session or not:
// there is no environment to settle.
void keepAudioLibrariesToThemselves()
{
}

void initSound()
{
    if (startUpBegun)
        return;
    startUpBegun = true;
    // A detached thread: neither the frame loop nor the game's exit ever waits for it.
    pthread_t thread;
    if (!startThread(thread, startSound, true))
        startSound(nullptr);
}

void playSound(const char* fileName)
{
    noteSoundRequest(fileName);
    if (!soundStarted.load(std::memory_order_acquire) || !audioOpen)
        return;
    for (const Wave& wave : waves) {
        if (!wave.bytes.empty() && std::strcmp(wave.fileName, fileName) == 0) {
            // Asynchronous, so the game never waits; a new sound stops the one playing, as on one channel.
            // SND_NODEFAULT: a sound the system cannot play stays silent instead of ringing the default one.
            PlaySoundW(reinterpret_cast<LPCWSTR>(wave.bytes.data()), nullptr, SND_ASYNC | SND_MEMORY | SND_NODEFAULT);
            return;
        }
    }
}

bool soundReady()
{
    return soundStarted.load(std::memory_order_acquire);
}

void waitForSound()
{
    if (!startUpBegun)
        return;
    while (!soundReady())
        Sleep(1);
}
