// Times the game's own steps between exec and the first frame, each once in a fresh process (as start-up
// meets it) and then as the median of further runs: the look at the disk under Mesa's shader cache, the first
// star field and wave, naming the window (class and icon), and for each picture our check (read and decode through libjpeg-turbo) against SOIL's own
// load with the game's flags. Shows what is ours and what would be saved by moving it off the main thread.
// Usage: orbellan_startup_steps [RUNS]   (in the asset directory; needs an X display)
#include <GL/freeglut.h>
#include <SOIL/SOIL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/asset_check.h"
#include "app/new_game.h"
#include "app/startup.h"
#include "platform/shader_cache.h"
#include "platform/window_identity.h"
#include "sim/enemy_waves.h"

namespace {

// The flags the game loads its textures with.
constexpr unsigned TEXTURE_FLAGS =
    SOIL_FLAG_MIPMAPS | SOIL_FLAG_INVERT_Y | SOIL_FLAG_COMPRESS_TO_DXT | SOIL_FLAG_NTSC_SAFE_RGB;

std::vector<unsigned char> bytes;
const char* picture = "";

// Milliseconds of the first run and the median of the runs after it.
template <typename Step>
void timeStep(const char* name, int runs, Step step)
{
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        step();
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double first = times.front();
    times.erase(times.begin());
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    std::printf("  %-34s first %7.2f ms, then median %7.2f ms\n", name, first, times[times.size() / 2]);
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    glutInit(&argc, argv);
    std::printf("startup_steps: the game's own start-up steps (%d runs after the first)\n", runs);
    // The first run finds the cache the way start-up does, with the password database not yet read.
    timeStep("room under the shader cache", runs, [] { keepShaderCacheOffFullDisk(); });
    timeStep("first star field and wave", runs, [] {
        initStars();
        spawnWave();
    });
    openWindow();
    timeStep("name the window (class, icon)", runs, [] { nameWindow(); });
    for (const char* name : {"moonmap1k.jpg", "earthmap1k.jpg", "sunmap.jpg"}) {
        picture = name;
        if (!readAssetFile(name, bytes)) {
            std::fprintf(stderr, "startup_steps: cannot read %s\n", name);
            return 1;
        }
        std::printf(" %s (%zu bytes):\n", name, bytes.size());
        timeStep("our check: read and decode", runs, [] {
            readAssetFile(picture, bytes);
            isSoundJpeg(bytes.data(), bytes.size());
        });
        timeStep("SOIL: decode, mipmaps, DXT, upload", runs, [] {
            const GLuint texture = SOIL_load_OGL_texture_from_memory(
                bytes.data(), static_cast<int>(bytes.size()), SOIL_LOAD_AUTO, SOIL_CREATE_NEW_ID, TEXTURE_FLAGS);
            glDeleteTextures(1, &texture);
        });
        timeStep("SOIL: decode only", runs, [] {
            int width = 0, height = 0, channels = 0;
            SOIL_free_image_data(SOIL_load_image_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                                             &height, &channels, SOIL_LOAD_AUTO));
        });
    }
    return 0;
}
