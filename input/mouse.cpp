#include "input/mouse.h"

#include <GL/freeglut.h>

#include "app/game_state.h"

void handleMouseButton(int button, int state, int, int)
{
    // A release missed here leaves the fire button held until the next press and release in play.
    if (game.paused || game.gameOver)
        return;
    if (button == GLUT_LEFT_BUTTON && state == GLUT_DOWN) {
        game.fireButtonHeld = true;
        game.shieldRechargeMode = false;
    } else if (button == GLUT_LEFT_BUTTON && state == GLUT_UP) {
        game.fireButtonHeld = false;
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
