/*
 * Draws a string one bitmap character at a time, advancing the raster position.
 */
#include "hud/text.h"

#include <GL/freeglut.h>

void drawText(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c)
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, static_cast<unsigned char>(*c));
}
