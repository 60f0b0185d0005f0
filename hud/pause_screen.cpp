/*
 * Writes the pause and help text over whatever frame was last drawn, then ends the pass the way a
 * frame ends. pauseLines gives each line's raster position and text, and they are drawn in table
 * order.
 */
#include "hud/pause_screen.h"

#include <GL/freeglut.h>

#include "hud/text.h"
#include "platform/frame_pause.h"

namespace {

struct PauseLine {
    int x, y;
    const char* text;
};

// The positions are in the same raster units the HUD uses: the lines run down from y = 6 to -7,
// and the controls are indented to x = -11.
const PauseLine pauseLines[] = {
    {-5, 6, "ORBELLAN - Version 1.0"},
    {-4, 5, "VELDRAN - FINAL PROJECT"},
    {-2, 4, "By: Marovek"},
    {-2, 2, "GAME PAUSED!"},
    {-5, 1, "(PRESS F3 OR P TO RESUME GAME)"},
    {-11, 0, "BASIC CONTROLS: "},
    {-11, -1, "- PRESS SPACEBAR OR LEFT MOUSE BUTTON TO FIRE SPACE LASER!"},
    {-11, -2, "- PRESS 'Z' OR RIGHT MOUSE BUTTON TO TOGGLE SHIELD REGENERATION MODE!"},
    {-11, -3, "- MOVE YOUR SHIP SIDEWAYS WITH EITHER THE ARROW KEYS OR MOUSE!"},
    {-11, -4, "- TO MOVE FORWARD PRESS 'PAGE UP', TO MOVE BACKWARD PRESS 'PAGE DOWN'!"},
    {-11, -5, "- USE 'WASD' TO MOVE CAMERA, AND PRESS 'C' TO RESET THE CAMERA"},
    {-11, -6, "- USE '1'-'3' TO SWITCH BETWEEN EASY, MEDIUM, AND HARD DIFFICULTY"},
    {-11, -7, "- PRESS 'F2' TO START A NEW GAME AND 'ESC' TO EXIT THE GAME"},
};

}  // namespace

void drawPauseScreen()
{
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    // Nothing is cleared: the window is single-buffered, so the text lands on the last frame shown.
    for (const PauseLine& line : pauseLines) {
        glRasterPos2i(line.x, line.y);
        drawText(line.text);
    }
    // The flush is what puts the text on the single-buffered window; the frame pause that follows
    // gives each paused pass a rest.
    glFlush();
    framePause();
    glutSwapBuffers();
    // As in drawHud, lighting is turned back on for the drawing that follows.
    glEnable(GL_LIGHTING);
}
