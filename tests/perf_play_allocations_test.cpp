// The game allocates nothing and opens no file during play: shots, hits both ways, bursts, sounds, new
// waves, pause and resume, new games. Allocations and opens by the GL driver, X or GLUT are theirs and
// are not counted against the game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/game_state.h"
#include "bench/play_counters.h"
#include "bench/scripted_play.h"
#include "support/gl_context.h"

namespace {

std::string sitesReport()
{
    char* text = nullptr;
    size_t size = 0;
    play_counters::stop();
    std::FILE* out = open_memstream(&text, &size);
    play_counters::report(out);
    std::fclose(out);
    std::string result(text, size);
    std::free(text);
    return result;
}

class PlayAllocationsTest : public GlTest {};

// The counter itself must see what it is meant to see, or a count of zero would prove nothing: one
// allocation and one open, each made by the executable's own code, each counted once and as its kind.
TEST_F(PlayAllocationsTest, CounterSeesOneAllocationAndOneFileOpenMadeByTheExecutable)
{
    play_counters::start();
    int* volatile block = new int(7);
    play_counters::stop();
    delete block;
    EXPECT_EQ(play_counters::ownCount(play_counters::ALLOCATION), 1) << sitesReport();
    EXPECT_EQ(play_counters::ownCount(play_counters::FILE_OPEN), 0) << sitesReport();

    play_counters::start();
    const int file = open("/dev/null", O_RDONLY);
    play_counters::stop();
    if (file >= 0)
        close(file);
    EXPECT_EQ(play_counters::ownCount(play_counters::ALLOCATION), 0) << sitesReport();
    EXPECT_EQ(play_counters::ownCount(play_counters::FILE_OPEN), 1) << sitesReport();
}

TEST_F(PlayAllocationsTest, TwelveHundredFramesOfScriptedPlayMakeNoAllocationAndOpenNoFile)
{
    // The first frames let the driver make its state for each kind of drawing.
    long n = 0;
    for (; n < 60; ++n)
        playScriptedFrame(n);
    const int32_t levelBefore = game.level;

    play_counters::start();
    for (; n < 1260; ++n)
        playScriptedFrame(n);
    play_counters::stop();

    // The script must have played the game, not stood still.
    EXPECT_GT(game.level + game.score, levelBefore) << "no enemy destroyed and no new wave in the scripted play";
    EXPECT_EQ(play_counters::ownCount(play_counters::ALLOCATION), 0) << sitesReport();
    EXPECT_EQ(play_counters::ownCount(play_counters::FILE_OPEN), 0) << sitesReport();
}

}  // namespace
