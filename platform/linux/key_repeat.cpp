#include "platform/key_repeat.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>

// XKB's detectable auto-repeat holds for the whole connection, which is GLUT's, the one the current GL
// context was made on. Key presses then keep repeating at the rate the player set for every key; it is
// only the releases between them that go.
void tellKeyRepeatsApart()
{
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr)
        return;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display, True, &supported);
}
