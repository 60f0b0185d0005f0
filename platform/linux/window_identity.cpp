#include "platform/window_identity.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

char GAME_NAME[] = "orbellan";

// The X window of the current GLUT window's top-level window. The drawable of the current context is the
// X window GLUT made for the current GLUT window: the top-level window itself, unless a subwindow is
// current. GLUT knows the family, X alone does not: once a window manager has reparented the top-level
// window into its frame, climbing X parents to the root would end on the frame, which is not ours.
Window topLevelWindow()
{
    const int current = glutGetWindow();
    if (current == 0)
        return None;
    int top = current;
    for (int parent = glutGet(GLUT_WINDOW_PARENT); parent != 0; parent = glutGet(GLUT_WINDOW_PARENT)) {
        top = parent;
        glutSetWindow(top);
    }
    const Window window = glXGetCurrentDrawable();
    if (top != current)
        glutSetWindow(current);
    return window;
}

// _NET_WM_ICON: for each size, its width, its height and its pixels as ARGB, one C long per value (32-bit
// properties travel as longs in Xlib, whatever the size of long). The sizes are those a window list, a task
// switcher and a title bar ask for (16 to 128); the desktop scales from the nearest.
std::vector<long> iconProperty()
{
    static const std::uint32_t painted[] = {
#include "window_icon.inc"
    };
    return std::vector<long>(std::begin(painted), std::end(painted));
}

// Lets a refused request pass without a word.
int ignoreRefusal(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

void nameWindow()
{
    // No GL context on an X display (a GLUT on another window system, or no window yet): nothing to name.
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr || glXGetCurrentDrawable() == None)
        return;
    const Window window = topLevelWindow();
    if (window == None)
        return;

    // GLUT's X error handler would print and end the game; a desktop that turns down a name or an icon is
    // no reason for either, so refusals pass unremarked while these requests are answered.
    XSync(display, False);
    const auto previousHandler = XSetErrorHandler(ignoreRefusal);

    // GLUT has already mapped the window by now and sets no class of its own. Window managers read the class
    // when they take a window on and the common desktops also follow later changes; the icon may change at
    // any time.
    XClassHint classHint;
    classHint.res_name = GAME_NAME;
    classHint.res_class = GAME_NAME;
    XSetClassHint(display, window, &classHint);

    const std::vector<long> icon = iconProperty();
    const Atom iconAtom = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, window, iconAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));

    XSync(display, False);
    XSetErrorHandler(previousHandler);
}
