#include "platform/asset_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a file could not be opened: missing; a socket, or a device node without its driver, cannot be
// opened at all; anything else (no permission to read it, a loop of symbolic links) in the system's words,
// which are static.
AssetFileRead openFailure(int error, const char*& systemWords)
{
    if (error == ENOENT)
        return AssetFileRead::MISSING;
    if (error == ENXIO)
        return AssetFileRead::NOT_REGULAR_FILE;
    systemWords = strerrordesc_np(error);
    return AssetFileRead::CANNOT_OPEN;
}

}  // namespace

AssetFileRead readWholeAssetFile(const char* fileName, long maxBytes, std::vector<unsigned char>& bytes,
                                 const char*& systemWords)
{
    bytes.clear();
    // A device node is refused before it is opened: opening some (a watchdog, a tape drive) acts.
    struct stat named;
    if (stat(fileName, &named) == 0 && !S_ISREG(named.st_mode))
        return AssetFileRead::NOT_REGULAR_FILE;
    // Non-blocking, so that a FIFO is opened at once instead of waiting for a writer (and a terminal or
    // modem device for its carrier). What was opened is then judged and read through this one descriptor,
    // so a file swapped for another after the check is never the one read.
    const int file = open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0)
        return openFailure(errno, systemWords);
    AssetFileRead result = AssetFileRead::READ;
    struct stat status;
    if (fstat(file, &status) != 0)
        result = AssetFileRead::CANNOT_READ;
    else if (!S_ISREG(status.st_mode))
        result = AssetFileRead::NOT_REGULAR_FILE;
    else if (status.st_size > maxBytes)
        result = AssetFileRead::TOO_LARGE;
    if (result == AssetFileRead::READ) {
        bytes.resize(static_cast<size_t>(status.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t count = read(file, bytes.data() + got, bytes.size() - got);
            if (count > 0) {
                got += static_cast<size_t>(count);
            } else if (count == 0) {
                break;  // the file shrank since fstat: what is there is judged as it is
            } else if (errno != EINTR) {
                result = AssetFileRead::CANNOT_READ;
                got = 0;
                break;
            }
        }
        bytes.resize(got);
    }
    close(file);
    return result;
}
