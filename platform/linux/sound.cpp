#include "platform/sound.h"
#include "platform/sound_requests.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <time.h>
#include <vector>

#include "app/asset_check.h"
#include "platform/linux/sdl_subsystems.h"
#include "platform/threads.h"

namespace {

struct Wave {
    const char* fileName;
    Mix_Chunk* chunk;
};

// Written only by the start-up thread, and read by the game only once soundStarted says it is done.
Wave waves[] = {
    {"Laser.wav", nullptr},
    {"EnergyBang.wav", nullptr},
    {"Destruct.wav", nullptr},
};
bool audioOpen = false;

// Set with release order as the start-up thread's last act, read with acquire order, so that a game that
// sees it set also sees the waves and the open device.
std::atomic<bool> soundStarted{false};
bool startUpBegun = false;

void discardSdlMessage(void*, int, SDL_LogPriority, const char*)
{
}

// ALSA's error handler has a printf-like signature; the game never shows its messages.
void discardAlsaMessage(const char*, int, const char*, int, const char*, ...)
{
}

// On a machine without sound ALSA reports every device it fails to find on standard error, and SDL logs
// what it thinks critical; a missing device is not an error for this game, which prints nothing about
// sound. Their own hooks silence them, so the rest of the game's standard error stays as it is.
// ALSA's is looked up rather than linked: it comes in with the audio libraries, and without it there is
// no ALSA to speak.
void silenceAudioLibraries()
{
    SDL_LogSetOutputFunction(discardSdlMessage, nullptr);
    using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* symbol = dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler");
    if (symbol != nullptr) {
        int (*setHandler)(AlsaHandler);
        std::memcpy(&setHandler, &symbol, sizeof setHandler);
        setHandler(discardAlsaMessage);
    }
}

// Opens the audio device. A missing device is not an error for this game, so a failed open shuts the audio
// subsystem down again: SDL's ALSA device watcher, left running, would rescan every sound device, some two
// hundred file opens, every five seconds of play. That shutdown waits up to a tenth of a second for the
// watcher to stop, which is why all of this runs beside the window and not before the first frame.
bool openAudio()
{
    const std::lock_guard<std::mutex> subsystems(sdlSubsystemLock);
    silenceAudioLibraries();
    // Left to itself, SDL would catch Ctrl-C and SIGTERM and turn them into quit events that nobody reads,
    // and the game could no longer be stopped that way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// The sound system's start-up, on a thread of its own. It touches nothing of the game's state: only the
// waves, the device and its own flags, and it publishes them all at once when it is done.
void* startSound(void*)
{
    if (openAudio()) {
        Mix_AllocateChannels(1);
        // Decoded once here, so nothing is read from disk during play; the mixer's decoders only ever see a
        // plain PCM wave that has passed our own check, the very bytes that were checked.
        std::vector<unsigned char> bytes;
        for (Wave& wave : waves) {
            if (readAssetFile(wave.fileName, bytes) && isSoundWave(bytes.data(), bytes.size()))
                wave.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        }
        audioOpen = true;
    }
    soundStarted.store(true, std::memory_order_release);
    return nullptr;
}

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

// The game starts no process that outlives it and writes no file, but outside a desktop session the
// audio libraries would do both. With no session bus, SDL's D-Bus support has the D-Bus library start
// dbus-launch and a bus daemon that stay behind and write under ~/.dbus; the game needs no session bus,
// so it tells the library there is none. With no runtime directory, PulseAudio's client makes itself one
// in /tmp and links it from ~/.config/pulse (from the password database's home when HOME is unset or
// empty), and where it may it starts a sound server that outlives the game. Outside a session only the
// system-wide server can answer without any of that, so the client is sent straight there: a server named
// in the environment is one the client neither spawns nor makes a runtime directory for. In a session
// (XDG_RUNTIME_DIR set, or a server or runtime directory named) the user's own sound server is used as it
// is. Only our own environment changes, here on the main thread before any other thread of the game exists.
void keepAudioLibrariesToThemselves()
{
    if (!isSet("DBUS_SESSION_BUS_ADDRESS"))
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    if (!isSet("XDG_RUNTIME_DIR") && !isSet("PULSE_SERVER") && !isSet("PULSE_RUNTIME_PATH"))
        setenv("PULSE_SERVER", "unix:/var/run/pulse/native", 1);
    // The client also looks for its settings in the home, and says on standard error that a HOME which is
    // empty or not an absolute path is no home; without a home, the machine's own settings are all it has.
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '/' && !isSet("PULSE_CLIENTCONFIG"))
        setenv("PULSE_CLIENTCONFIG", "/etc/pulse/client.conf", 1);
}

void initSound()
{
    if (startUpBegun)
        return;
    startUpBegun = true;
    keepAudioLibrariesToThemselves();

    // A detached thread: it is never joined, so neither the frame loop nor the game's exit ever waits for
    // it, and nothing of it is destroyed at exit. Without a thread to spare the sound system starts here
    // and now, as it did before it had one.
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
        if (wave.chunk != nullptr && std::strcmp(wave.fileName, fileName) == 0) {
            // Channel 0 is the only channel: starting on it stops whatever it was playing.
            Mix_PlayChannel(0, wave.chunk, 0);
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
    const timespec millisecond = {0, 1000000};
    while (!soundReady())
        nanosleep(&millisecond, nullptr);
}
