#include "platform/hidden_window.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace {

// The longest wait while hidden: a window destroyed from outside while hidden ends the game within this,
// even should no event about it reach the game. One question to the X server each time costs next to
// nothing.
constexpr int HIDDEN_WAIT_MS = 100;

bool hidden = false;

// A round trip to the X server about the window: refused, and so ending the game, once the window is gone.
void askWhereWindowStands()
{
    glutGet(GLUT_WINDOW_X);
}

// GLUT's window status callback. A window destroyed from outside is first reported hidden: ask at once.
void followWindowStatus(int state)
{
    hidden = state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED;
    if (state == GLUT_HIDDEN)
        askWhereWindowStands();
}

}  // namespace

void watchWindow()
{
    glutWindowStatusFunc(followWindowStatus);
}

bool windowShown()
{
    return !hidden;
}

void waitWhileHidden()
{
    if (!hidden)
        return;
    // The display of the window's GL context; with none (never once the window is open) the wait still
    // bounds the pace, and only an event's wake-up is lost.
    Display* display = glXGetCurrentDisplay();
    // Events Xlib has already read from the connection would not wake the wait: GLUT takes them first.
    if (display != nullptr && XPending(display) > 0)
        return;
    pollfd connection{display != nullptr ? ConnectionNumber(display) : -1, POLLIN, 0};
    // Interrupted or not, the game asks and GLUT's loop goes round: the next idle call waits again.
    poll(&connection, 1, HIDDEN_WAIT_MS);
    askWhereWindowStands();
}
