#include "platform/window_identity.h"

// On Windows the game's icon and name are resources of the program itself: GLUT gives every window it makes
// the icon resource named GLUT_ICON, and the desktop reads the name and version from the version
// information. There is nothing left to tell once the window is made.
void nameWindow()
{
}
