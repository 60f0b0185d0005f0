// icon_file: paints the game's icon as a Windows icon file, for the Windows program's icon resource.
//   icon_file <output.ico> <size>...
// Every size (at most 255) is one 32-bit image with straight alpha, as Windows has read them since XP:
// a bitmap info header of twice the height, the pixels bottom row first as BGRA, then an AND mask of
// zeros (the alpha channel says what is transparent).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/icon_art.h"

namespace {

void put16(std::vector<unsigned char>& out, unsigned value)
{
    out.push_back(value & 0xff);
    out.push_back((value >> 8) & 0xff);
}

void put32(std::vector<unsigned char>& out, std::uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

std::vector<unsigned char> iconImage(int size)
{
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(size) * size);
    paintIcon(size, argb.data());
    const int maskRowBytes = (size + 31) / 32 * 4;
    std::vector<unsigned char> image;
    put32(image, 40);        // header size
    put32(image, size);      // width
    put32(image, size * 2);  // height of the colours and the mask together
    put16(image, 1);         // planes
    put16(image, 32);        // bits a pixel
    for (int field = 0; field < 6; ++field)
        put32(image, 0);  // no compression, size, resolution and palette left to the reader
    for (int row = size - 1; row >= 0; --row)
        for (int column = 0; column < size; ++column)
            put32(image, argb[static_cast<std::size_t>(row) * size + column]);  // 0xAARRGGBB, little-endian: BGRA
    image.insert(image.end(), static_cast<std::size_t>(maskRowBytes) * size, 0);
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon_file <output.ico> <size>...\n");
        return 2;
    }
    std::vector<std::vector<unsigned char>> images;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 255) {
            std::fprintf(stderr, "icon_file: not an icon size: %s\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
        images.push_back(iconImage(size));
    }
    std::vector<unsigned char> file;
    put16(file, 0);  // reserved
    put16(file, 1);  // an icon
    put16(file, static_cast<unsigned>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        file.push_back(static_cast<unsigned char>(sizes[i]));
        file.push_back(static_cast<unsigned char>(sizes[i]));
        file.push_back(0);  // no palette
        file.push_back(0);  // reserved
        put16(file, 1);     // planes
        put16(file, 32);    // bits a pixel
        put32(file, static_cast<std::uint32_t>(images[i].size()));
        put32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images)
        file.insert(file.end(), image.begin(), image.end());

    FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "icon_file: cannot write %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "icon_file: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
