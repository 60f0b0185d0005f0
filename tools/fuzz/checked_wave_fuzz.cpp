// libFuzzer harness for the sound path as the game should walk it: a file reaches SDL2_mixer only once
// isSoundWave has passed it. Any report here is a file that passes the check and still breaks the mixer.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/asset_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
        std::fprintf(stderr, "checked_wave_fuzz: no audio: %s\n", SDL_GetError());
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT32_MAX) || !isSoundWave(data, size))
        return 0;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
    if (chunk != nullptr)
        Mix_FreeChunk(chunk);
    return 0;
}
