#include "support/window_system.h"

// Windows queues a window's paint as it shows it: nothing is still on its way.
void syncWithWindowSystem() {}
