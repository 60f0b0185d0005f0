// The keyboard and special-key callbacks: what each key does in play, paused and after game over.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "input/keyboard.h"
#include "platform/sound.h"
#include "platform/typed_key.h"
#include "support/gl_context.h"

// Last: X's macros (None, Bool) would clash with names in the test framework's headers.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

// Everything a key may change, so one comparison tells whether a key did exactly what it should.
struct KeyEffects {
    int difficulty;
    float cameraPitch, cameraYaw;
    float shipX, shipY, shipZ;
    bool paused, newGameRequested, shieldRechargeMode;
    // Counted by boltsInFlight from the laser slots rather than read from a game field, so a key
    // that launched two bolts would show as 2.
    int boltsFired;

    // Floats are compared exactly. That works because every expected position in the tables is a
    // quarter step from START (for example 1.5 to 1.75, or 4.0 to 4.25), and a float holds quarter
    // steps without rounding.
    bool operator==(const KeyEffects& o) const
    {
        return difficulty == o.difficulty && cameraPitch == o.cameraPitch && cameraYaw == o.cameraYaw &&
               shipX == o.shipX && shipY == o.shipY && shipZ == o.shipZ && paused == o.paused &&
               newGameRequested == o.newGameRequested && shieldRechargeMode == o.shieldRechargeMode &&
               boltsFired == o.boltsFired;
    }
};

// Lets the test framework print both sides in full when an EXPECT_EQ on two KeyEffects fails.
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

// The braces follow the field order of KeyEffects, so moving a field there means moving its value
// here too.
KeyEffects observe()
{
    return {game.difficulty, game.cameraPitch, game.cameraYaw, game.shipX,   game.shipY, game.shipZ,
            game.paused,     game.newGameRequested, game.shieldRechargeMode, boltsInFlight()};
}

// A game in progress with every field a key can change away from where any key would put it: the view
// turned, the ship moved, recharge mode on, and a difficulty that no key chooses.
constexpr KeyEffects START = {7, 3.0f, -2.0f, 1.5f, -0.75f, 4.0f, false, false, true, 0};

// Copies START onto the game but leaves newGameRequested and the bolts alone. Callers that compare
// against START therefore start from a reset game, as each loop does with resetGame. gameOver is
// set here but is not part of KeyEffects, so no comparison sees it.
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

// Works on a copy of e, so START itself never changes. Each row's lambda captures nothing, which
// is what lets it convert to this function pointer.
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

// Codes here run from 0 to 255, well inside the buffer. snprintf would cut a longer text short
// rather than write past the end.
std::string keyName(int key)
{
    char text[16];
    std::snprintf(text, sizeof text, "code %d", key);
    return text;
}

using Keyboard = GameTest;
using KeyboardDeathTest = GameTest;

// The modifier bit that Num Lock sets on the test's display.
unsigned numLockMask(Display* display)
{
    // XKeysymToKeycode gives 0 when no key carries Num Lock. Unused slots in the modifier map also
    // hold 0, so the numLock != 0 check stops an empty slot from matching. The result is the bit
    // of the last matching modifier of the eight, or 0 if none matches.
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    unsigned mask = 0;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (numLock != 0 && map->modifiermap[modifier * map->max_keypermod + k] == numLock)
                mask = 1u << modifier;
        }
    }
    XFreeModifiermap(map);
    return mask;
}

// A press of the key that types `keySym`, with `modifiers` held, turned into its character by X on the
// test's own display, as GLUT does before it calls the keyboard callback with the first character.
unsigned char typeOnDisplay(KeySym keySym, unsigned modifiers)
{
    ensureGlContext();
    Display* display = glXGetCurrentDisplay();
    // Only the type, display, keycode and state are filled in; everything else stays zero. Those
    // four are what XLookupString needs to turn a key and its modifiers into a character.
    XKeyEvent event = {};
    event.type = KeyPress;
    event.display = display;
    event.keycode = XKeysymToKeycode(display, keySym);
    event.state = modifiers;
    char typed[8] = {};
    KeySym typedKeySym = NoSymbol;
    XComposeStatus compose = {};
    // XLookupString returns how many bytes it wrote. Exactly one is expected, because GLUT passes
    // only the first character to the keyboard callback.
    EXPECT_EQ(XLookupString(&event, typed, sizeof typed, &typedKeySym, &compose), 1) << "key sym " << keySym;
    return static_cast<unsigned char>(typed[0]);
}

TEST_F(Keyboard, EveryCharacterKeyInPlayDoesWhatItsRowSays)
{
    // Each row starts from START. For example, 'a' takes the yaw from -2 to -1 and 'd' takes it to
    // -3, while 'w' and 's' move the pitch from 3 to 4 and 2.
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
            // 27 is skipped because Esc ends the process, which only the death test can check. Any
            // code not in the mode's list must change nothing, and that includes upper-case 'P',
            // 'Z' and the rest.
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
    // There is no resetGame between the two halves. setUpGame(false, true) alone clears paused, so
    // both halves compare against START, whose paused is false.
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
    // A nonzero cooldown stops the bolt from leaving. The mode must still clear, and the sound
    // count must not change, so no launch sound is asked for.
    game.fireCooldown = 4;
    const long soundsBefore = soundRequestCount();
    handleKeyboard(' ', 0, 0);
    EXPECT_FALSE(game.shieldRechargeMode);
    EXPECT_EQ(boltsInFlight(), 0);
    EXPECT_EQ(soundRequestCount(), soundsBefore);
}

