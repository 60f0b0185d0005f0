// What the page tells the game, called from the page's script (page.js): that it lost the keyboard, its
// window no longer in front or its tab hidden.
#include <emscripten.h>

#include "platform/web/interruption.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void orbellanKeyboardLost(void)
{
    interruptPlay();
}

}  // extern "C"
