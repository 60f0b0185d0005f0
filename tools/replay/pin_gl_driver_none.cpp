#include "tools/replay/pin_gl_driver.h"

// The browser's GL is in no library of the program's own, and no leak checker runs on the Windows build:
// nothing to keep.
void pinGlDriver()
{
}
