// The keyboard and special-key callbacks: what each key does in play, paused and after game over.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "input/keyboard.h"
#include "platform/sound.h"
#include "support/gl_context.h"

namespace {

// Everything a key may change, so one comparison tells whether a key did exactly what it should.
struct KeyEffects {
    int difficulty;
    float cameraPitch, cameraYaw;
    float shipX, shipY, shipZ;
    bool paused, newGameRequested, shieldRechargeMode;
    int boltsFired;

    bool operator==(const KeyEffects& o) const
    {
        return difficulty == o.difficulty && cameraPitch == o.cameraPitch && cameraYaw == o.cameraYaw &&
               shipX == o.shipX && shipY == o.shipY && shipZ == o.shipZ && paused == o.paused &&
               newGameRequested == o.newGameRequested && shieldRechargeMode == o.shieldRechargeMode &&
               boltsFired == o.boltsFired;
    }
};

std::ostream& operator<<(std::ostream& os, const KeyEffects& e)
{
    return os << "{difficulty " << e.difficulty << ", pitch " << e.cameraPitch << ", yaw " << e.cameraYaw
              << ", ship (" << e.shipX << ", " << e.shipY << ", " << e.shipZ << "), paused " << e.paused
              << ", new game " << e.newGameRequested << ", recharge mode " << e.shieldRechargeMode
              << ", bolts fired " << e.boltsFired << "}";
}

int boltsInFlight()
{
    int count = 0;
    for (bool active : game.laserActive)
        count += active ? 1 : 0;
    return count;
}

KeyEffects observe()
{
    return {game.difficulty, game.cameraPitch, game.cameraYaw, game.shipX,   game.shipY, game.shipZ,
            game.paused,     game.newGameRequested, game.shieldRechargeMode, boltsInFlight()};
}

// A game in progress with every field a key can change away from where any key would put it: the view
// turned, the ship moved, recharge mode on, and a difficulty that no key chooses.
constexpr KeyEffects START = {7, 3.0f, -2.0f, 1.5f, -0.75f, 4.0f, false, false, true, 0};

void setUpGame(bool paused, bool over)
{
    game.difficulty = START.difficulty;
    game.cameraPitch = START.cameraPitch;
    game.cameraYaw = START.cameraYaw;
    game.shipX = START.shipX;
    game.shipY = START.shipY;
    game.shipZ = START.shipZ;
    game.shieldRechargeMode = START.shieldRechargeMode;
    game.paused = paused;
    game.gameOver = over;
}

KeyEffects with(KeyEffects e, void (*change)(KeyEffects&))
{
    change(e);
    return e;
}

struct KeyCase {
    int key;
    const char* name;
    KeyEffects expected;
};

std::string keyName(int key)
{
    char text[16];
    std::snprintf(text, sizeof text, "code %d", key);
    return text;
}

using Keyboard = GameTest;
using KeyboardDeathTest = GameTest;

TEST_F(Keyboard, EveryCharacterKeyInPlayDoesWhatItsRowSays)
{
    const std::vector<KeyCase> table = {
        {' ', "Space fires and clears recharge mode", with(START, [](KeyEffects& e) {
             e.boltsFired = 1;
             e.shieldRechargeMode = false;
         })},
        {'1', "1 chooses easy", with(START, [](KeyEffects& e) { e.difficulty = 0; })},
        {'2', "2 chooses medium", with(START, [](KeyEffects& e) { e.difficulty = 1; })},
        {'3', "3 chooses hard", with(START, [](KeyEffects& e) { e.difficulty = 2; })},
        {'a', "a swings the view left", with(START, [](KeyEffects& e) { e.cameraYaw = -1.0f; })},
        {'c', "c straightens the view", with(START, [](KeyEffects& e) { e.cameraPitch = e.cameraYaw = 0; })},
        {'d', "d swings the view right", with(START, [](KeyEffects& e) { e.cameraYaw = -3.0f; })},
        {'p', "p pauses", with(START, [](KeyEffects& e) { e.paused = true; })},
        {'s', "s tilts the view down", with(START, [](KeyEffects& e) { e.cameraPitch = 2.0f; })},
        {'w', "w tilts the view up", with(START, [](KeyEffects& e) { e.cameraPitch = 4.0f; })},
        {'z', "z toggles recharge mode", with(START, [](KeyEffects& e) { e.shieldRechargeMode = false; })},
    };
    for (const KeyCase& c : table) {
        resetGame();
        setUpGame(false, false);
        handleKeyboard(static_cast<unsigned char>(c.key), 0, 0);
        EXPECT_EQ(observe(), c.expected) << c.name;
    }
}

TEST_F(Keyboard, EveryOtherCharacterCodeIsIgnoredInEveryModeUpperCaseLettersIncluded)
{
    const std::string inPlayKeys = " 123acdpswz";
    struct Mode {
        const char* name;
        bool paused, over;
        std::string keysThatAct;
    };
    const Mode modes[] = {
        {"in play", false, false, inPlayKeys},
        {"paused", true, false, "p"},
        {"over", false, true, ""},
        {"paused and over", true, true, "p"},
    };
    for (const Mode& mode : modes) {
        for (int key = 0; key < 256; ++key) {
            if (key == 27 || mode.keysThatAct.find(static_cast<char>(key)) != std::string::npos)
                continue;
            resetGame();
            setUpGame(mode.paused, mode.over);
            const KeyEffects before = observe();
            handleKeyboard(static_cast<unsigned char>(key), 0, 0);
            EXPECT_EQ(observe(), before) << mode.name << ", " << keyName(key);
        }
    }
}

TEST_F(Keyboard, POutsidePlayResumesAndNeverPausesAFinishedGame)
{
    setUpGame(true, false);
    handleKeyboard('p', 0, 0);
    EXPECT_EQ(observe(), START) << "paused game resumes";

    setUpGame(false, true);
    handleKeyboard('p', 0, 0);
    EXPECT_EQ(observe(), START) << "a finished game cannot be paused";
}

TEST_F(Keyboard, ZTogglesRechargeModeBothWays)
{
    handleKeyboard('z', 0, 0);
    EXPECT_TRUE(game.shieldRechargeMode);
    handleKeyboard('z', 0, 0);
    EXPECT_FALSE(game.shieldRechargeMode);
}

TEST_F(Keyboard, SpaceClearsRechargeModeEvenWhenNoBoltCanLeave)
{
    game.shieldRechargeMode = true;
    game.fireCooldown = 4;
    const long soundsBefore = soundRequestCount();
    handleKeyboard(' ', 0, 0);
    EXPECT_FALSE(game.shieldRechargeMode);
    EXPECT_EQ(boltsInFlight(), 0);
    EXPECT_EQ(soundRequestCount(), soundsBefore);
}

TEST_F(Keyboard, KeyRepeatOfSpaceIsLimitedByTheCoolDown)
{
    for (int i = 0; i < 5; ++i)
        handleKeyboard(' ', 0, 0);
    EXPECT_EQ(boltsInFlight(), 1);
    EXPECT_EQ(game.energy, 99);
}

TEST_F(KeyboardDeathTest, EscEndsTheProcessWithStatusOneInEveryMode)
{
    const struct {
        const char* name;
        bool paused, over;
    } modes[] = {{"in play", false, false}, {"paused", true, false}, {"over", false, true}};
    for (const auto& mode : modes) {
        setUpGame(mode.paused, mode.over);
        EXPECT_EXIT(handleKeyboard(27, 0, 0), testing::ExitedWithCode(1), "") << mode.name;
    }
}

TEST_F(Keyboard, EverySpecialKeyInPlayDoesWhatItsRowSays)
{
    const std::vector<KeyCase> table = {
        {GLUT_KEY_F2, "F2 asks for a new game", with(START, [](KeyEffects& e) { e.newGameRequested = true; })},
        {GLUT_KEY_F3, "F3 pauses", with(START, [](KeyEffects& e) { e.paused = true; })},
        {GLUT_KEY_LEFT, "left moves the ship left", with(START, [](KeyEffects& e) { e.shipX = 1.25f; })},
        {GLUT_KEY_UP, "up moves the ship up", with(START, [](KeyEffects& e) { e.shipY = -0.5f; })},
        {GLUT_KEY_RIGHT, "right moves the ship right", with(START, [](KeyEffects& e) { e.shipX = 1.75f; })},
        {GLUT_KEY_DOWN, "down moves the ship down", with(START, [](KeyEffects& e) { e.shipY = -1.0f; })},
        {GLUT_KEY_PAGE_UP, "page up moves the ship away", with(START, [](KeyEffects& e) { e.shipZ = 3.75f; })},
        {GLUT_KEY_PAGE_DOWN, "page down brings it closer", with(START, [](KeyEffects& e) { e.shipZ = 4.25f; })},
    };
    for (const KeyCase& c : table) {
        resetGame();
        setUpGame(false, false);
        handleSpecialKey(c.key, 0, 0);
        EXPECT_EQ(observe(), c.expected) << c.name;
    }
}

TEST_F(Keyboard, SpecialKeysOutsidePlayOnlyResumeOrAskForANewGame)
{
    struct Mode {
        const char* name;
        bool paused, over;
    };
    const Mode modes[] = {{"paused", true, false}, {"over", false, true}, {"paused and over", true, true}};
    for (const Mode& mode : modes) {
        for (int key = 0; key < 256; ++key) {
            resetGame();
            setUpGame(mode.paused, mode.over);
            KeyEffects expected = observe();
            if (key == GLUT_KEY_F3)
                expected.paused = false;
            if (key == GLUT_KEY_F2)
                expected.newGameRequested = true;
            handleSpecialKey(key, 0, 0);
            EXPECT_EQ(observe(), expected) << mode.name << ", " << keyName(key);
        }
    }
}

TEST_F(Keyboard, SpecialKeysWithoutARowAreIgnoredInPlay)
{
    const int ignored[] = {GLUT_KEY_F1,   GLUT_KEY_F4,  GLUT_KEY_F5,  GLUT_KEY_F6,     GLUT_KEY_F7,
                           GLUT_KEY_F8,   GLUT_KEY_F9,  GLUT_KEY_F10, GLUT_KEY_F11,    GLUT_KEY_F12,
                           GLUT_KEY_HOME, GLUT_KEY_END, GLUT_KEY_INSERT, 0, 99, 109, 255};
    for (int key : ignored) {
        resetGame();
        setUpGame(false, false);
        handleSpecialKey(key, 0, 0);
        EXPECT_EQ(observe(), START) << keyName(key);
    }
}

TEST_F(Keyboard, TheShipHasNoBoundsTwentyPageDownsReachTheCameraPlane)
{
    for (int i = 0; i < 20; ++i)
        handleSpecialKey(GLUT_KEY_PAGE_DOWN, 0, 0);
    EXPECT_EQ(game.shipZ, 10.0f);
    handleSpecialKey(GLUT_KEY_PAGE_DOWN, 0, 0);
    EXPECT_EQ(game.shipZ, 10.25f);
}

}  // namespace
