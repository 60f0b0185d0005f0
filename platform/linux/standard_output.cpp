#include "platform/standard_output.h"

#include <fcntl.h>
#include <sys/ioctl.h>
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

// A description of our own of standard output's pipe or terminal, non-blocking, or -1. Making standard
// output itself non-blocking would change it for the shell and every other program that shares it.
int openNonBlocking(const struct stat& output)
{
    const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int own = open("/proc/self/fd/1", flags);
    if (own >= 0) {
        struct stat opened;
        if (fstat(own, &opened) == 0 && sameFile(opened, output))
            return own;
        close(own);
        return -1;
    }
    // The terminal of another user (the game started through su or sudo) may not be opened by its name,
    // but it may be as the controlling terminal, when it is that. The kernel gives its device number in
    // the same encoding as stat.
    if (errno != EACCES || !S_ISCHR(output.st_mode) || !isatty(STDOUT_FILENO))
        return -1;
    own = open("/dev/tty", flags);
    if (own < 0)
        return -1;
    unsigned int device = 0;
    if (ioctl(own, TIOCGDEV, &device) == 0 && static_cast<dev_t>(device) == output.st_rdev)
        return own;
    close(own);
    return -1;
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
    // A pipe, a terminal or another device, written through a non-blocking description of its own: a
    // full pipe or a stopped terminal refuses the line at once, and a pipe takes a line this short whole
    // or not at all. A pipe whose reader has gone refuses it too (with SIGPIPE ignored, as the game has
    // it). A stream the game may not open anew (a pipe of another user, or no /proc) loses the line
    // rather than risk waiting.
    const int own = openNonBlocking(output);
    if (own < 0)
        return false;
    const bool written = writeWhatFits(own, line, false);
    close(own);
    return written;
}
