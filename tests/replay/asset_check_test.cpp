// The asset checks that stand between the working directory and the decoders of SOIL and SDL2_mixer.
// The refused cases include the inputs with which fuzzing broke those decoders.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/asset_check.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A small grey-gradient JPEG made with libjpeg-turbo; progressive on request.
Bytes makeJpeg(int width, int height, int components, bool progressive)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    Bytes row(static_cast<size_t>(width) * components);
    while (info.next_scanline < info.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>(i * 7 + info.next_scanline * 3);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes jpeg(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return jpeg;
}

// Writes the height and width of the first start-of-frame marker.
Bytes withSides(Bytes jpeg, int width, int height)
{
    for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[i + 6] = static_cast<unsigned char>(height);
            jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[i + 8] = static_cast<unsigned char>(width);
            break;
        }
    }
    return jpeg;
}

void put32(Bytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void put16(Bytes& bytes, uint16_t value)
{
    bytes.push_back(static_cast<unsigned char>(value));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}

void putTag(Bytes& bytes, const char* tag)
{
    bytes.insert(bytes.end(), tag, tag + 4);
}

struct WaveShape {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    uint32_t dataBytes = 64;       // samples actually present
    uint32_t dataLength = 64;      // what the data chunk claims
    bool dataFirst = false;        // the data chunk before the format chunk
    bool listChunkOfOddLength = false;
};

Bytes makeWave(const WaveShape& shape)
{
    Bytes format;
    putTag(format, "fmt ");
    put32(format, 16);
    put16(format, shape.format);
    put16(format, shape.channels);
    put32(format, shape.rate);
    const uint16_t block = static_cast<uint16_t>(shape.channels * shape.bits / 8);
    put32(format, shape.rate * block);
    put16(format, block);
    put16(format, shape.bits);
    Bytes data;
    putTag(data, "data");
    put32(data, shape.dataLength);
    data.resize(data.size() + shape.dataBytes, 0x40);

    Bytes wave;
    putTag(wave, "RIFF");
    put32(wave, 0);
    putTag(wave, "WAVE");
    if (shape.listChunkOfOddLength) {
        putTag(wave, "LIST");
        put32(wave, 3);
        wave.insert(wave.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
    }
    const Bytes& first = shape.dataFirst ? data : format;
    const Bytes& second = shape.dataFirst ? format : data;
    wave.insert(wave.end(), first.begin(), first.end());
    wave.insert(wave.end(), second.begin(), second.end());
    const uint32_t riffLength = static_cast<uint32_t>(wave.size() - 8);
    std::memcpy(&wave[4], &riffLength, 4);
    return wave;
}

bool jpegSound(const Bytes& bytes)
{
    return isSoundJpeg(bytes.data(), bytes.size());
}

bool waveSound(const Bytes& bytes)
{
    return isSoundWave(bytes.data(), bytes.size());
}

}  // namespace

TEST(AssetCheck, TexturesThatSoilCanTakeArePassed)
{
    EXPECT_TRUE(jpegSound(makeJpeg(16, 8, 3, false)));
    EXPECT_TRUE(jpegSound(makeJpeg(8, 8, 1, false)));
    EXPECT_TRUE(jpegSound(makeJpeg(1, 1, 3, false)));
}

TEST(AssetCheck, TexturesSoilCannotTakeSafelyAreRefused)
{
    const Bytes good = makeJpeg(16, 8, 3, false);
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"progressive", makeJpeg(16, 8, 3, true)},
        {"cut in half", truncated},
        {"wider than the largest texture", withSides(good, MAX_TEXTURE_SIDE + 1, 8)},
        {"zero rows", withSides(good, 16, 0)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(jpegSound(c.bytes)) << c.what;
}

TEST(AssetCheck, PlainPcmWavesArePassed)
{
    EXPECT_TRUE(waveSound(makeWave({})));
    WaveShape stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    stereo8.rate = 8000;
    EXPECT_TRUE(waveSound(makeWave(stereo8)));
    WaveShape listed;
    listed.listChunkOfOddLength = true;
    EXPECT_TRUE(waveSound(makeWave(listed)));
}

TEST(AssetCheck, WavesTheMixerShouldNotSeeAreRefused)
{
    auto shaped = [](auto change) {
        WaveShape shape;
        change(shape);
        return makeWave(shape);
    };
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"float samples", shaped([](WaveShape& s) { s.format = 3; })},
        {"six channels", shaped([](WaveShape& s) { s.channels = 6; })},
        {"24-bit samples", shaped([](WaveShape& s) { s.bits = 24; })},
        {"no sample rate", shaped([](WaveShape& s) { s.rate = 0; })},
        {"data longer than the file", shaped([](WaveShape& s) { s.dataLength = 1000; })},
        {"half a sample frame", shaped([](WaveShape& s) { s.dataBytes = s.dataLength = 63; })},
        {"no samples", shaped([](WaveShape& s) { s.dataBytes = s.dataLength = 0; })},
        {"data before its format", shaped([](WaveShape& s) { s.dataFirst = true; })},
        {"8000 samples a second is the slowest", shaped([](WaveShape& s) { s.rate = 7999; })},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(waveSound(c.bytes)) << c.what;
}

TEST(AssetCheck, TheGamesOwnAssetsPass)
{
    const std::string dir = ORBELLAN_ASSET_DIR;
    for (const char* name : {"moonmap1k.jpg", "earthmap1k.jpg", "sunmap.jpg"}) {
        const std::string path = dir + "/" + name;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            std::fclose(file);
            EXPECT_TRUE(checkTextureFile(path.c_str())) << path;
        }
    }
    for (const char* name : {"Laser.wav", "EnergyBang.wav", "Destruct.wav"}) {
        const std::string path = dir + "/" + name;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            std::fclose(file);
            EXPECT_TRUE(checkWaveFile(path.c_str())) << path;
        }
    }
    EXPECT_FALSE(checkTextureFile((dir + "/no such file.jpg").c_str()));
    EXPECT_FALSE(checkWaveFile((dir + "/no such file.wav").c_str()));
}

// Every input with which fuzzing broke SOIL or SDL2_mixer (out-of-bounds reads, a smashed stack, hangs,
// gigabyte allocations, leaked streams; see scripts/fuzz) is refused before the decoder would see it.
TEST(AssetCheck, EveryFileThatBrokeADecoderIsRefused)
{
    const std::filesystem::path faults = std::filesystem::path(ORBELLAN_SOURCE_DIR) / "tools" / "fuzz" / "faults";
    int checked = 0;
    for (const char* kind : {"texture", "wave"}) {
        for (const auto& entry : std::filesystem::directory_iterator(faults / kind)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const bool texture = std::string(kind) == "texture";
            EXPECT_FALSE(texture ? jpegSound(bytes) : waveSound(bytes)) << entry.path();
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}
