#include "platform/hidden_window.h"

#include <GL/freeglut.h>
#include <windows.h>

namespace {

// The longest wait while hidden; a message for the game (the window restored, a key) ends it sooner.
constexpr DWORD HIDDEN_WAIT_MS = 100;

bool hidden = false;

// GLUT's window status callback: on Windows a minimised window is reported hidden, and shown again as
// fully retained.
void followWindowStatus(int state)
{
    hidden = state == GLUT_HIDDEN || state == GLUT_FULLY_COVERED;
}

}  // namespace

// A window closed from outside gets its close message on Windows and GLUT ends with it; there is nothing
// to ask the window system while the window is hidden.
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
    // Wakes for any message in the queue, including one already there that GLUT has not taken yet.
    MsgWaitForMultipleObjectsEx(0, nullptr, HIDDEN_WAIT_MS, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}
