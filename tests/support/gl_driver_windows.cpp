#include "support/gl_driver.h"

// No leak checker runs on the Windows build: nothing to keep.
void pinGlDriver()
{
}
