#include "platform/typed_key.h"

// The browser names the key itself: our GLUT hands the game 27 for the Esc key alone, and the digit or the
// bracket for those keys whether Ctrl is held or not.
unsigned char typedWithoutControl(unsigned char key)
{
    return key;
}
