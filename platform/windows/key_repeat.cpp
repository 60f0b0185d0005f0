#include "platform/key_repeat.h"

// Windows repeats a held key as WM_KEYDOWN alone, and GLUT reports each as a press: nothing to ask.
void tellKeyRepeatsApart()
{
}
