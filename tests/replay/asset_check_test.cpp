// The asset checks that stand between the working directory and the decoders of SOIL and SDL2_mixer.
// The refused cases include the inputs with which fuzzing broke those decoders.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <SOIL/SOIL.h>

#include "app/asset_check.h"
#include "support/test_pictures.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The user id of nobody on Debian, who owns nothing.
constexpr uid_t NOBODY = 65534;

// Where the baseline start-of-frame marker (FF C0) of a JPEG stands.
size_t frameMarker(const Bytes& jpeg)
{
    for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
            return i;
    }
    ADD_FAILURE() << "no baseline frame marker";
    return 0;
}

// Writes the height and width of the start-of-frame marker.
Bytes withSides(Bytes jpeg, int width, int height)
{
    const size_t at = frameMarker(jpeg);
    jpeg[at + 5] = static_cast<unsigned char>(height >> 8);
    jpeg[at + 6] = static_cast<unsigned char>(height);
    jpeg[at + 7] = static_cast<unsigned char>(width >> 8);
    jpeg[at + 8] = static_cast<unsigned char>(width);
    return jpeg;
}

// Writes the bits per sample of the start-of-frame marker.
Bytes withPrecision(Bytes jpeg, int bits)
{
    jpeg[frameMarker(jpeg) + 4] = static_cast<unsigned char>(bits);
    return jpeg;
}

// Turns the baseline frame into another coding process: C3 is lossless, C5 hierarchical.
Bytes withProcess(Bytes jpeg, unsigned char marker)
{
    jpeg[frameMarker(jpeg) + 1] = marker;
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

std::string jpegReason(const Bytes& bytes)
{
    const char* reason = jpegRefusal(bytes.data(), bytes.size());
    return reason == nullptr ? "passed" : reason;
}

bool waveSound(const Bytes& bytes)
{
    return isSoundWave(bytes.data(), bytes.size());
}

}  // namespace

TEST(AssetCheck, TexturesThatSoilCanTakeArePassed)
{
    EXPECT_TRUE(jpegSound(makeJpeg(16, 8, 3)));
    EXPECT_TRUE(jpegSound(makeJpeg(8, 8, 1)));
    EXPECT_TRUE(jpegSound(makeJpeg(1, 1, 3)));
    // Large planet maps are real.
    EXPECT_TRUE(jpegSound(makeJpeg(MAX_TEXTURE_SIDE, 2, 1)));
    EXPECT_TRUE(jpegSound(makeJpeg(2, MAX_TEXTURE_SIDE, 1)));
}

