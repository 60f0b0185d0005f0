#include "platform/shader_cache.h"

#include <pwd.h>
#include <strings.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The room the cache needs: Mesa's index is 1.25 MiB (65,536 keys of 20 bytes), made as a sparse file
// whose pages take room only as keys land on them; one run of the game adds some 15 shaders, 72 KiB
// with the index pages they touch. Below 4 MiB, room for the whole index and many runs' shaders besides,
// or for a disk that goes on filling meanwhile, the cache is left off: a start without it only takes
// longer.
constexpr unsigned long long SHADER_CACHE_ROOM_BYTES = 4ull << 20;

constexpr const char* CACHE_DIRECTORY_NAME = "/mesa_shader_cache";

// Mesa's own order: a directory of its own (under its older name too), the desktop's cache directory, else
// the cache in the home of the password database (not HOME). Empty when Mesa would keep no cache: a
// variable set but empty makes it give the cache up.
std::string shaderCacheDirectory()
{
    const char* directory = std::getenv("MESA_SHADER_CACHE_DIR");
    if (directory == nullptr)
        directory = std::getenv("MESA_GLSL_CACHE_DIR");
    if (directory != nullptr)
        return *directory != '\0' ? std::string(directory) + CACHE_DIRECTORY_NAME : std::string();
    if (const char* cacheHome = std::getenv("XDG_CACHE_HOME"))
        return *cacheHome != '\0' ? std::string(cacheHome) + CACHE_DIRECTORY_NAME : std::string();
    const passwd* user = getpwuid(getuid());
    if (user == nullptr || user->pw_dir == nullptr || *user->pw_dir == '\0')
        return std::string();
    return std::string(user->pw_dir) + "/.cache" + CACHE_DIRECTORY_NAME;
}

// The directory above `path`: "." above a relative name of one part, "/" above "/".
std::string parentDirectory(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The room an unprivileged writer has on the filesystem that holds `directory`, or would hold it: Mesa
// makes the directories that are missing, so a path that does not exist yet is measured at its nearest
// existing ancestor. False when it cannot be measured; Mesa then cannot make its cache there either.
bool roomAt(std::string directory, unsigned long long& bytes)
{
    struct statvfs filesystem {};
    while (statvfs(directory.c_str(), &filesystem) != 0) {
        if ((errno != ENOENT && errno != ENOTDIR) || directory == "/" || directory == ".")
            return false;
        directory = parentDirectory(directory);
    }
    bytes = static_cast<unsigned long long>(filesystem.f_bavail) * filesystem.f_frsize;
    return true;
}

// The player has turned the cache off already: there is no disk to look at, nor one to wait for.
bool cacheTurnedOff()
{
    const char* disabled = std::getenv("MESA_SHADER_CACHE_DISABLE");
    return disabled != nullptr && (strcasecmp(disabled, "true") == 0 || std::strcmp(disabled, "1") == 0);
}

}  // namespace

void keepShaderCacheOffFullDisk()
{
    if (cacheTurnedOff())
        return;
    const std::string directory = shaderCacheDirectory();
    unsigned long long room = 0;
    if (!directory.empty() && roomAt(directory, room) && room < SHADER_CACHE_ROOM_BYTES)
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
}
