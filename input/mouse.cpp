#include "input/mouse.h"

#include <GL/freeglut.h>

#include "app/game_state.h"

void handleMouseButton(int button, int state, int, int)
{
    // The left button's release is seen in every mode: one let go while paused or after game over would
    // otherwise leave the ship firing on by itself once play resumes or a new game starts. A button still
    // held then fires on, as it should.
    if (button == GLUT_LEFT_BUTTON && state == GLUT_UP) {
        game.fireButtonHeld = false;
        return;
    }
    // Presses outside play do nothing.
    if (game.paused || game.gameOver)
        return;
    if (button == GLUT_LEFT_BUTTON && state == GLUT_DOWN) {
        game.fireButtonHeld = true;
        game.shieldRechargeMode = false;
    } else if (button == GLUT_RIGHT_BUTTON && state == GLUT_DOWN) {
        game.shieldRechargeMode = !game.shieldRechargeMode;
    }
}

void handleMouseMotion(int x, int y)
{
    if (game.paused || game.gameOver)
        return;
    // Only the direction counts: the ship's travel counts events, not pixels.
    if (x < game.lastMouseX)
        game.shipX -= SHIP_STEP;
    else if (x > game.lastMouseX)
        game.shipX += SHIP_STEP;
    // Window y grows downward, world y upward.
    if (y < game.lastMouseY)
        game.shipY += SHIP_STEP;
    else if (y > game.lastMouseY)
        game.shipY -= SHIP_STEP;
    game.lastMouseX = x;
    game.lastMouseY = y;
}
