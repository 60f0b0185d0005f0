// The GLUT the game calls, on the web: our own core over the browser's page (platform/web/glut.cpp), with
// the canvas as the one window and the browser's frame callback as the main loop. The GL, GLU and bitmap
// text come from their own headers beside this one.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut_text.h>
#include <stdarg.h>

// Display modes. The canvas always has colour and depth; single buffering is kept by preserving the
// drawing buffer from one browser frame to the next.
#define GLUT_RGB 0x0000
#define GLUT_RGBA 0x0000
#define GLUT_SINGLE 0x0000
#define GLUT_DOUBLE 0x0002
#define GLUT_DEPTH 0x0010

// Mouse buttons and their states.
#define GLUT_LEFT_BUTTON 0
#define GLUT_MIDDLE_BUTTON 1
#define GLUT_RIGHT_BUTTON 2
#define GLUT_DOWN 0
#define GLUT_UP 1

// Special keys.
#define GLUT_KEY_F1 1
#define GLUT_KEY_F2 2
#define GLUT_KEY_F3 3
#define GLUT_KEY_F4 4
#define GLUT_KEY_F5 5
#define GLUT_KEY_F6 6
#define GLUT_KEY_F7 7
#define GLUT_KEY_F8 8
#define GLUT_KEY_F9 9
#define GLUT_KEY_F10 10
#define GLUT_KEY_F11 11
#define GLUT_KEY_F12 12
#define GLUT_KEY_LEFT 100
#define GLUT_KEY_UP 101
#define GLUT_KEY_RIGHT 102
#define GLUT_KEY_DOWN 103
#define GLUT_KEY_PAGE_UP 104
#define GLUT_KEY_PAGE_DOWN 105
#define GLUT_KEY_HOME 106
#define GLUT_KEY_END 107
#define GLUT_KEY_INSERT 108

// What glutGet answers.
#define GLUT_WINDOW_X 100
#define GLUT_WINDOW_Y 101
#define GLUT_WINDOW_WIDTH 102
#define GLUT_WINDOW_HEIGHT 103
#define GLUT_WINDOW_PARENT 112
#define GLUT_SCREEN_WIDTH 200
#define GLUT_SCREEN_HEIGHT 201

// Window states given to the window status callback.
#define GLUT_HIDDEN 0
#define GLUT_FULLY_RETAINED 1
#define GLUT_PARTIALLY_RETAINED 2
#define GLUT_FULLY_COVERED 3

#ifdef __cplusplus
extern "C" {
#endif

void glutInit(int* argc, char** argv);
void glutInitWindowSize(int width, int height);
void glutInitWindowPosition(int x, int y);
void glutInitDisplayMode(unsigned int mode);
void glutInitErrorFunc(void (*callback)(const char* format, va_list arguments));
int glutCreateWindow(const char* title);
int glutGetWindow(void);
void glutSetWindow(int window);
int glutGet(GLenum what);

void glutDisplayFunc(void (*callback)(void));
void glutReshapeFunc(void (*callback)(int width, int height));
void glutIdleFunc(void (*callback)(void));
void glutKeyboardFunc(void (*callback)(unsigned char key, int x, int y));
void glutSpecialFunc(void (*callback)(int key, int x, int y));
void glutKeyboardUpFunc(void (*callback)(unsigned char key, int x, int y));
void glutSpecialUpFunc(void (*callback)(int key, int x, int y));
void glutMouseFunc(void (*callback)(int button, int state, int x, int y));
void glutMotionFunc(void (*callback)(int x, int y));
void glutPassiveMotionFunc(void (*callback)(int x, int y));
void glutWindowStatusFunc(void (*callback)(int state));

void glutPostRedisplay(void);
void glutSwapBuffers(void);
// Hands the page back to the browser, which calls the game once a frame from then on: it never returns to
// its caller.
void glutMainLoop(void);
// One pass of the loop for a program that drives the game itself (the replay): the browser delivers its
// events between the calls of the page's script, so there is nothing to take here.
void glutMainLoopEvent(void);

#ifdef __cplusplus
}
#endif
