#include "platform/window_identity.h"

// The window's title is the page's title, set when the window is made; the page's icon is its own.
void nameWindow()
{
}
