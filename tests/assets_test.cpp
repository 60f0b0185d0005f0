// The six files the game reads from its working directory, as committed in assets/: each decodes with the
// library the game loads it with, has the size and format the game expects, and holds a real picture or
// sound of the right kind rather than a blank.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <SOIL/SOIL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace {

std::string assetPath(const std::string& fileName)
{
    return std::string(ORBELLAN_ASSET_DIR) + "/" + fileName;
}

// ---- Planet textures ---------------------------------------------------------------------------------

// Shares of a picture's pixels in the colour families that tell a moon, an earth and a sun apart.
struct ColourShares {
    double grey = 0;    // channels within 25 of each other, not white: regolith
    double ocean = 0;   // blue well above red and above green
    double land = 0;    // green well above blue, not white: vegetation, rock, desert
    double white = 0;   // every channel above 190: ice and cloud
    double glow = 0;    // bright red over green over a low blue: the sun's orange and yellow
    double luminanceDeviation = 0;   // standard deviation of luminance, 0..255
};

ColourShares measureColours(const unsigned char* rgb, int pixelCount)
{
    ColourShares shares;
    double sum = 0, sumOfSquares = 0;
    for (int i = 0; i < pixelCount; ++i) {
        const int r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        const bool white = std::min({r, g, b}) > 190;
        shares.grey += std::max({r, g, b}) - std::min({r, g, b}) < 25 && !white;
        shares.ocean += b > r + 30 && b > g + 10;
        shares.land += g > b + 15 && !white;
        shares.white += white;
        shares.glow += r > 180 && r >= g && g > b && b < 140;
        const double luminance = 0.299 * r + 0.587 * g + 0.114 * b;
        sum += luminance;
        sumOfSquares += luminance * luminance;
    }
    for (double* share : {&shares.grey, &shares.ocean, &shares.land, &shares.white, &shares.glow})
        *share /= pixelCount;
    const double mean = sum / pixelCount;
    shares.luminanceDeviation = std::sqrt(std::max(0.0, sumOfSquares / pixelCount - mean * mean));
    return shares;
}

struct PictureCase {
    const char* fileName;
    ColourShares atLeast;   // the smallest share of each family the picture must show
    ColourShares atMost;    // the largest
};

std::ostream& operator<<(std::ostream& out, const PictureCase& picture)
{
    return out << picture.fileName;
}

// Shares in the order grey, ocean, land, white, glow, then the luminance deviation: a blank or flat picture
// stays far below 12.
const PictureCase PICTURES[] = {
    // The moon: neutral grey with bright rims and dark maria and shadows; no colour of its own.
    {"moonmap1k.jpg", {0.7, 0, 0, 0, 0, 12}, {1, 0.01, 0.02, 0.3, 0.01, 255}},
    // The earth: mostly ocean, a good part land, ice and cloud, hardly any grey.
    {"earthmap1k.jpg", {0, 0.35, 0.12, 0.08, 0, 12}, {0.15, 0.75, 0.5, 0.4, 0.1, 255}},
    // The sun: glowing orange-yellow nearly everywhere, no blue, no grey, hardly any white.
    {"sunmap.jpg", {0, 0, 0, 0, 0.9, 12}, {0.02, 0, 1, 0.1, 1, 255}},
};

class PlanetTexture : public testing::TestWithParam<PictureCase> {};

TEST_P(PlanetTexture, DecodesWithSoilAsAWholeMapThatReadsAsItsPlanet)
{
    const PictureCase& picture = GetParam();
    int width = 0, height = 0, channels = 0;
    unsigned char* rgb =
        SOIL_load_image(assetPath(picture.fileName).c_str(), &width, &height, &channels, SOIL_LOAD_RGB);
    ASSERT_NE(rgb, nullptr) << SOIL_last_result();
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 512);
    EXPECT_EQ(channels, 3);
    const ColourShares shares = measureColours(rgb, width * height);
    SOIL_free_image_data(rgb);

    struct Family {
        const char* name;
        double ColourShares::*share;
    };
    const Family families[] = {
        {"grey", &ColourShares::grey},   {"ocean", &ColourShares::ocean}, {"land", &ColourShares::land},
        {"white", &ColourShares::white}, {"glow", &ColourShares::glow},
        {"luminance deviation", &ColourShares::luminanceDeviation},
    };
    for (const Family& family : families) {
        EXPECT_GE(shares.*family.share, picture.atLeast.*family.share) << family.name;
        EXPECT_LE(shares.*family.share, picture.atMost.*family.share) << family.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, PlanetTexture, testing::ValuesIn(PICTURES),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                             std::string name = info.param.fileName;
                             return name.substr(0, name.find('.'));
                         });