TEST_F(Keyboard, KeyRepeatOfSpaceIsLimitedByTheCoolDown)
{
    // Only the first of five immediate presses gets past the cooldown. One bolt in flight and
    // energy at 99 show that each later press did nothing.
    for (int i = 0; i < 5; ++i)
        handleKeyboard(' ', 0, 0);
    EXPECT_EQ(boltsInFlight(), 1);
    EXPECT_EQ(game.energy, 99);
}

// EXPECT_EXIT runs each call in a child process that must end with status 1. The empty pattern
// accepts whatever the child writes to stderr.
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

TEST_F(Keyboard, CtrlKeysThatTypeTheCodeOfEscDoWhatTheKeyDoesWithoutCtrl)
{
    ensureGlContext();
    const unsigned numLock = numLockMask(glXGetCurrentDisplay());
    // The keypad rows need Num Lock in the modifiers so that the keypad key types a digit, so
    // there is no point going on without its bit.
    ASSERT_NE(numLock, 0u) << "no Num Lock on the test display";
    struct CtrlCase {
        const char* name;
        KeySym keySym;
        unsigned modifiers;
        int typed;
        KeyEffects expected;
    };
    const auto hard = with(START, [](KeyEffects& e) { e.difficulty = 2; });
    // X types Ctrl+3, Ctrl+[ and Ctrl+{ as 27, the code of Esc. Each of these rows expects the
    // effect of the key without Ctrl instead of the process ending.
    const std::vector<CtrlCase> table = {
        {"Ctrl+3 chooses hard", XK_3, ControlMask, 27, hard},
        {"Ctrl+keypad 3 chooses hard", XK_KP_3, ControlMask | numLock, 27, hard},
        {"Ctrl+[ does what [ does: nothing", XK_bracketleft, ControlMask, 27, START},
        {"Ctrl+{ does what { does: nothing", XK_braceleft, ControlMask | ShiftMask, 27, START},
        {"3 chooses hard", XK_3, 0, '3', hard},
        {"keypad 3 chooses hard", XK_KP_3, numLock, '3', hard},
        // Other Ctrl keys stay as they always were.
        {"Ctrl+1 chooses easy", XK_1, ControlMask, '1', with(START, [](KeyEffects& e) { e.difficulty = 0; })},
        {"Ctrl+2 types 0, which does nothing", XK_2, ControlMask, 0, START},
        {"Ctrl+Space types 0, which does nothing", XK_space, ControlMask, 0, START},
        {"Ctrl+p types 16, which does nothing", XK_p, ControlMask, 16, START},
    };
    for (const CtrlCase& c : table) {
        resetGame();
        setUpGame(false, false);
        const unsigned char typed = typeOnDisplay(c.keySym, c.modifiers);
        EXPECT_EQ(typed, c.typed) << c.name;
        handleKeyboard(typed, 0, 0);
        EXPECT_EQ(observe(), c.expected) << c.name;
    }
}

TEST_F(Keyboard, TheEscKeyTypesEscWithOrWithoutCtrlAndACodeFromElsewhereIsTakenAsItIs)
{
    // Esc answers 27 with or without Ctrl, while Ctrl+3 typed on the display comes back as '3'.
    EXPECT_EQ(typedWithoutControl(typeOnDisplay(XK_Escape, 0)), 27);
    EXPECT_EQ(typedWithoutControl(typeOnDisplay(XK_Escape, ControlMask)), 27);
    EXPECT_EQ(typedWithoutControl(typeOnDisplay(XK_3, ControlMask)), '3');
    // Each press answers once: a 27 that no key press typed since is Esc, as GLUT reports it.
    EXPECT_EQ(typedWithoutControl(27), 27);
    typeOnDisplay(XK_a, 0);
    EXPECT_EQ(typedWithoutControl(27), 27);
}

TEST_F(Keyboard, EverySpecialKeyInPlayDoesWhatItsRowSays)
{
    // Each arrow or page key moves the ship a quarter unit from START. Page up lowers z, from 4.0
    // to 3.75, and page down raises it.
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
            // F3 clears paused, which in the "over" mode is already false, so only the paused
            // modes show a resume. F2 raises the new-game request in every mode.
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
    // Besides the unused function and navigation keys, this list holds a few arbitrary codes, 0,
    // 99, 109 and 255, which must also leave START unchanged.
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
    // This test starts from the fixture's reset game rather than from START. Twenty steps of 0.25
    // add 5, so reaching 10 means the ship started at z = 5, and the extra press shows nothing
    // stops it at 10.
    for (int i = 0; i < 20; ++i)
        handleSpecialKey(GLUT_KEY_PAGE_DOWN, 0, 0);
    EXPECT_EQ(game.shipZ, 10.0f);
    handleSpecialKey(GLUT_KEY_PAGE_DOWN, 0, 0);
    EXPECT_EQ(game.shipZ, 10.25f);
}

}  // namespace
