#include "platform/standard_output.h"

#include <cstdio>

// Standard output is the browser's console, which takes every line at once, whole.
bool writeLineWithoutWaiting(const char* text)
{
    const bool written = std::fputs(text, stdout) >= 0 && std::fputc('\n', stdout) != EOF;
    return std::fflush(stdout) == 0 && written;
}
