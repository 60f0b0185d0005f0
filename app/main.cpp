// Orbellan: waves of enemy ships out of the distance, one player ship, shields, armour and energy.
#include <GL/freeglut.h>

#include "app/frame.h"
#include "app/new_game.h"
#include "app/startup.h"
#include "platform/display_wait.h"
#include "platform/gamepad.h"
#include "platform/hidden_window.h"
#include "platform/process_guard.h"
#include "platform/shader_cache.h"
#include "platform/sound.h"
#include "sim/enemy_waves.h"

int main(int argc, char** argv)
{
    // Before anything opens a descriptor or the display.
    guardProcess(argv[0]);
    // It settles the GL library's environment, so it comes before any thread exists.
    keepShaderCacheOffFullDisk();
    // The sound system starts on a thread of its own and is ready some time after the first frame. It too
    // settles the environment of the libraries it uses before it starts its thread.
    initSound();
    // Pads are looked for beside the window too.
    startGamepads();
    // The planet pictures are read and decoded while GLUT connects and the window opens.
    startDecodingTextures();
    boundDisplayWait(argc, argv);
    glutInit(&argc, argv);
    // The stars and the first wave only draw random numbers, so they come before any window exists.
    initStars();
    spawnWave();
    openWindow();
    // Textures that take long to decode are no sign of a display that does not answer.
    displayAnswered();
    registerCallbacks();
    watchWindow();
    setupRendering();
    // Idle comes last, once everything it relies on is in place.
    glutIdleFunc(idle);
    glutMainLoop();
    return 0;
}
