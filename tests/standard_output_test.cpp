// The game's error line against every kind of standard output: written whole wherever it can be, lost at
// once wherever it would wait, and standard output itself left as the shell shares it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/standard_output.h"

namespace {

// The user id of nobody on Debian.
constexpr uid_t NOBODY = 65534;

const char* const LINE = "SOIL loading error: 'Unable to open file'";
const std::string WRITTEN = std::string(LINE) + "\n";

// Where standard output leads for one case: `output` becomes descriptor 1; `far` is the end the line
// arrives at (the same file for a file), read back without waiting.
struct Destination {
    int output = -1;
    int far = -1;
    size_t filled = 0;  // bytes already waiting at the far end before the line
};

void setBlocking(int descriptor, bool blocking)
{
    const int flags = fcntl(descriptor, F_GETFL);
    fcntl(descriptor, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

// Writes until the descriptor takes no more, a page and then a byte at a time; returns how much it took.
size_t fillUp(int descriptor)
{
    setBlocking(descriptor, false);
    size_t filled = 0;
    const std::vector<char> page(4096, 'x');
    for (const size_t chunk : {page.size(), size_t{1}}) {
        ssize_t count;
        while ((count = write(descriptor, page.data(), chunk)) > 0)
            filled += static_cast<size_t>(count);
    }
    setBlocking(descriptor, true);
    return filled;
}

// Everything waiting at a descriptor now.
std::string drain(int descriptor)
{
    setBlocking(descriptor, false);
    std::string bytes;
    char buffer[4096];
    ssize_t count;
    while ((count = read(descriptor, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(count));
    return bytes;
}

Destination pipeWithRoom()
{
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    return {ends[1], ends[0], 0};
}

Destination fullPipe()
{
    Destination pipe = pipeWithRoom();
    pipe.filled = fillUp(pipe.output);
    return pipe;
}

// One page of pipe with ten bytes of it free: a line longer than that, but far shorter than a page, goes
// in whole or not at all.
Destination pipeWithTooLittleRoom()
{
    Destination pipe = pipeWithRoom();
    EXPECT_EQ(fcntl(pipe.output, F_SETPIPE_SZ, 4096), 4096);
    const std::string almostAPage(4096 - 10, 'x');
    EXPECT_EQ(write(pipe.output, almostAPage.data(), almostAPage.size()), static_cast<ssize_t>(almostAPage.size()));
    pipe.filled = almostAPage.size();
    return pipe;
}

Destination pipeWithoutReader()
{
    Destination pipe = pipeWithRoom();
    close(pipe.far);
    pipe.far = -1;
    return pipe;
}

Destination socketWithRoom()
{
    int ends[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    return {ends[0], ends[1], 0};
}

Destination fullSocket()
{
    Destination socket = socketWithRoom();
    socket.filled = fillUp(socket.output);
    return socket;
}

// A terminal that passes bytes as they are (no newline turned into CR LF), its output running.
Destination terminal()
{
    int primary = -1, secondary = -1;
    EXPECT_EQ(openpty(&primary, &secondary, nullptr, nullptr, nullptr), 0);
    termios modes;
    tcgetattr(secondary, &modes);
    cfmakeraw(&modes);
    tcsetattr(secondary, TCSANOW, &modes);
    return {secondary, primary, 0};
}

// The same, its output stopped as Ctrl+S stops it.
Destination stoppedTerminal()
{
    Destination stopped = terminal();
    EXPECT_EQ(tcflow(stopped.output, TCOOFF), 0);
    return stopped;
}

Destination temporaryFile(int flags, const std::string& before)
{
    char name[] = "/tmp/orbellan-stdout-XXXXXX";
    const int file = mkstemp(name);
    EXPECT_GE(file, 0);
    unlink(name);
    EXPECT_EQ(write(file, before.data(), before.size()), static_cast<ssize_t>(before.size()));
    if (flags & O_APPEND) {
        // The description the game inherits appends; its offset is left at the start.
        fcntl(file, F_SETFL, fcntl(file, F_GETFL) | O_APPEND);
        lseek(file, 0, SEEK_SET);
    }
    return {file, dup(file), before.size()};
}

Destination devNull()
{
    return {open("/dev/null", O_WRONLY), -1, 0};
}

// What has reached the far end, the line's bytes and anything before them.
std::string arrived(const Destination& destination, bool isFile)
{
    if (destination.far < 0)
        return "";
    if (isFile) {
        lseek(destination.far, 0, SEEK_SET);
        std::string bytes;
        char buffer[256];
        ssize_t count;
        while ((count = read(destination.far, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<size_t>(count));
        return bytes;
    }
    return drain(destination.far);
}

class StandardOutput : public testing::Test {
protected:
    // A write that waited would hold the test for ever; this ends it instead, as a failure. SIGPIPE is
    // ignored, as the game ignores it.
    void SetUp() override
    {
        alarm(60);
        keptSigpipe = std::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override
    {
        alarm(0);
        std::signal(SIGPIPE, keptSigpipe);
    }
    void (*keptSigpipe)(int) = SIG_DFL;

    // Writes the line with standard output on `output` (closed when -1) and puts standard output back;
    // checks that standard output's own file status flags are as they were.
    bool writeTo(int output)
    {
        std::fflush(stdout);
        const int kept = dup(STDOUT_FILENO);
        const int flagsBefore = output >= 0 ? fcntl(output, F_GETFL) : -1;
        if (output >= 0)
            dup2(output, STDOUT_FILENO);
        else
            close(STDOUT_FILENO);
        const bool written = writeLineWithoutWaiting(LINE);
        dup2(kept, STDOUT_FILENO);
        close(kept);
        if (output >= 0) {
            EXPECT_EQ(fcntl(output, F_GETFL), flagsBefore) << "standard output's flags changed";
        }
        return written;
    }
};

TEST_F(StandardOutput, ALineIsWrittenWholeWhereverItFits)
{
    const struct {
        const char* what;
        std::function<Destination()> make;
        bool isFile;
        std::string expected;  // at the far end, after the line
    } cases[] = {
        {"a pipe with room", pipeWithRoom, false, WRITTEN},
        {"a socket with room", socketWithRoom, false, WRITTEN},
        {"a terminal", terminal, false, WRITTEN},
        // A file takes the line at its own offset, or at its end when it appends: never over what is
        // already there.
        {"a file, after what was written to it", [] { return temporaryFile(0, "earlier\n"); }, true,
         "earlier\n" + WRITTEN},
        {"a file that appends", [] { return temporaryFile(O_APPEND, "earlier\n"); }, true, "earlier\n" + WRITTEN},
        {"/dev/null", devNull, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Destination destination = c.make();
        ASSERT_GE(destination.output, 0);
        EXPECT_TRUE(writeTo(destination.output));
        EXPECT_EQ(arrived(destination, c.isFile), c.expected);
        close(destination.output);
        if (destination.far >= 0)
            close(destination.far);
    }
}

TEST_F(StandardOutput, ALineThatWouldWaitIsLostAtOnce)
{
    const struct {
        const char* what;
        std::function<Destination()> make;
    } cases[] = {
        {"a full pipe nobody reads", fullPipe},
        {"a pipe with room for part of the line", pipeWithTooLittleRoom},
        {"a full socket nobody reads", fullSocket},
        {"a terminal stopped as Ctrl+S stops it", stoppedTerminal},
        {"a pipe whose reader has gone", pipeWithoutReader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Destination destination = c.make();
        ASSERT_GE(destination.output, 0);
        EXPECT_FALSE(writeTo(destination.output));
        if (destination.far >= 0) {
            // Nothing of the line, not even a part of it: only what was waiting before.
            tcflow(destination.output, TCOON);
            const std::string waiting = arrived(destination, false);
            EXPECT_EQ(waiting.size(), destination.filled);
            EXPECT_EQ(waiting.find("SOIL"), std::string::npos);
            close(destination.far);
        }
        close(destination.output);
    }
}

// Started through su or sudo, the game has the terminal of another user as standard output: it may not
// open the terminal by its name, but it takes the line through the controlling terminal, and a stopped
// one still loses it at once.
TEST_F(StandardOutput, TheTerminalOfAnotherUserTakesTheLineThroughTheControllingTerminal)
{
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "running");
        Destination tty = stopped ? stoppedTerminal() : terminal();
        char name[64];
        ASSERT_EQ(ttyname_r(tty.output, name, sizeof name), 0);
        std::fflush(stdout);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A session of its own, whose controlling terminal this one becomes; then the terminal is
            // made one that may not be opened by its name (root is made the user nobody for that).
            setsid();
            const int opened = open(name, O_RDWR);
            if (opened < 0 || dup2(opened, STDOUT_FILENO) < 0 || chmod(name, 0) != 0)
                std::_Exit(10);
            if (geteuid() == 0 && seteuid(NOBODY) != 0)
                std::_Exit(11);
            if (open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK) >= 0)
                std::_Exit(12);  // opened by its name after all: not the case this shows
            std::_Exit(writeLineWithoutWaiting(LINE) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        ASSERT_LT(WEXITSTATUS(status), 10) << "setting up the case failed at step " << WEXITSTATUS(status);
        EXPECT_EQ(WEXITSTATUS(status), stopped ? 1 : 0);
        tcflow(tty.output, TCOON);
        EXPECT_EQ(drain(tty.far), stopped ? "" : WRITTEN);
        close(tty.output);
        close(tty.far);
    }
}

TEST_F(StandardOutput, ALineToAClosedStandardOutputIsLost)
{
    EXPECT_FALSE(writeTo(-1));
}

}  // namespace
