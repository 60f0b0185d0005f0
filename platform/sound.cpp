#include "platform/sound.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "app/asset_check.h"

namespace {

struct Wave {
    const char* fileName;
    Mix_Chunk* chunk;
};

Wave waves[] = {
    {"Laser.wav", nullptr},
    {"EnergyBang.wav", nullptr},
    {"Destruct.wav", nullptr},
};

bool audioOpen = false;
long requestCount = 0;
const char* lastRequest = "";

// Opens the audio device with standard error sent to /dev/null meanwhile: on a machine without sound the
// audio back ends print their complaints there, and a missing device is not an error for this game.
bool openAudioQuietly()
{
    std::fflush(stderr);
    const int savedStderr = dup(STDERR_FILENO);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedStderr >= 0 && devNull >= 0)
        dup2(devNull, STDERR_FILENO);
    // Left to itself, SDL would catch Ctrl-C and SIGTERM and turn them into quit events that nobody reads,
    // and the game could no longer be stopped that way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (opened && Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
        // Shut down even though it costs start-up up to a tenth of a second: SDL's ALSA device watcher
        // sleeps in 100 ms steps before it notices, but left running it would rescan every sound device,
        // some two hundred file opens, every five seconds of play.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        opened = false;
    }
    std::fflush(stderr);
    if (savedStderr >= 0) {
        dup2(savedStderr, STDERR_FILENO);
        close(savedStderr);
    }
    if (devNull >= 0)
        close(devNull);
    return opened;
}

}  // namespace

void initSound()
{
    if (audioOpen)
        return;
    if (!openAudioQuietly())
        return;
    Mix_AllocateChannels(1);
    audioOpen = true;
    // Decoded once here, so nothing is read from disk during play; the mixer's decoders only ever see a
    // plain PCM wave that has passed our own check, the very bytes that were checked.
    std::vector<unsigned char> bytes;
    for (Wave& wave : waves) {
        wave.chunk = nullptr;
        if (readAssetFile(wave.fileName, bytes) && isSoundWave(bytes.data(), bytes.size()))
            wave.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    }
}

void playSound(const char* fileName)
{
    ++requestCount;
    lastRequest = fileName;
    if (!audioOpen)
        return;
    for (const Wave& wave : waves) {
        if (wave.chunk != nullptr && std::strcmp(wave.fileName, fileName) == 0) {
            // Channel 0 is the only channel: starting on it stops whatever it was playing.
            Mix_PlayChannel(0, wave.chunk, 0);
            return;
        }
    }
}

long soundRequestCount()
{
    return requestCount;
}

const char* lastSoundRequested()
{
    return lastRequest;
}