// Each refused picture is refused for what is really wrong with it: a valid JPEG of a kind SOIL cannot
// read says which kind, and only a file that is no picture at all is called corrupt.
TEST(AssetCheck, TexturesSoilCannotTakeSafelyAreRefusedWithTheirReason)
{
    const std::string corrupt = "Image not of any known type, or corrupt";
    const std::string tooLarge = "Image too large (over 8192 pixels a side)";
    const Bytes good = makeJpeg(16, 8, 3);
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    const struct {
        const char* what;
        Bytes bytes;
        std::string reason;
    } cases[] = {
        {"empty", {}, corrupt},
        {"text", Bytes{'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}, corrupt},
        {"cut in half", truncated, corrupt},
        {"zero rows", withSides(good, 16, 0), corrupt},
        {"progressive", makeJpeg(16, 8, 3, JPEG_PROGRESSIVE), "Progressive JPEG not supported"},
        {"arithmetic-coded", makeJpeg(16, 8, 3, JPEG_ARITHMETIC), "Arithmetic-coded JPEG not supported"},
        {"CMYK", makeJpeg(16, 8, 4), "CMYK JPEG not supported"},
        {"12-bit samples", withPrecision(good, 12), "12-bit JPEG not supported"},
        {"16-bit quantisation tables", makeJpeg(16, 8, 3, JPEG_WIDE_TABLES),
         "JPEG with 16-bit quantisation tables not supported"},
        {"lossless", withProcess(good, 0xC3), "Lossless or hierarchical JPEG not supported"},
        {"one pixel wider than the largest texture", makeJpeg(MAX_TEXTURE_SIDE + 1, 2, 1), tooLarge},
        {"one pixel taller than the largest texture", makeJpeg(2, MAX_TEXTURE_SIDE + 1, 1), tooLarge},
        {"sides past what libjpeg-turbo reads", withSides(good, 65535, 65535), tooLarge},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jpegReason(c.bytes), c.reason) << c.what;
}

// The valid kinds refused above are refused because SOIL's own decoder cannot read them, not out of
// caution: handed the bytes, it fails on each.
TEST(AssetCheck, TheValidKindsRefusedAreKindsSoilCannotRead)
{
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"progressive", makeJpeg(16, 8, 3, JPEG_PROGRESSIVE)},
        {"16-bit quantisation tables", makeJpeg(16, 8, 3, JPEG_WIDE_TABLES)},
    };
    for (const auto& c : cases) {
        int width = 0, height = 0, channels = 0;
        unsigned char* pixels = SOIL_load_image_from_memory(c.bytes.data(), static_cast<int>(c.bytes.size()),
                                                            &width, &height, &channels, SOIL_LOAD_AUTO);
        EXPECT_EQ(pixels, nullptr) << c.what;
        SOIL_free_image_data(pixels);
    }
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

// A sound effect lasts seconds: the longest sound passes whatever its format, one sample frame more is
// refused. (Three 16 MB waves of 8-bit samples at 8000 a second, half an hour each, once held 1.4 GB.)
TEST(AssetCheck, SoundsLongerThanAnEffectAreRefused)
{
    const struct {
        uint32_t rate;
        uint16_t channels, bits;
    } formats[] = {{8000, 1, 8}, {44100, 2, 16}};
    for (const auto& f : formats) {
        WaveShape shape;
        shape.rate = f.rate;
        shape.channels = f.channels;
        shape.bits = f.bits;
        const uint32_t frame = f.channels * f.bits / 8;
        shape.dataBytes = shape.dataLength = MAX_SOUND_SECONDS * f.rate * frame;
        EXPECT_TRUE(waveSound(makeWave(shape))) << f.rate << " Hz, " << MAX_SOUND_SECONDS << " s";
        shape.dataBytes = shape.dataLength = (MAX_SOUND_SECONDS * f.rate + 1) * frame;
        EXPECT_FALSE(waveSound(makeWave(shape))) << f.rate << " Hz, one sample frame more";
    }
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

// Asset files of every kind a working directory can hold. Only a regular file is read; anything else is
// refused at once, without waiting on it: opening a FIFO with no writer used to block start-up for ever.
TEST(AssetCheck, OnlyRegularFilesAreReadAndEveryRefusalSaysWhy)
{
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/orbellan-assets-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const Bytes picture = makeJpeg(16, 8, 3);
    {
        std::ofstream file(dir / "regular.jpg", std::ios::binary);
        file.write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
        std::ofstream(dir / "empty.jpg");
        std::ofstream(dir / "sparse.jpg");
    }
    // Two gigabytes that take no room on the disk.
    fs::resize_file(dir / "sparse.jpg", 2ull << 30);
    ASSERT_EQ(mkfifo((dir / "fifo.jpg").c_str(), 0600), 0);
    fs::create_symlink(dir / "fifo.jpg", dir / "link to a fifo.jpg");
    fs::create_directory(dir / "directory.jpg");
    fs::create_symlink("loop b.jpg", dir / "loop a.jpg");
    fs::create_symlink("loop a.jpg", dir / "loop b.jpg");
    fs::copy_file(dir / "regular.jpg", dir / "unreadable.jpg");
    fs::permissions(dir / "unreadable.jpg", fs::perms::none);
    // The unreadable file is read as a user the permissions bind (root reads it anyway): the directory
    // lets everyone in, so what refuses it is the file's own permissions.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "socket.jpg").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const std::string notRegular = "Not a regular file";
    const struct {
        fs::path path;
        std::string reason;
        Bytes bytes;
        bool unprivileged = false;
    } cases[] = {
        {dir / "regular.jpg", "read", picture},
        {dir / "empty.jpg", "read", {}},
        // Only a missing file gets SOIL's words; one that is there but cannot be opened says why.
        {dir / "missing.jpg", "Unable to open file", {}},
        {dir / "unreadable.jpg", "Permission denied", {}, true},
        {dir / "loop a.jpg", "Too many levels of symbolic links", {}},
        {dir / "fifo.jpg", notRegular, {}},
        {dir / "link to a fifo.jpg", notRegular, {}},
        {dir / "directory.jpg", notRegular, {}},
        {"/dev/null", notRegular, {}},
        {dir / "socket.jpg", notRegular, {}},
        {dir / "sparse.jpg", "File too large", {}},
    };
    Bytes bytes{1, 2, 3};
    const bool root = geteuid() == 0;
    for (const auto& c : cases) {
        // As root, the unprivileged case is checked as the user nobody: the effective user id alone
        // changes, and changes back.
        const bool switchUser = c.unprivileged && root;
        if (switchUser) {
            ASSERT_EQ(seteuid(NOBODY), 0) << "cannot act as the user nobody: " << std::strerror(errno);
        }
        const char* refusal = readAssetFileRefusal(c.path.c_str(), bytes);
        const bool read = readAssetFile(c.path.c_str(), bytes);
        if (switchUser) {
            ASSERT_EQ(seteuid(0), 0);
        }
        EXPECT_EQ(refusal == nullptr ? "read" : refusal, c.reason) << c.path;
        EXPECT_EQ(bytes, c.bytes) << c.path;
        EXPECT_EQ(read, refusal == nullptr) << c.path;
    }
    close(listener);
    fs::remove_all(dir);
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
