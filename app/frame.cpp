#include "app/frame.h"

#include <GL/freeglut.h>

#include "app/game_state.h"
#include "app/new_game.h"
#include "hud/hud.h"
#include "hud/pause_screen.h"
#include "input/gamepad.h"
#include "platform/frame_pause.h"
#include "platform/hidden_window.h"
#include "platform/play_interruption.h"
#include "render/bolts.h"
#include "render/particles.h"
#include "render/planets.h"
#include "render/ship_model.h"
#include "render/stars.h"
#include "sim/collisions.h"
#include "sim/enemy_waves.h"
#include "sim/laser_fire.h"
#include "sim/recharge.h"

void display()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    updateRecharge();
    // The HUD is drawn before the camera turn, so it stays fixed on screen.
    drawHud();

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glRotatef(game.cameraPitch, 1, 0, 0);
    glRotatef(game.cameraYaw, 0, 1, 0);
    glPushMatrix();

    // Enemy bolts move before the enemies, so a bolt fired this frame first moves next frame.
    drawEnemyLasers();
    updateEnemies();
    drawLasers();
    if (!game.gameOver) {
        glColor3f(0.75f, 0.75f, 0.75f);
        drawShip(game.shipX, game.shipY, game.shipZ, false);
    }
    drawStars();
    drawPlanets();
    glPopMatrix();

    // Collisions see every position after this frame's motion; their bursts are drawn in this same frame.
    updateCollisions();
    drawParticles();
    glPopMatrix();

    glFlush();
    framePause();
    glutSwapBuffers();
}

void idle()
{
    // The pads are read here, once per pass, as the window system's keys arrive between frames: what they
    // press shows from the next frame on, and Start still resumes a paused game, which draws no frames.
    pollGamepads();
    // A page that lost the keyboard or its picture pauses the game in play, as p would; a game over
    // stays over.
    if (playInterrupted() && !game.gameOver)
        game.paused = true;
    if (!game.paused) {
        if (game.fireButtonHeld)
            fireLaser();
        glutPostRedisplay();
    } else if (windowShown()) {
        // No frame while paused: nothing moves, and the text is written again over the last picture. A
        // hidden window keeps none of it; once shown again it gets a frame first, and the text over it.
        drawPauseScreen();
    }
    if (game.newGameRequested)
        newGame();
    // GLUT draws no frame into a hidden window and would call idle again at once: wait for the window.
    waitWhileHidden();
}

void reshape(int width, int height)
{
    if (height == 0)
        height = 1;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, width, height);
    gluPerspective(100, static_cast<double>(width) / height, 1, 100);
}
