// A test-only library preloaded into the real game: it plugs SDL's virtual pads into the game's own SDL
// and drives them from a script, one command per frame. It stands in front of SDL_GameControllerUpdate,
// which the game calls once per pass of its frame loop, so every command lands between two frames, on the
// game's own thread. The script is a file named in ORBELLAN_VIRTUAL_PAD_SCRIPT that the test appends
// lines to; after each command the count of commands carried out and the count of laser shots the game
// has played so far are written to the file named in ORBELLAN_VIRTUAL_PAD_DONE, so the test knows when
// the game has seen it, and how often it fired. Shots are counted where the game plays their sound, so a
// sound device must open (SDL's dummy driver serves). Commands:
//   plug                  plugs in another pad; the following commands drive it
//   unplug                removes the pad plugged in last
//   button NAME 0|1       a, b, x, y, back, start, leftstick, rightstick, up, down, left, right
//   axis NAME VALUE       leftx, lefty, rightx, righty, lefttrigger, righttrigger; -32768 to 32767
// An unknown command or name ends the game with status 97, so a test never passes on a typing error.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr int MAX_PADS = 16;
constexpr int STATUS_BAD_COMMAND = 97;
constexpr Sint16 TRIGGER_AT_REST = -32768;

struct Name {
    const char* name;
    int value;
};

const Name BUTTONS[] = {
    {"a", SDL_CONTROLLER_BUTTON_A},
    {"b", SDL_CONTROLLER_BUTTON_B},
    {"x", SDL_CONTROLLER_BUTTON_X},
    {"y", SDL_CONTROLLER_BUTTON_Y},
    {"back", SDL_CONTROLLER_BUTTON_BACK},
    {"start", SDL_CONTROLLER_BUTTON_START},
    {"leftstick", SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {"rightstick", SDL_CONTROLLER_BUTTON_RIGHTSTICK},
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

const Name AXES[] = {
    {"leftx", SDL_CONTROLLER_AXIS_LEFTX},
    {"lefty", SDL_CONTROLLER_AXIS_LEFTY},
    {"rightx", SDL_CONTROLLER_AXIS_RIGHTX},
    {"righty", SDL_CONTROLLER_AXIS_RIGHTY},
    {"lefttrigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT},
    {"righttrigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
};

SDL_Joystick* pads[MAX_PADS];
int padCount = 0;
int script = -1;
char pending[4096];
size_t pendingSize = 0;
long done = 0;
// The game decodes "Laser.wav" first of its three waves; every play of that wave is a shot.
std::atomic<Mix_Chunk*> laserWave{nullptr};
std::atomic<long> shots{0};

template <typename Function>
Function nextFunction(const char* name)
{
    void* symbol = dlsym(RTLD_NEXT, name);
    if (symbol == nullptr)
        std::_Exit(STATUS_BAD_COMMAND);
    Function function;
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

[[noreturn]] void refuse(const char* line)
{
    std::fprintf(stderr, "virtual pad: cannot carry out '%s'\n", line);
    std::_Exit(STATUS_BAD_COMMAND);
}

int lookUp(const Name* names, size_t count, const char* name, const char* line)
{
    for (size_t i = 0; i < count; ++i) {
        if (std::strcmp(names[i].name, name) == 0)
            return names[i].value;
    }
    refuse(line);
}

void plug(const char* line)
{
    if (padCount == MAX_PADS)
        refuse(line);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Orbellan test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* pad = device < 0 ? nullptr : SDL_JoystickOpen(device);
    if (pad == nullptr)
        refuse(line);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, TRIGGER_AT_REST);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, TRIGGER_AT_REST);
    pads[padCount++] = pad;
}

void unplug(const char* line)
{
    if (padCount == 0)
        refuse(line);
    SDL_Joystick* pad = pads[--padCount];
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    SDL_JoystickClose(pad);
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == id)
            SDL_JoystickDetachVirtual(device);
    }
}

void carryOut(const char* line)
{
    char command[32], name[32];
    int value = 0;
    const int fields = std::sscanf(line, "%31s %31s %d", command, name, &value);
    if (fields == 1 && std::strcmp(command, "plug") == 0)
        plug(line);
    else if (fields == 1 && std::strcmp(command, "unplug") == 0)
        unplug(line);
    else if (fields == 3 && padCount > 0 && std::strcmp(command, "button") == 0)
        SDL_JoystickSetVirtualButton(pads[padCount - 1], lookUp(BUTTONS, std::size(BUTTONS), name, line), value);
    else if (fields == 3 && padCount > 0 && std::strcmp(command, "axis") == 0)
        SDL_JoystickSetVirtualAxis(pads[padCount - 1], lookUp(AXES, std::size(AXES), name, line), value);
    else
        refuse(line);
}

void reportDone()
{
    const char* path = std::getenv("ORBELLAN_VIRTUAL_PAD_DONE");
    if (path == nullptr)
        return;
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%ld %ld\n", done, shots.load());
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file >= 0) {
        if (write(file, text, length) != length)
            std::_Exit(STATUS_BAD_COMMAND);
        close(file);
    }
}

// Carries out the next whole line of the script, if there is one.
void nextCommand()
{
    if (script < 0) {
        const char* path = std::getenv("ORBELLAN_VIRTUAL_PAD_SCRIPT");
        if (path == nullptr || (script = open(path, O_RDONLY | O_CLOEXEC)) < 0)
            return;
    }
    const ssize_t got = read(script, pending + pendingSize, sizeof pending - 1 - pendingSize);
    if (got > 0)
        pendingSize += got;
    char* end = static_cast<char*>(std::memchr(pending, '\n', pendingSize));
    if (end == nullptr)
        return;
    *end = '\0';
    carryOut(pending);
    const size_t used = end + 1 - pending;
    std::memmove(pending, end + 1, pendingSize - used);
    pendingSize -= used;
    ++done;
    reportDone();
}

}  // namespace

extern "C" void SDL_GameControllerUpdate(void)
{
    static const auto sdlUpdate = nextFunction<void (*)()>("SDL_GameControllerUpdate");
    nextCommand();
    sdlUpdate();
}

extern "C" Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* source, int freeSource)
{
    static const auto load = nextFunction<Mix_Chunk* (*)(SDL_RWops*, int)>("Mix_LoadWAV_RW");
    Mix_Chunk* wave = load(source, freeSource);
    Mix_Chunk* none = nullptr;
    laserWave.compare_exchange_strong(none, wave);
    return wave;
}

extern "C" int Mix_PlayChannel(int channel, Mix_Chunk* wave, int loops)
{
    static const auto play = nextFunction<int (*)(int, Mix_Chunk*, int)>("Mix_PlayChannel");
    if (wave != nullptr && wave == laserWave.load())
        ++shots;
    return play(channel, wave, loops);
}
