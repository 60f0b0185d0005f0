// assetgen: writes the game's three planet textures and three sounds into the directory given on the
// command line. Every random choice comes from a fixed seed, so the same source gives the same bytes.
#include <cstdio>
#include <string>

#include "pictures.h"
#include "sounds.h"

namespace {

constexpr int JPEG_QUALITY = 90;

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string directory = std::string(argv[1]) + "/";

    struct Picture {
        const char* fileName;
        Image (*make)();
    };
    const Picture pictures[] = {
        {"moonmap1k.jpg", makeMoonMap},
        {"earthmap1k.jpg", makeEarthMap},
        {"sunmap.jpg", makeSunMap},
    };
    for (const Picture& picture : pictures) {
        std::printf("assetgen: %s%s\n", directory.c_str(), picture.fileName);
        writeJpeg(directory + picture.fileName, picture.make(), JPEG_QUALITY);
    }

    struct Effect {
        const char* fileName;
        Sound (*make)();
    };
    const Effect effects[] = {
        {"Laser.wav", makeLaser},
        {"EnergyBang.wav", makeEnergyBang},
        {"Destruct.wav", makeDestruct},
    };
    for (const Effect& effect : effects) {
        std::printf("assetgen: %s%s\n", directory.c_str(), effect.fileName);
        writeWav(directory + effect.fileName, effect.make());
    }
    return 0;
}
