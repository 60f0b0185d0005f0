// Orbellan: waves of enemy ships out of the distance, one player ship, shields, armour and energy.
#include <GL/freeglut.h>

#include "app/frame.h"
#include "app/new_game.h"
#include "app/startup.h"
#include "platform/gamepad.h"
#include "platform/hidden_window.h"
#include "platform/process_guard.h"
#include "platform/sound.h"
#include "sim/enemy_waves.h"

int main(int argc, char** argv)
{
    // Before anything opens a descriptor or the display.
    guardProcess(argv[0]);
    // The sound system starts on a thread of its own and is ready some time after the first frame. It goes
    // first: it settles the environment the audio libraries read before any other thread exists.
    initSound();
    // Pads are looked for beside the window too.
    startGamepads();
    // The planet pictures are read and decoded while GLUT connects and the window opens.
    startDecodingTextures();
    glutInit(&argc, argv);
    // The stars and the first wave only draw random numbers, so they come before any window exists.
    initStars();
    spawnWave();
    openWindow();
    registerCallbacks();
    watchWindow();
    setupRendering();
    // Idle comes last, once everything it relies on is in place.
    glutIdleFunc(idle);
    glutMainLoop();
    return 0;
}
