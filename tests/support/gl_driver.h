// The GL driver the test window loaded, on each platform.
#pragma once

// Keeps the loaded GL driver in memory until the process ends, so that the leak checker of the sanitizer
// build can name (and the suppressions can match) what the driver keeps allocated at exit.
void pinGlDriver();
