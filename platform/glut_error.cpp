/*
 * Writes one freeglut message to standard error as a single line, naming the program when given,
 * then flushes.
 */
#include "platform/glut_error.h"

#include <cstdio>

void writeGlutError(const char* programName, const char* format, va_list arguments)
{
    std::fputs("freeglut ", stderr);
    if (programName != nullptr)
        std::fprintf(stderr, "(%s): ", programName);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
