// GLUT's bitmap text, on our own GL layer for the browser: Helvetica 18, the one font the game writes in.
#pragma once

#include <GL/gl.h>

#ifdef __cplusplus
extern "C" {
#endif

extern const int orbHelvetica18;

void orbGlutBitmapCharacter(void* font, int character);
int orbGlutBitmapWidth(void* font, int character);

#ifdef __cplusplus
}
#endif

#define GLUT_BITMAP_HELVETICA_18 ((void*)&orbHelvetica18)

#ifndef ORB_GL_NO_RENAMING
#define glutBitmapCharacter orbGlutBitmapCharacter
#define glutBitmapWidth orbGlutBitmapWidth
#endif
