// The game's drawing code, built natively on the browser's GL layer for the picture comparison: GL, GLU
// and GLUT's bitmap text come from the layer, and the window, its context and the buffer swap from the
// installed freeglut, whose functions these declarations name.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut_text.h>

#define GLUT_RGB 0
#define GLUT_SINGLE 0
#define GLUT_DEPTH 16

extern "C" {
void glutInit(int* argc, char** argv);
void glutInitWindowSize(int width, int height);
void glutInitWindowPosition(int x, int y);
void glutInitDisplayMode(unsigned int mode);
int glutCreateWindow(const char* title);
void glutDestroyWindow(int window);
void glutDisplayFunc(void (*callback)(void));
void glutMainLoopEvent(void);
void glutSwapBuffers(void);
void glutPostRedisplay(void);
}