// ---- Sounds ------------------------------------------------------------------------------------------

struct SoundCase {
    const char* fileName;
    double shortestSeconds, longestSeconds;
};

std::ostream& operator<<(std::ostream& out, const SoundCase& sound)
{
    return out << sound.fileName;
}

const SoundCase SOUNDS[] = {
    {"Laser.wav", 0.15, 0.25},        // a short zap
    {"EnergyBang.wav", 0.3, 0.5},     // an energy impact
    {"Destruct.wav", 1.0, 1.5},       // an explosion with a long decay
};

double decibels(double level)
{
    return 20.0 * std::log10(level);
}

double rmsOf(const std::vector<double>& samples, size_t begin, size_t end)
{
    double sum = 0;
    for (size_t i = begin; i < end; ++i)
        sum += samples[i] * samples[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

// Sign changes per sample: rises with pitch and with brightness.
double crossingRate(const std::vector<double>& samples, size_t begin, size_t end)
{
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return static_cast<double>(crossings) / static_cast<double>(end - begin);
}

// Audio opened the way the game opens it (44.1 kHz, 16-bit, mono), on SDL's silent dummy driver, with the
// game's own guard: even on the dummy driver SDL's D-Bus support reaches for the session bus as audio
// starts, and outside a desktop session the D-Bus library would start one that outlives the test.
class GameSound : public testing::TestWithParam<SoundCase> {
protected:
    static void SetUpTestSuite()
    {
        keepAudioLibrariesToThemselves();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite()
    {
        Mix_CloseAudio();
        SDL_Quit();
    }
};

TEST_P(GameSound, LoadsInTheMixerAsShortMonoPcmAtAUsefulLevel)
{
    const SoundCase& sound = GetParam();
    const std::string path = assetPath(sound.fileName);

    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    EXPECT_GT(chunk->alen, 0u);
    Mix_FreeChunk(chunk);

    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(path.c_str(), &spec, &buffer, &length), nullptr) << SDL_GetError();
    EXPECT_EQ(spec.freq, 44100);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_EQ(spec.channels, 1);
    std::vector<double> samples(length / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<Sint16>(buffer[2 * i] | buffer[2 * i + 1] << 8) / 32768.0;
    SDL_FreeWAV(buffer);
    ASSERT_GT(samples.size(), 400u);

    const double seconds = static_cast<double>(samples.size()) / 44100.0;
    EXPECT_GE(seconds, sound.shortestSeconds);
    EXPECT_LE(seconds, sound.longestSeconds);

    double peak = 0, sum = 0;
    for (double sample : samples) {
        peak = std::max(peak, std::fabs(sample));
        sum += sample;
    }
    // Loud, but with headroom: nothing clips.
    EXPECT_GE(decibels(peak), -3.0);
    EXPECT_LE(decibels(peak), -1.0);
    EXPECT_GT(decibels(rmsOf(samples, 0, samples.size())), -30.0) << "too quiet to be heard over the game";
    EXPECT_LT(std::fabs(sum / samples.size()), 0.001) << "DC offset";
    // Faded in and out: no click where playback starts or stops.
    EXPECT_LT(std::fabs(samples.front()), 0.002);
    EXPECT_LT(std::fabs(samples.back()), 0.002);

    // Every one of the three strikes loud and bright and falls away lower and darker: the laser's pitch
    // dives, the bang's buzz slides down, the explosion's roar sinks into a rumble.
    const size_t quarter = samples.size() / 4;
    EXPECT_GT(rmsOf(samples, 0, quarter), 4.0 * rmsOf(samples, 3 * quarter, samples.size()));
    EXPECT_GT(crossingRate(samples, 0, quarter), 1.5 * crossingRate(samples, 3 * quarter, samples.size()));
}

INSTANTIATE_TEST_SUITE_P(Assets, GameSound, testing::ValuesIn(SOUNDS),
                         [](const testing::TestParamInfo<SoundCase>& info) {
                             std::string name = info.param.fileName;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
