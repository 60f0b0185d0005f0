#include "platform/hidden_window.h"

#include <GL/freeglut.h>

namespace {

bool hidden = false;

// Told by our GLUT when the page's tab is hidden or shown again.
void followWindowStatus(int state)
{
    hidden = state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED;
}

}  // namespace

// A page cannot be destroyed from outside while the game runs: there is nothing to ask while it is hidden.
void watchWindow()
{
    glutWindowStatusFunc(followWindowStatus);
}

bool windowShown()
{
    return !hidden;
}

// A hidden tab gets no frame callbacks at all, so the game is never called here while hidden; and the
// page's thread must never wait.
void waitWhileHidden()
{
}
