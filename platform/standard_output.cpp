#include "platform/standard_output.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// Writes what the descriptor takes at once; true when it took everything. `descriptor` never makes a
// writer wait: it is non-blocking, or a file.
bool writeWhatFits(int descriptor, const std::string& line, bool socket)
{
    size_t written = 0;
    while (written < line.size()) {
        const char* rest = line.data() + written;
        const size_t size = line.size() - written;
        const ssize_t count =
            socket ? send(descriptor, rest, size, MSG_DONTWAIT | MSG_NOSIGNAL) : write(descriptor, rest, size);
        if (count > 0)
            written += static_cast<size_t>(count);
        else if (count < 0 && errno == EINTR)
            continue;
        else
            return false;  // no room now (EAGAIN), the reader gone (EPIPE), or any other failure
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_rdev == b.st_rdev;
}

}  // namespace

bool writeLineWithoutWaiting(const char* text)
{
    std::string line = text;
    line += '\n';
    struct stat output;
    if (fstat(STDOUT_FILENO, &output) != 0)
        return false;
    // A file takes the line at once, at standard output's own offset (or its end, when appending).
    if (S_ISREG(output.st_mode) || S_ISBLK(output.st_mode))
        return writeWhatFits(STDOUT_FILENO, line, false);
    if (S_ISSOCK(output.st_mode))
        return writeWhatFits(STDOUT_FILENO, line, true);
    // A pipe, a terminal or another device. Making standard output itself non-blocking would change it
    // for the shell and every other program that shares it, so the line goes through a description of
    // our own of the same pipe or terminal, opened non-blocking: a full pipe or a stopped terminal
    // refuses it at once, and a pipe takes a line this short whole or not at all. A pipe whose reader
    // has gone refuses it too (with SIGPIPE ignored, as the game has it). A stream the game may not open
    // anew (a terminal of another user, or no /proc) loses the line rather than risk waiting.
    const int own = open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own < 0)
        return false;
    struct stat opened;
    const bool written = fstat(own, &opened) == 0 && sameFile(opened, output) && writeWhatFits(own, line, false);
    close(own);
    return written;
}
