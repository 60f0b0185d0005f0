// icongen: writes the game's icon as PNG files in the layout of an icon theme.
//   icongen <directory> <size>...
// writes <directory>/hicolor/<size>x<size>/apps/orbellan.png for every size given.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/icon_art.h"

namespace {

// Makes every directory along the path, like mkdir -p.
bool makeDirectories(const std::string& path)
{
    // The search starts at index 1 so that the leading slash of an absolute path does not yield an
    // empty first prefix. Each pass makes the prefix up to the next slash, and the last pass, with
    // slash at npos, makes the whole path; "out/hicolor/16x16/apps" makes "out", "out/hicolor",
    // "out/hicolor/16x16", then the full path.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        // EEXIST counts as success, so a second run over a tree that already exists goes on.
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "icongen: cannot make %s: %s\n", part.c_str(), std::strerror(errno));
            return false;
        }
        if (slash == std::string::npos)
            return true;
    }
}

// Writes one icon as an 8-bit RGBA PNG.
bool writePng(const std::string& fileName, int size)
{
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(size) * size);
    paintIcon(size, argb.data());
    std::vector<png_byte> rgba(argb.size() * 4);
    // paintIcon gives one 0xAARRGGBB word per pixel, and this unpacks it into R, G, B, A bytes for
    // PNG_FORMAT_RGBA; 0x80FF2010 becomes FF 20 10 80.
    for (std::size_t i = 0; i < argb.size(); ++i) {
        rgba[i * 4 + 0] = (argb[i] >> 16) & 0xff;
        rgba[i * 4 + 1] = (argb[i] >> 8) & 0xff;
        rgba[i * 4 + 2] = argb[i] & 0xff;
        rgba[i * 4 + 3] = argb[i] >> 24;
    }

    png_image image;
    // The simplified libpng API needs the structure zeroed with only the version and the fields
    // below set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = size;
    image.height = size;
    image.format = PNG_FORMAT_RGBA;
    // A row stride of size * 4 bytes means the rows are packed with no gap, top row first. On
    // failure, image.message holds libpng's reason.
    if (!png_image_write_to_file(&image, fileName.c_str(), 0, rgba.data(), size * 4, nullptr)) {
        std::fprintf(stderr, "icongen: cannot write %s: %s\n", fileName.c_str(), image.message);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: icongen <directory> <size>...\n");
        return 2;
    }
    const std::string root = argv[1];
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        // The end pointer rejects trailing text such as "16px". An empty argument leaves end at
        // its start and parses as 0, so the size < 1 test rejects it.
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 1 || size > 1024) {
            std::fprintf(stderr, "icongen: '%s' is not an icon size (1 to 1024)\n", argv[i]);
            return 2;
        }
        // A root of "share/icons" and size 48 give "share/icons/hicolor/48x48/apps".
        const std::string directory =
            root + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        // The first failure ends the run with status 1, and the files already written for earlier
        // sizes stay in place.
        if (!makeDirectories(directory) || !writePng(directory + "/orbellan.png", static_cast<int>(size)))
            return 1;
    }
    return 0;
}
