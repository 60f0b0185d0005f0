// orbellan_replay: plays an input script through the game's own callbacks, frame by frame, and prints
// digests of the game state; doubles as a timedemo and, with random input, as a soak.
//
//   orbellan_replay [--assets DIR] [--timedemo] [--pace] SCRIPT
//   orbellan_replay [--assets DIR] --soak FRAMES [--seed N] [--record FILE]
//
// --assets DIR  start the game in DIR, where it finds its textures and sounds (default: stay where it is;
//               without assets the game runs untextured and silent, with the same digests)
// --timedemo    print the frames per second over the whole script at the end
// --pace        keep the game's 5 ms pause after each frame (by default the replay runs flat out; the
//               pause changes nothing in the game state)
// --soak FRAMES play FRAMES frames of random input and check the state's ranges after every frame
// --seed N      the soak's seed (default 1)
// --record FILE write the soak's input as a script, to replay a failure
//
// Exit status: 0 when every expectation and range held, 1 when one failed, 2 on a usage or script fault.
#include <GL/freeglut.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/game_state.h"
#include "app/new_game.h"
#include "app/startup.h"
#include "platform/frame_pause.h"
#include "platform/sound.h"
#include "sim/enemy_waves.h"
#include "tools/replay/frame_driver.h"
#include "tools/replay/invariants.h"
#include "tools/replay/pin_gl_driver.h"
#include "tools/replay/random_input.h"
#include "tools/replay/replay_script.h"
#include "tools/replay/state_digest.h"

namespace {

struct Options {
    std::string script;
    std::string assets;
    std::string record;
    bool timedemo = false;
    bool pace = false;
    long soakFrames = 0;
    unsigned long long seed = 1;
};

int usage(const char* why)
{
    std::fprintf(stderr,
                 "orbellan_replay: %s\n"
                 "usage: orbellan_replay [--assets DIR] [--timedemo] [--pace] SCRIPT\n"
                 "       orbellan_replay [--assets DIR] --soak FRAMES [--seed N] [--record FILE]\n",
                 why);
    return 2;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--timedemo")
            options.timedemo = true;
        else if (arg == "--pace")
            options.pace = true;
        else if (arg == "--assets" && hasValue)
            options.assets = argv[++i];
        else if (arg == "--record" && hasValue)
            options.record = argv[++i];
        else if (arg == "--soak" && hasValue)
            options.soakFrames = std::strtol(argv[++i], nullptr, 10);
        else if (arg == "--seed" && hasValue)
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg.rfind("--", 0) == 0 || !options.script.empty())
            return false;
        else
            options.script = arg;
    }
    return options.soakFrames > 0 ? options.script.empty() : !options.script.empty();
}

