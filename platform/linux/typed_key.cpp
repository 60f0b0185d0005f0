#include "platform/typed_key.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

namespace {

// What the last key press typed, with and without Ctrl.
struct TypedKey {
    bool fresh;
    unsigned char typed;
    unsigned char withoutControl;
};

TypedKey lastKey = {false, 0, 0};

using LookupString = int (*)(XKeyEvent*, char*, int, KeySym*, XComposeStatus*);

}  // namespace

// GLUT turns every key press into characters through XLookupString and hands the keyboard callback the
// first of them, and nothing of the key. Defined here, it is the one GLUT calls: it passes each call on to
// Xlib's and keeps what the key types without Ctrl, on GLUT's own X connection and with the very event
// that GLUT is about to report.
extern "C" int XLookupString(XKeyEvent* event, char* buffer, int size, KeySym* keySym, XComposeStatus* status)
{
    static const auto xlibLookup = reinterpret_cast<LookupString>(dlsym(RTLD_NEXT, "XLookupString"));
    // Xlib is loaded whenever GLUT is: there is always a next definition to find.
    if (xlibLookup == nullptr)
        return 0;
    const int length = xlibLookup(event, buffer, size, keySym, status);
    if (length > 0 && event->type == KeyPress) {
        const auto typed = static_cast<unsigned char>(buffer[0]);
        lastKey = {true, typed, typed};
        if ((event->state & ControlMask) != 0) {
            XKeyEvent plain = *event;
            plain.state &= ~ControlMask;
            char character = 0;
            KeySym plainKeySym = NoSymbol;
            XComposeStatus plainStatus = {};
            if (xlibLookup(&plain, &character, 1, &plainKeySym, &plainStatus) == 1)
                lastKey.withoutControl = static_cast<unsigned char>(character);
        }
    }
    return length;
}

unsigned char typedWithoutControl(unsigned char key)
{
    const TypedKey typed = lastKey;
    lastKey.fresh = false;
    return typed.fresh && typed.typed == key ? typed.withoutControl : key;
}
