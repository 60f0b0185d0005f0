#include "support/window_system.h"

// Nothing is kept away on Windows: the Windows tests have not met a window covered by another there.
void keepWindowToItself() {}
