// The process against a hostile start: closed standard streams and a standard output nobody reads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/process_guard.h"

namespace {

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Closes the descriptors among 0 to 2 that `closed` names, gives the closed ones back through
// openStandardStreams, and ends with 0 when each of them is /dev/null and the others are untouched; with 1 to
// 3 naming the first descriptor (plus one) that is wrong, or 9 when openStandardStreams failed.
void reopenAndCheck(const std::vector<int>& closed)
{
    struct stat before[3], devNull;
    for (int fd = 0; fd <= 2; ++fd)
        fstat(fd, &before[fd]);
    stat("/dev/null", &devNull);
    for (int fd : closed)
        close(fd);
    if (!openStandardStreams())
        std::_Exit(9);
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat now;
        if (fstat(fd, &now) != 0)
            std::_Exit(fd + 1);
        bool wasClosed = false;
        for (int c : closed)
            wasClosed = wasClosed || c == fd;
        if (!sameFile(now, wasClosed ? devNull : before[fd]))
            std::_Exit(fd + 1);
    }
    std::_Exit(0);
}

TEST(StandardStreamsDeathTest, EachClosedOneGetsDevNullAndTheOpenOnesStayAsTheyAre)
{
    const std::vector<std::vector<int>> closedSets = {{0}, {1}, {2}, {0, 1}, {1, 2}, {0, 2}, {0, 1, 2}, {}};
    for (const auto& closed : closedSets) {
        std::string name = "closed:";
        for (int fd : closed)
            name += " " + std::to_string(fd);
        EXPECT_EXIT(reopenAndCheck(closed), testing::ExitedWithCode(0), "") << name;
    }
}

// Writes a line to a standard output whose reader has gone and ends with 0 when the write failed with
// EPIPE and the process lived on to tell.
void writeToBrokenPipe()
{
    guardProcess("orbellan");
    int ends[2];
    if (pipe(ends) != 0)
        std::_Exit(2);
    close(ends[0]);
    dup2(ends[1], 1);
    std::printf("SOIL loading error: 'Unable to open file'\n");
    const bool lost = std::fflush(stdout) == EOF && errno == EPIPE;
    std::_Exit(lost ? 0 : 1);
}

TEST(StandardStreamsDeathTest, ALineToAPipeNobodyReadsIsLostAndTheProcessLivesOn)
{
    EXPECT_EXIT(writeToBrokenPipe(), testing::ExitedWithCode(0), "");
}

}  // namespace
