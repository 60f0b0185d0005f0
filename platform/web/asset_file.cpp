/*
 * Reads a file whole into a byte vector and names the outcome: missing, unopenable (with the C
 * library's reason), not a regular file, over maxBytes, unreadable, or read.
 */
#include "platform/asset_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The page's files are the six assets, put in its memory before the game starts: read there whole.
AssetFileRead readWholeAssetFile(const char* fileName, long maxBytes, std::vector<unsigned char>& bytes,
                                 const char*& systemWords)
{
    // The vector is emptied first, so every result but READ comes back with no bytes.
    bytes.clear();
    const int file = open(fileName, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        // A missing file leaves systemWords untouched.
        if (errno == ENOENT)
            return AssetFileRead::MISSING;
        // The C library's words are static text.
        systemWords = std::strerror(errno);
        return AssetFileRead::CANNOT_OPEN;
    }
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
                // A file shorter than fstat reported ends the loop here; the bytes read so far are
                // kept.
                break;
            } else if (errno != EINTR) {
                result = AssetFileRead::CANNOT_READ;
                // A failed read keeps none of what came before it.
                got = 0;
                break;
            }
        }
        bytes.resize(got);
    }
    close(file);
    return result;
}
