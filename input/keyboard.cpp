#include "input/keyboard.h"

#include <GL/freeglut.h>
#include <cstdlib>

#include "app/game_state.h"
#include "platform/exit_status.h"
#include "platform/typed_key.h"
#include "sim/laser_fire.h"

namespace {

constexpr unsigned char KEY_ESCAPE = 27;

bool inPlay()
{
    return !game.paused && !game.gameOver;
}

}  // namespace

void handleKeyboard(unsigned char key, int, int)
{
    // With Ctrl held, 3, keypad 3, [ and { type 27 too: only the Esc key itself ends the game, and a player
    // who holds Ctrl while choosing hard with 3 gets hard.
    if (key == KEY_ESCAPE)
        key = typedWithoutControl(key);
    if (!inPlay()) {
        if (key == 'p')
            game.paused = false;
        else if (key == KEY_ESCAPE)
            std::exit(STATUS_ESCAPE);
        return;
    }
    // Letters act in lower case only, although the help screen prints them in upper case.
    switch (key) {
    case KEY_ESCAPE:
        std::exit(STATUS_ESCAPE);
    case ' ':
        fireLaser();
        game.shieldRechargeMode = false;
        break;
    case '1':
        game.difficulty = 0;
        break;
    case '2':
        game.difficulty = 1;
        break;
    case '3':
        game.difficulty = 2;
        break;
    case 'a':
        game.cameraYaw += CAMERA_STEP;
        break;
    case 'c':
        game.cameraPitch = 0;
        game.cameraYaw = 0;
        break;
    case 'd':
        game.cameraYaw -= CAMERA_STEP;
        break;
    case 'p':
        game.paused = true;
        break;
    case 's':
        game.cameraPitch -= CAMERA_STEP;
        break;
    case 'w':
        game.cameraPitch += CAMERA_STEP;
        break;
    case 'z':
        game.shieldRechargeMode = !game.shieldRechargeMode;
        break;
    default:
        break;
    }
}

void handleSpecialKey(int key, int, int)
{
    if (inPlay()) {
        switch (key) {
        case GLUT_KEY_F3:
            game.paused = true;
            break;
        case GLUT_KEY_LEFT:
            game.shipX -= SHIP_STEP;
            break;
        case GLUT_KEY_UP:
            game.shipY += SHIP_STEP;
            break;
        case GLUT_KEY_RIGHT:
            game.shipX += SHIP_STEP;
            break;
        case GLUT_KEY_DOWN:
            game.shipY -= SHIP_STEP;
            break;
        case GLUT_KEY_PAGE_UP:
            game.shipZ -= SHIP_STEP;
            break;
        case GLUT_KEY_PAGE_DOWN:
            game.shipZ += SHIP_STEP;
            break;
        default:
            break;
        }
    } else if (key == GLUT_KEY_F3) {
        game.paused = false;
        return;
    }
    // A new game can be asked for in every mode, paused and over included.
    if (key == GLUT_KEY_F2)
        game.newGameRequested = true;
}
