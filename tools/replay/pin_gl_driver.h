// Keeping the GL driver's library loaded until the process ends.
#pragma once

// Keeps the GL driver mapped until the process ends, so that the sanitizer build's leak report can name
// what the driver keeps allocated at exit (and the suppressions can match it). Call once the window is open.
void pinGlDriver();
