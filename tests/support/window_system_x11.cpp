#include "support/window_system.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

void keepWindowToItself()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    XWindowAttributes attributes;
    if (display == nullptr || window == 0 || XGetWindowAttributes(display, window, &attributes) == 0)
        return;
    // With the server held, no other window can come between: the last word the window gets is that it
    // is uncovered, or it had no word to get.
    XGrabServer(display);
    XRaiseWindow(display, window);
    XSelectInput(display, window, attributes.your_event_mask & ~(VisibilityChangeMask | ExposureMask));
    XUngrabServer(display);
    // The X server answers a round trip only after the requests before it, and the events they made come
    // before the answer.
    XSync(display, False);
}