// Start-up as the game's main does it, without the callbacks and the main loop: the driver calls them.
void startGame(int* argc, char** argv, const Options& options)
{
    glutInit(argc, argv);
    initStars();
    spawnWave();
    openWindow();
    // Let the window be mapped; GLUT's loop is not used after this.
    glutDisplayFunc([] {});
    for (int i = 0; i < 5; ++i)
        glutMainLoopEvent();
    pinGlDriver();
    if (!options.assets.empty() && chdir(options.assets.c_str()) != 0)
        std::fprintf(stderr, "orbellan_replay: cannot enter %s; starting without assets\n", options.assets.c_str());
    setupRendering();
    // A silent audio device unless the caller chose one, so the sound path runs on any machine.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    initSound();
    // Replays and soaks play the sounds too, so they start once the sound system is in place.
    waitForSound();
    reshape(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}

long numberFor(const std::string& name, const ReplayTally& tally)
{
    const StateSummary s = summarizeState();
    const struct {
        const char* name;
        long value;
    } numbers[] = {
        {"level", s.level}, {"score", s.score}, {"kills", tally.kills}, {"escapes", tally.escapes},
        {"shields", s.shields}, {"armour", s.armour}, {"energy", s.energy}, {"lasers", s.lasers},
        {"enemies", s.enemies}, {"enemyLasers", s.enemyLasers}, {"particles", s.particles},
        {"over", s.gameOver ? 1 : 0}, {"paused", s.paused ? 1 : 0}, {"sounds", soundRequestCount()},
    };
    for (const auto& number : numbers) {
        if (name == number.name)
            return number.value;
    }
    return 0;
}

bool expectationHolds(const ScriptEvent& event, const ReplayTally& tally)
{
    const long value = numberFor(event.name, tally);
    switch (event.op) {
    case EXPECT_EQ: return value == event.a;
    case EXPECT_NE: return value != event.a;
    case EXPECT_LT: return value < event.a;
    case EXPECT_LE: return value <= event.a;
    case EXPECT_GT: return value > event.a;
    case EXPECT_GE: return value >= event.a;
    }
    return false;
}

int replayScript(const std::vector<ScriptEvent>& events, const Options& options)
{
    ReplayTally tally;
    const long lastFrame = events.empty() ? 0 : events.back().frame;
    long framesDrawn = 0;
    int failures = 0;
    size_t next = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long frame = 1; frame <= lastFrame; ++frame) {
        for (size_t i = next; i < events.size() && events[i].frame == frame; ++i) {
            if (!isObservation(events[i]))
                deliverEvent(events[i], tally);
        }
        framesDrawn += runFramePass(tally);
        for (; next < events.size() && events[next].frame == frame; ++next) {
            const ScriptEvent& event = events[next];
            if (event.kind == EVENT_DIGEST)
                printDigestLine(stdout, frame, tally);
            if (event.kind == EVENT_EXPECT && !expectationHolds(event, tally)) {
                std::fprintf(stderr, "orbellan_replay: line %d: %s does not hold: %s is %ld\n", event.line,
                             formatEvent(event).c_str(), event.name.c_str(), numberFor(event.name, tally));
                ++failures;
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (options.timedemo) {
        std::printf("timedemo: %ld frames drawn in %ld passes over %.3f s: %.1f frames per second (window %dx%d)\n",
                    framesDrawn, lastFrame, seconds, seconds > 0 ? framesDrawn / seconds : 0.0,
                    glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    }
    return failures == 0 ? 0 : 1;
}

int soak(const Options& options, FILE* record)
{
    SoakRandom random = seedSoakRandom(options.seed);
    ReplayTally tally;
    std::vector<ScriptEvent> events;
    events.reserve(16);
    long eventsSent = 0, framesDrawn = 0, pausedPasses = 0, gamesLost = 0, newGames = 0;
    int highestLevel = 0;
    char broken[256];
    for (long frame = 1; frame <= options.soakFrames; ++frame) {
        events.clear();
        makeSoakEvents(random, frame, events);
        for (const ScriptEvent& event : events) {
            deliverEvent(event, tally);
            if (record != nullptr)
                std::fprintf(record, "%s\n", formatEvent(event).c_str());
        }
        eventsSent += static_cast<long>(events.size());

        const bool wasOver = game.gameOver;
        const bool newGameDue = game.newGameRequested;
        // A paused pass with no new game due must leave every field as it was.
        const bool stillPass = game.paused && !newGameDue;
        const uint64_t before = stillPass ? stateDigest() : 0;
        framesDrawn += runFramePass(tally);
        pausedPasses += stillPass;
        newGames += newGameDue;
        gamesLost += !wasOver && game.gameOver;
        if (game.level > highestLevel)
            highestLevel = game.level;

        bool holds = checkInvariants(broken, sizeof broken);
        if (holds && stillPass && stateDigest() != before) {
            std::snprintf(broken, sizeof broken, "a paused pass changed the game state");
            holds = false;
        }
        if (!holds) {
            std::fprintf(stderr, "orbellan_replay: soak seed %llu, frame %ld: %s\n", options.seed, frame, broken);
            printDigestLine(stderr, frame, tally);
            if (record != nullptr)
                std::fclose(record);
            return 1;
        }
    }
    if (record != nullptr)
        std::fclose(record);
    std::printf("soak: seed %llu, %ld frames (%ld drawn, %ld paused passes), %ld input events, %ld new games, "
                "%ld games lost, %ld kills, %ld escapes, highest level %d: every range held\n",
                options.seed, options.soakFrames, framesDrawn, pausedPasses, eventsSent, newGames, gamesLost,
                tally.kills, tally.escapes, highestLevel);
    printDigestLine(stdout, options.soakFrames, tally);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
        return usage("expected a script, or --soak FRAMES");
    if (const char* gap = digestCoverageGap()) {
        std::fprintf(stderr, "orbellan_replay: GameState has a field after '%s' that the digest does not hash\n", gap);
        return 2;
    }
    std::vector<ScriptEvent> events;
    std::string error;
    if (options.soakFrames == 0 && !readScript(options.script, events, error)) {
        std::fprintf(stderr, "orbellan_replay: %s\n", error.c_str());
        return 2;
    }

    // Opened before the game moves into its assets directory, so a relative name means what it says.
    FILE* record = nullptr;
    if (!options.record.empty() && (record = std::fopen(options.record.c_str(), "w")) == nullptr) {
        std::fprintf(stderr, "orbellan_replay: cannot write %s\n", options.record.c_str());
        return 2;
    }

    startGame(&argc, argv, options);
    // The pause paces a person's game; a replay's result does not depend on it.
    setFramePauseMilliseconds(options.pace && !options.timedemo ? FRAME_PAUSE_MS : 0);
    return options.soakFrames > 0 ? soak(options, record) : replayScript(events, options);
}
