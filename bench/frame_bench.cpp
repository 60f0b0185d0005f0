// One displayed frame of the full scene in a real window the size of the screen, against the same frame's
// GL calls replayed bare from a recording: the difference is what the game's own code adds to the driver.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/frame.h"
#include "app/game_state.h"
#include "bench_window.h"
#include "call_stream.h"
#include "full_scene.h"
#include "platform/frame_pause.h"

namespace {

GameState scene;
CallStream bareCalls;

void displayFromScene()
{
    std::memcpy(static_cast<void*>(&game), &scene, sizeof game);
    display();
}

void replayBareCalls()
{
    replayCalls(bareCalls, game.quadric);
}

// The window, the full scene and the recorded calls, once per process. Returns why the frames cannot be
// measured, or an empty string.
const std::string& frameSetUp()
{
    static const std::string problem = [] {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            return std::string("no DISPLAY: the frame benchmarks need an X server (run them under Xvfb)");
        startUpWindow();
        setFramePauseMilliseconds(0);
        fillFullScene();
        std::memcpy(static_cast<void*>(&scene), &game, sizeof game);

        const char* path = std::getenv("ORBELLAN_FRAME_CALLS");
        const std::string file = path != nullptr ? path : ORBELLAN_FRAME_CALLS;
        if (!loadCallStream(bareCalls, file))
            return "no recorded frame in " + file + ": run orbellan_record_frame first (scripts/bench does)";
        // A recording from an older game would make the ratio meaningless: both must draw the same.
        if (feedbackOf(displayFromScene) != feedbackOf(replayBareCalls))
            return "the recorded calls in " + file + " no longer draw what display draws: record them again";
        return std::string();
    }();
    return problem;
}

void setFrameCounters(benchmark::State& state)
{
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["window_width"] = glutGet(GLUT_WINDOW_WIDTH);
    state.counters["window_height"] = glutGet(GLUT_WINDOW_HEIGHT);
    state.counters["gl_calls"] = static_cast<double>(bareCalls.calls);
}

// The whole display callback, without the 5 ms pause, each time from the same full scene.
void BM_DisplayFullScene(benchmark::State& state)
{
    if (const std::string& problem = frameSetUp(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(static_cast<void*>(&game), &scene, sizeof game);
        state.ResumeTiming();
        ::display();
        // The frame is done when the GL has drawn it, not when the calls are queued.
        glFinish();
    }
    setFrameCounters(state);
}
// Wall-clock time: the GL driver draws on threads of its own.
BENCHMARK(BM_DisplayFullScene)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame's calls with the game taken out: only the GL, GLU and GLUT calls display makes, with
// the arguments it made them with, read from the recording.
void BM_BareCallsFullScene(benchmark::State& state)
{
    if (const std::string& problem = frameSetUp(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (auto _ : state) {
        // Paused and resumed like the display benchmark, so both carry the same timer cost.
        state.PauseTiming();
        state.ResumeTiming();
        replayBareCalls();
        glFinish();
    }
    setFrameCounters(state);
}
BENCHMARK(BM_BareCallsFullScene)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
