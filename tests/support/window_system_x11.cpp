#include "support/window_system.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

// The X server answers a round trip only after the requests before it, and the events they made come
// before the answer.
void syncWithWindowSystem()
{
    if (Display* display = glXGetCurrentDisplay())
        XSync(display, False);
}
