// Reading an asset file whole, once, at start-up, without waiting on it: what is opened is judged and read
// through the one handle, so a file swapped for another after the check is never the one read.
#pragma once

#include <vector>

enum class AssetFileRead {
    READ,              // the file's bytes are in `bytes`
    MISSING,           // no such file
    CANNOT_OPEN,       // there, but it cannot be opened: `systemWords` says why, where the system has words
    NOT_REGULAR_FILE,  // a FIFO, directory, device or socket, refused without waiting on it
    TOO_LARGE,         // over `maxBytes`, refused before reading
    CANNOT_READ,       // a read failed
};

// Reads the whole file into `bytes` (left empty unless READ). `systemWords`, set only with CANNOT_OPEN, is
// static text, so it outlives the thread that read the file.
AssetFileRead readWholeAssetFile(const char* fileName, long maxBytes, std::vector<unsigned char>& bytes,
                                 const char*& systemWords);
