#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "app/random.h"

namespace {

// Number of values the sequence yields before r first comes up, counted from its start.
long drawsBefore(int r)
{
    resetRandom();
    for (long n = 0;; ++n) {
        if (gameRand() == r)
            return n;
    }
}

// Puts the sequence where its next value is the first r it yields.
void nextValueIs(int r)
{
    const long skip = drawsBefore(r);
    resetRandom();
    for (long n = 0; n < skip; ++n)
        gameRand();
}

// The values the sequence yields from its start.
std::vector<int> sequenceStart(int count)
{
    resetRandom();
    std::vector<int> values;
    for (int n = 0; n < count; ++n)
        values.push_back(gameRand());
    return values;
}

struct Range {
    int low, high;
};

// The ranges the game draws from (stars, waves, bursts, enemy fire) and a few more; a float holds every
// value of these exactly.
const Range ranges[] = {
    {-50, 50}, {0, 1}, {-12, 12}, {50, 98}, {0, 2}, {1, 10}, {7, 7}, {-100, -90}, {0, 32767},
};

// Ranges so far out or so wide that the float roundings show.
const Range wideRanges[] = {
    {1048576, 1060920}, {16777216, 16789560}, {-3000000, 3000000},
};

}  // namespace

TEST(RandomSequence, StartsTheSameOnEveryRunWithTheUnseededSequence)
{
    // The generator is never seeded: every run of the game begins with exactly these values.
    const std::vector<int> expected = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    EXPECT_EQ(sequenceStart(10), expected);
    EXPECT_EQ(sequenceStart(5000), sequenceStart(5000));
}

TEST(RandomSequence, YieldsEveryValueFrom0To32767AndNothingElse)
{
    resetRandom();
    std::vector<int> seen(RANDOM_MAX + 1, 0);
    for (int n = 0; n < 2000000; ++n) {
        const int r = gameRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RANDOM_MAX);
        ++seen[r];
    }
    for (int r = 0; r <= RANDOM_MAX; ++r)
        EXPECT_GT(seen[r], 0) << "value " << r << " never came up";
}

TEST(RandomHelpers, EachDrawsExactlyOneValueOfTheSequence)
{
    const std::vector<int> values = sequenceStart(4);
    resetRandom();
    randomFloat(-50, 50);
    randomInt(1, 10);
    randomFloat(0, 1);
    EXPECT_EQ(gameRand(), values[3]);
}

TEST(RandomHelpers, RandomFloatIsLowPlusSpanTimesROver32768RoundedTwice)
{
    std::vector<Range> all(std::begin(ranges), std::end(ranges));
    all.insert(all.end(), std::begin(wideRanges), std::end(wideRanges));
    for (const Range& range : all) {
        const std::vector<int> values = sequenceStart(3000);
        resetRandom();
        const double span = static_cast<double>(range.high) - range.low + 1;
        for (int r : values) {
            // The product is rounded to a float first, then the sum.
            const float part = static_cast<float>(span * r / 32768);
            const float expected = static_cast<float>(range.low + static_cast<double>(part));
            ASSERT_EQ(randomFloat(range.low, range.high), expected)
                << "low " << range.low << ", high " << range.high << ", r " << r;
        }
    }
}

TEST(RandomHelpers, RandomIntIsLowPlusTruncatedSpanTimesROver32768)
{
    for (const Range& range : ranges) {
        const std::vector<int> values = sequenceStart(3000);
        resetRandom();
        for (int r : values) {
            ASSERT_EQ(randomInt(range.low, range.high), range.low + ((range.high - range.low + 1) * r) / 32768)
                << "low " << range.low << ", high " << range.high << ", r " << r;
        }
    }
}

TEST(RandomHelpers, RoundingTheSumOnlyOnceWouldGiveAnotherValue)
{
    struct Case {
        int low, high, r;
        float expected;  // the product rounds to a tie first, and the sum then rounds to even
    };
    const Case cases[] = {
        {1048576, 1060920, 1545, 1049158.0f},    // rounded once: 1049158.125
        {16777216, 16789560, 13869, 16782440.0f},  // rounded once: 16782442
    };
    for (const Case& c : cases) {
        nextValueIs(c.r);
        EXPECT_EQ(randomFloat(c.low, c.high), c.expected) << "r " << c.r;
    }
}

TEST(RandomHelpers, LowestAndHighestValueOfTheSequenceGiveTheEndsOfTheRange)
{
    for (const Range& range : ranges) {
        nextValueIs(0);
        EXPECT_EQ(randomFloat(range.low, range.high), static_cast<float>(range.low));
        nextValueIs(0);
        EXPECT_EQ(randomInt(range.low, range.high), range.low);

        // r = 32767 comes within one step of 32768 of high + 1 and never reaches it.
        nextValueIs(RANDOM_MAX);
        const float top = randomFloat(range.low, range.high);
        EXPECT_LT(top, static_cast<float>(range.high + 1));
        EXPECT_EQ(top, static_cast<float>(range.high + 1 - (range.high - range.low + 1) / 32768.0));
        nextValueIs(RANDOM_MAX);
        EXPECT_EQ(randomInt(range.low, range.high), range.high);
    }
}

TEST(RandomHelpers, RandomIntGivesEveryWholeNumberFromLowToHighAboutEquallyOften)
{
    resetRandom();
    int counts[10] = {};
    const int draws = 100000;
    for (int n = 0; n < draws; ++n) {
        const int value = randomInt(1, 10);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 10);
        ++counts[value - 1];
    }
    for (int value = 1; value <= 10; ++value)
        EXPECT_NEAR(counts[value - 1], draws / 10, draws / 100) << "value " << value;
}

TEST(RandomHelpers, RandomFloatStaysWithinLowAndHighPlusOne)
{
    for (const Range& range : ranges) {
        resetRandom();
        for (int n = 0; n < 20000; ++n) {
            const float value = randomFloat(range.low, range.high);
            ASSERT_GE(value, static_cast<float>(range.low));
            ASSERT_LT(value, static_cast<float>(range.high) + 1.0f);
        }
    }
}
