// icon_table: paints the window's icon when the game is built, so that start-up only copies it.
//   icon_table <output file> <size>...
// writes a C++ initialiser list, included by the window naming code, in the layout of the window icon
// property: for each size its width, its height, then its pixels as 0xAARRGGBB, row by row from the top.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/icon_art.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon_table <output file> <size>...\n");
        return 2;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "icon_table: cannot write %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    std::fprintf(out, "// Painted by icon_table when the game was built; do not edit.\n");
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "icon_table: not an icon size: %s\n", argv[i]);
            std::fclose(out);
            return 2;
        }
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
        paintIcon(size, pixels.data());
        std::fprintf(out, "%d, %d,\n", size, size);
        for (std::size_t p = 0; p < pixels.size(); ++p)
            std::fprintf(out, "0x%08xu,%s", static_cast<unsigned>(pixels[p]), p % 8 == 7 ? "\n" : " ");
        std::fprintf(out, "\n");
    }
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "icon_table: cannot write %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    return 0;
}
