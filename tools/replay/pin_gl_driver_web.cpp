#include "tools/replay/pin_gl_driver.h"

// The page's GL is the browser's, in no library of the program's own.
void pinGlDriver()
{
}
