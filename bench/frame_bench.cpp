// One displayed frame of the full scene, in a real window the size of the screen.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/frame.h"
#include "app/game_state.h"
#include "app/startup.h"
#include "full_scene.h"
#include "platform/frame_pause.h"

namespace {

// Start-up as the game does it, but with no callbacks of its own: GLUT, the window, the fixed GL state,
// the textures (from the assets when they are there) and the projection for the window's size.
void startUpWindow()
{
    int argc = 1;
    char name[] = "orbellan_bench";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    openWindow();
    glutDisplayFunc([] {});

    const std::filesystem::path home = std::filesystem::current_path();
    std::error_code missing;
    std::filesystem::current_path(ORBELLAN_ASSET_DIR, missing);
    setupRendering();
    std::filesystem::current_path(home);

    for (int i = 0; i < 5; ++i)
        glutMainLoopEvent();
    reshape(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}

void BM_DisplayFullScene(benchmark::State& state)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no DISPLAY: the frame benchmark needs an X server (run it under Xvfb)");
        return;
    }
    static const bool windowReady = (startUpWindow(), true);
    (void)windowReady;
    setFramePauseMilliseconds(0);

    fillFullScene();
    static GameState scene;
    std::memcpy(static_cast<void*>(&scene), &game, sizeof game);

    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(static_cast<void*>(&game), &scene, sizeof game);
        state.ResumeTiming();
        ::display();
        // The frame is done when the GL has drawn it, not when the calls are queued.
        glFinish();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}
// Wall-clock time: the GL driver draws on threads of its own.
BENCHMARK(BM_DisplayFullScene)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
