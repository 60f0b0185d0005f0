#include "platform/key_repeat.h"

// The browser repeats a held key as keydown alone, and our GLUT core reports each as a press: nothing to ask.
void tellKeyRepeatsApart()
{
}
