#include "platform/asset_file.h"

#include <windows.h>

namespace {

// Why a file could not be opened: missing, or there and refused, in the system's words where Windows has
// a usual one for it (its message texts are made at run time, these stay).
AssetFileRead openFailure(DWORD error, const char*& systemWords)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return AssetFileRead::MISSING;
    case ERROR_ACCESS_DENIED:
        systemWords = "Access is denied.";
        break;
    case ERROR_SHARING_VIOLATION:
        systemWords = "The process cannot access the file because it is being used by another process.";
        break;
    default:
        break;
    }
    return AssetFileRead::CANNOT_OPEN;
}

}  // namespace

AssetFileRead readWholeAssetFile(const char* fileName, long maxBytes, std::vector<unsigned char>& bytes,
                                 const char*& systemWords)
{
    bytes.clear();
    // A directory is refused by name; anything else that is not a file on a disk (a pipe, a console, a
    // device such as NUL or COM1) is opened without waiting on it and refused by what the handle is.
    const DWORD attributes = GetFileAttributesA(fileName);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return AssetFileRead::NOT_REGULAR_FILE;
    const HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return openFailure(GetLastError(), systemWords);
    AssetFileRead result = AssetFileRead::READ;
    LARGE_INTEGER size;
    if (GetFileType(file) != FILE_TYPE_DISK)
        result = AssetFileRead::NOT_REGULAR_FILE;
    else if (!GetFileSizeEx(file, &size))
        result = AssetFileRead::CANNOT_READ;
    else if (size.QuadPart > maxBytes)
        result = AssetFileRead::TOO_LARGE;
    if (result == AssetFileRead::READ) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        size_t got = 0;
        while (got < bytes.size()) {
            DWORD count = 0;
            if (!ReadFile(file, bytes.data() + got, static_cast<DWORD>(bytes.size() - got), &count, nullptr)) {
                result = AssetFileRead::CANNOT_READ;
                got = 0;
                break;
            }
            if (count == 0)
                break;  // the file shrank since its size was taken: what is there is judged as it is
            got += count;
        }
        bytes.resize(got);
    }
    CloseHandle(file);
    return result;
}
