// GLUT's fatal errors, reported the same way on every platform.
#pragma once

#include <cstdarg>

// Writes GLUT's fatal error to standard error in GLUT's own words and format, "freeglut (<program>): ...",
// and flushes it; `programName` may be null.
void writeGlutError(const char* programName, const char* format, va_list arguments);
