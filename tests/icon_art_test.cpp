// The game's icon: a planet disc on a transparent ground, antialiased at its rim, with the cyan bolts showing
// at every size, painted the same every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/icon_art.h"

namespace {

int alphaOf(std::uint32_t argb) { return argb >> 24; }
int redOf(std::uint32_t argb) { return (argb >> 16) & 0xff; }
int greenOf(std::uint32_t argb) { return (argb >> 8) & 0xff; }
int blueOf(std::uint32_t argb) { return argb & 0xff; }

std::vector<std::uint32_t> paint(int size, std::uint32_t fill = 0)
{
    std::vector<std::uint32_t> pixels(size * size, fill);
    paintIcon(size, pixels.data());
    return pixels;
}

class IconAtEverySize : public testing::TestWithParam<int> {};

TEST_P(IconAtEverySize, CornersAreClearAndTheCentreIsSolid)
{
    const int size = GetParam();
    const std::vector<std::uint32_t> icon = paint(size);
    const int last = size - 1;
    for (const int at : {0, last, last * size, last * size + last})
        EXPECT_EQ(icon[at], 0u) << "corner pixel " << at;
    EXPECT_EQ(alphaOf(icon[size / 2 * size + size / 2]), 255);
}

// Every pixel is painted whatever the buffer held, and the same size always gives the same picture.
TEST_P(IconAtEverySize, PaintsEveryPixelTheSameEachTime)
{
    const int size = GetParam();
    EXPECT_EQ(paint(size, 0), paint(size, 0xdeadbeef));
}

// Bright cyan, the colour of the player's bolts, shows even at the smallest size.
TEST_P(IconAtEverySize, TheBoltsShowInCyan)
{
    const std::vector<std::uint32_t> icon = paint(GetParam());
    const auto cyan = std::count_if(icon.begin(), icon.end(), [](std::uint32_t p) {
        return alphaOf(p) == 255 && redOf(p) < 190 && greenOf(p) > 200 && blueOf(p) > 220;
    });
    EXPECT_GE(cyan, 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconAtEverySize, testing::Values(16, 32, 48, 64, 128, 256),
                         [](const testing::TestParamInfo<int>& size) { return std::to_string(size.param) + "px"; });

// Across the middle row, from the left: clear ground, then a rim of one or two partly covered pixels, then
// solid planet.
TEST(IconArt, ThePlanetsRimIsOneOrTwoPixelsSoft)
{
    const int size = 256;
    const std::vector<std::uint32_t> icon = paint(size);
    const std::uint32_t* row = &icon[size / 2 * size];
    int column = 0;
    while (column < size && alphaOf(row[column]) == 0)
        ++column;
    ASSERT_GT(column, 0) << "the planet reaches the left edge";
    int rim = 0;
    for (; column < size && alphaOf(row[column]) < 255; ++column)
        ++rim;
    EXPECT_GE(rim, 1);
    EXPECT_LE(rim, 2);
    ASSERT_LT(column, size / 2);
    for (; column < size / 2; ++column)
        EXPECT_EQ(alphaOf(row[column]), 255) << "inside the planet at column " << column;
}

// The lit upper-left rim is atmosphere blue at full strength whatever its coverage: alpha is not multiplied
// into the colour, so a desktop blending the icon over its panel draws no dark fringe.
TEST(IconArt, TheRimKeepsItsColourAtEveryCoverage)
{
    const int size = 256;
    const std::vector<std::uint32_t> icon = paint(size);
    int rimPixels = 0;
    for (int y = 0; y < size / 2; ++y) {
        for (int x = 0; x < size / 2; ++x) {
            const std::uint32_t pixel = icon[y * size + x];
            if (alphaOf(pixel) == 0 || alphaOf(pixel) == 255)
                continue;
            ++rimPixels;
            EXPECT_GT(blueOf(pixel), 150) << "rim pixel (" << x << ", " << y << ") of alpha " << alphaOf(pixel);
        }
    }
    EXPECT_GT(rimPixels, 100);
}

}  // namespace
