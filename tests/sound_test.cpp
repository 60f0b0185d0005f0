#include <SDL2/SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sound.h"

namespace fs = std::filesystem;

namespace {

const char* const LASER = "Laser.wav";
const char* const BANG = "EnergyBang.wav";
const char* const DESTRUCT = "Destruct.wav";

enum class Wave { GOOD, MISSING, CORRUPT, EMPTY };

void put16(std::ofstream& file, uint16_t value)
{
    const char bytes[] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    file.write(bytes, 2);
}

void put32(std::ofstream& file, uint32_t value)
{
    put16(file, static_cast<uint16_t>(value & 0xffff));
    put16(file, static_cast<uint16_t>(value >> 16));
}

// A wave file of silence: 16-bit mono at 22050 Hz, long enough to be still playing when the next
// sound starts.
void writeWave(const fs::path& path, Wave wave, double seconds)
{
    if (wave == Wave::MISSING)
        return;
    std::ofstream file(path, std::ios::binary);
    if (wave == Wave::CORRUPT) {
        file << "RIFF\x10\x00\x00\x00WAVEthis is no sound";
        return;
    }
    if (wave == Wave::EMPTY)
        return;
    const uint32_t samples = static_cast<uint32_t>(22050 * seconds);
    file.write("RIFF", 4);
    put32(file, 36 + samples * 2);
    file.write("WAVEfmt ", 8);
    put32(file, 16);
    put16(file, 1);  // PCM
    put16(file, 1);  // mono
    put32(file, 22050);
    put32(file, 22050 * 2);
    put16(file, 2);
    put16(file, 16);
    file.write("data", 4);
    put32(file, samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        put16(file, 0);
}

// In a forked child: the audio driver named (or the machine's own when driver is null), standard output
// and standard error into the file printed, and the working directory given.
void enterChild(const char* driver, const fs::path& directory, const fs::path& printed)
{
    if (driver != nullptr)
        setenv("SDL_AUDIODRIVER", driver, 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    const int out = open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    close(out);
    if (chdir(directory.c_str()) != 0)
        std::_Exit(3);
}

// Runs body in a child process of its own, with the audio driver named (or the machine's own when
// driver is null) and the working directory given, standard output and standard error caught in a file.
// The child reports a failed check as text on a pipe. Returns what the child printed.
template <typename Body>
std::string runInChild(const char* driver, const fs::path& directory, Body body)
{
    const fs::path printed = directory / "printed.txt";
    int report[2];
    if (pipe(report) != 0) {
        ADD_FAILURE() << "no pipe";
        return "";
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        const int testStderr = dup(STDERR_FILENO);
        enterChild(driver, directory, printed);
        const std::string failure = body();
        if (!failure.empty() && write(report[1], failure.data(), failure.size()) < 0)
            std::_Exit(4);
        std::fflush(stdout);
        std::fflush(stderr);
        // Ends the way the game ends, through exit, with the sound still open. What the sanitizer build
        // reports at exit goes to the test's own log, not into the game's output.
        dup2(testStderr, STDERR_FILENO);
        std::exit(0);
    }
    close(report[1]);
    std::string failure;
    char buffer[256];
    ssize_t got;
    while ((got = read(report[0], buffer, sizeof buffer)) > 0)
        failure.append(buffer, static_cast<size_t>(got));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child " << (WIFSIGNALED(status) ? "was killed by signal " : "ended with status ")
        << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    EXPECT_EQ(failure, "");
    std::ifstream in(printed);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What is playing on the mixer's channels right now.
const Mix_Chunk* playing()
{
    return Mix_Playing(0) ? Mix_GetChunk(0) : nullptr;
}

}  // namespace

class Sound : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orbellan-sound-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
    }
    void TearDown() override { fs::remove_all(directory); }

    void writeWaves(Wave laser, Wave bang, Wave destruct)
    {
        writeWave(directory / LASER, laser, 2.0);
        writeWave(directory / BANG, bang, 1.5);
        writeWave(directory / DESTRUCT, destruct, 3.0);
    }

    fs::path directory;
};

TEST_F(Sound, PlaysOnOneChannelSoANewSoundCutsOffTheOnePlaying)
{
    writeWaves(Wave::GOOD, Wave::GOOD, Wave::GOOD);
    const std::string printed = runInChild("dummy", directory, [] {
        initSound();
        waitForSound();
        if (Mix_AllocateChannels(-1) != 1)
            return std::string("the mixer has more than one channel");
        playSound(LASER);
        const Mix_Chunk* laser = playing();
        if (laser == nullptr)
            return std::string("Laser.wav does not play");
        playSound(DESTRUCT);
        const Mix_Chunk* destruct = playing();
        if (destruct == nullptr || destruct == laser)
            return std::string("Destruct.wav did not take over from Laser.wav");
        if (Mix_Playing(-1) != 1)
            return std::string("more than one sound plays at once");
        playSound(BANG);
        if (playing() == nullptr || playing() == laser || playing() == destruct)
            return std::string("EnergyBang.wav did not take over from Destruct.wav");
        return std::string();
    });
    EXPECT_EQ(printed, "");
}

TEST_F(Sound, WavesAreReadOnceAtStartUpAndNeverAgainDuringPlay)
{
    writeWaves(Wave::GOOD, Wave::GOOD, Wave::GOOD);
    const fs::path dir = directory;
    const std::string printed = runInChild("dummy", directory, [dir] {
        initSound();
        waitForSound();
        fs::remove(dir / LASER);
        fs::remove(dir / BANG);
        fs::remove(dir / DESTRUCT);
        for (const char* name : {LASER, BANG, DESTRUCT}) {
            playSound(name);
            if (playing() == nullptr)
                return std::string(name) + " does not play once its file is gone";
        }
        return std::string();
    });
    EXPECT_EQ(printed, "");
}

TEST_F(Sound, AMissingOrUnreadableWaveIsSilentWhileTheOthersPlay)
{
    struct Case {
        const char* what;
        Wave laser, bang, destruct;
    };
    const Case cases[] = {
        {"all missing", Wave::MISSING, Wave::MISSING, Wave::MISSING},
        {"laser missing", Wave::MISSING, Wave::GOOD, Wave::GOOD},
        {"bang corrupt", Wave::GOOD, Wave::CORRUPT, Wave::GOOD},
        {"destruction of zero bytes", Wave::GOOD, Wave::GOOD, Wave::EMPTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(directory / LASER);
        fs::remove(directory / BANG);
        fs::remove(directory / DESTRUCT);
        writeWaves(c.laser, c.bang, c.destruct);
        const std::string printed = runInChild("dummy", directory, [c] {
            initSound();
            waitForSound();
            const struct {
                const char* name;
                Wave wave;
            } waves[] = {{LASER, c.laser}, {BANG, c.bang}, {DESTRUCT, c.destruct}};
            for (const auto& wave : waves) {
                Mix_HaltChannel(-1);
                playSound(wave.name);
                if ((playing() != nullptr) != (wave.wave == Wave::GOOD))
                    return std::string(wave.name) + (playing() ? " plays" : " does not play");
            }
            return std::string();
        });
        EXPECT_EQ(printed, "");
    }
}

TEST_F(Sound, WithoutAWorkingAudioDeviceTheGameIsSilentAndCarriesOn)
{
    writeWaves(Wave::GOOD, Wave::GOOD, Wave::GOOD);
    // A driver that does not exist, and the machine's own audio, whatever it has.
    for (const char* driver : {"no-such-driver", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(driver != nullptr ? driver : "the machine's own audio");
        const std::string printed = runInChild(driver, directory, [] {
            initSound();
            waitForSound();
            const long before = soundRequestCount();
            for (int shot = 0; shot < 3; ++shot) {
                playSound(LASER);
                playSound(BANG);
                playSound(DESTRUCT);
            }
            if (soundRequestCount() != before + 9 || std::string(lastSoundRequested()) != DESTRUCT)
                return std::string("the requests were not counted");
            return std::string();
        });
        EXPECT_EQ(printed, "");
    }
}

TEST_F(Sound, ASoundAskedForBeforeTheSoundSystemIsReadyIsNotPlayedAndNothingWaitsForIt)
{
    writeWaves(Wave::GOOD, Wave::GOOD, Wave::GOOD);
    const std::string printed = runInChild("dummy", directory, [] {
        initSound();
        // The start-up thread has SDL, the device and three waves ahead of it; the first shots come sooner.
        const bool earlyShots = !soundReady();
        for (int shot = 0; shot < 3; ++shot)
            playSound(LASER);
        waitForSound();
        if (soundRequestCount() != 3 || std::string(lastSoundRequested()) != LASER)
            return std::string("the early requests were not counted");
        // A two-second wave started then would still be playing.
        if (earlyShots && playing() != nullptr)
            return std::string("a sound asked for before the sound system was ready was played");
        playSound(LASER);
        if (playing() == nullptr)
            return std::string("Laser.wav does not play once the sound system is ready");
        return std::string();
    });
    EXPECT_EQ(printed, "");
}

TEST_F(Sound, EscEndsTheGameAtOnceWhateverTheSoundSystemIsDoing)
{
    writeWaves(Wave::GOOD, Wave::GOOD, Wave::GOOD);
    // The machine's own audio (with no device, SDL's shutdown waits a tenth of a second), none, and a
    // silent one, each left at several points of its start-up by the game's own way out: exit(1).
    for (const char* driver : {static_cast<const char*>(nullptr), "no-such-driver", "dummy"}) {
        for (const long microseconds : {0L, 200L, 1000L, 3000L, 10000L, 30000L, 60000L, 120000L}) {
            SCOPED_TRACE(std::string(driver != nullptr ? driver : "the machine's own audio") + " after " +
                         std::to_string(microseconds) + " us");
            const fs::path printed = directory / "printed.txt";
            const pid_t child = fork();
            if (child == 0) {
                enterChild(driver, directory, printed);
                initSound();
                const timespec pause = {0, microseconds * 1000};
                nanosleep(&pause, nullptr);
                std::exit(1);
            }
            // A hang is the fault looked for here, so the child gets a minute before it is stopped.
            int status = 0;
            pid_t ended = 0;
            for (int tick = 0; tick < 6000 && (ended = waitpid(child, &status, WNOHANG)) == 0; ++tick) {
                const timespec wait = {0, 10000000};
                nanosleep(&wait, nullptr);
            }
            if (ended == 0) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ADD_FAILURE() << "the game still ran a minute after exit";
                continue;
            }
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
                << (WIFSIGNALED(status) ? "killed by signal " : "ended with status ")
                << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
            std::ifstream in(printed);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "");
        }
    }
}

TEST_F(Sound, CtrlCAndSigtermStillEndTheGameWhileTheSoundSystemStartsAndOnceItIsOpen)
{
    writeWaves(Wave::GOOD, Wave::GOOD, Wave::GOOD);
    for (const int signal : {SIGINT, SIGTERM}) {
        for (const bool ready : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (ready ? ", sound system ready" : ", sound system starting"));
            const pid_t child = fork();
            if (child == 0) {
                setenv("SDL_AUDIODRIVER", "dummy", 1);
                if (chdir(directory.c_str()) != 0)
                    std::_Exit(3);
                initSound();
                if (ready)
                    waitForSound();
                // Sent to the process, as Ctrl-C and kill send it, not to one thread.
                kill(getpid(), signal);
                const timespec second = {1, 0};
                nanosleep(&second, nullptr);
                std::_Exit(0);  // still here: the signal was swallowed
            }
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
                << (WIFSIGNALED(status) ? "killed by signal " : "ended with status ")
                << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
        }
    }
}

TEST_F(Sound, TheShippedWavesAllPlay)
{
    const fs::path assets = ORBELLAN_ASSET_DIR;
    for (const char* name : {LASER, BANG, DESTRUCT}) {
        if (!fs::exists(assets / name))
            GTEST_SKIP() << (assets / name) << " is not there yet";
        fs::copy_file(assets / name, directory / name);
    }
    const std::string printed = runInChild("dummy", directory, [] {
        initSound();
        waitForSound();
        for (const char* name : {LASER, BANG, DESTRUCT}) {
            playSound(name);
            if (playing() == nullptr)
                return std::string(name) + " does not play";
        }
        return std::string();
    });
    EXPECT_EQ(printed, "");
}
