// Starts the game as its main does, then plays it through GLUT's own loop with scripted input and counts
// the heap allocations and file opens made during play, by whose code.
// Usage: orbellan_play_count [FRAMES]   (needs an X display; run from the asset directory)
// Exits 1 when the game's own code allocated or opened a file during play.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

#include "app/frame.h"
#include "app/game_state.h"
#include "app/new_game.h"
#include "app/startup.h"
#include "platform/sound.h"
#include "play_counters.h"
#include "scripted_play.h"
#include "sim/enemy_waves.h"

int main(int argc, char** argv)
{
    const long frames = argc > 1 ? std::atol(argv[1]) : 3000;
    glutInit(&argc, argv);
    initStars();
    spawnWave();
    openWindow();
    registerCallbacks();
    setupRendering();
    initSound();
    // The sound system's start-up thread allocates and opens files as start-up does: it is done before
    // play is counted.
    waitForSound();
    glutIdleFunc(idle);

    // Start-up ends with the first frames: the driver makes its state for each kind of drawing lazily.
    long n = 0;
    for (; n < 60; ++n) {
        scriptedInput(n);
        idle();
        glutMainLoopEvent();
    }

    const long soundsBefore = soundRequestCount();
    long framesDrawn = 0, gamesOver = 0, pausedPasses = 0;
    int32_t topLevel = 0, topScore = 0;
    bool wasOver = game.gameOver;
    play_counters::start();
    for (; n < 60 + frames; ++n) {
        scriptedInput(n);
        // The loop GLUT runs: idle, then the events and the redisplay idle asked for.
        const bool frameAsked = !game.paused;
        idle();
        glutMainLoopEvent();
        framesDrawn += frameAsked;
        pausedPasses += !frameAsked;
        gamesOver += game.gameOver && !wasOver;
        wasOver = game.gameOver;
        topLevel = game.level > topLevel ? game.level : topLevel;
        topScore = game.score > topScore ? game.score : topScore;
    }
    play_counters::stop();

    const long ownAllocations = play_counters::ownCount(play_counters::ALLOCATION);
    const long ownOpens = play_counters::ownCount(play_counters::FILE_OPEN);
    std::printf("play_count: %ld frames drawn, %ld paused passes, %ld sounds, top level %d, top score %d, "
                "%ld games over\n",
                framesDrawn, pausedPasses, soundRequestCount() - soundsBefore, static_cast<int>(topLevel),
                static_cast<int>(topScore), gamesOver);
    std::printf("play_count: all code: %ld allocations, %ld file opens%s\n", play_counters::allocations.load(),
                play_counters::fileOpens.load(),
                PLAY_COUNTERS_MALLOC ? "" : " (malloc not counted under AddressSanitizer)");
    std::printf("play_count: the game's own code: %ld allocations, %ld file opens\n", ownAllocations, ownOpens);
    play_counters::report(stdout);
    return ownAllocations == 0 && ownOpens == 0 ? 0 : 1;
}
