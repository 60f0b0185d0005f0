// Pad input turned into the keyboard's keys: which key each button and stick stands for, the press and
// repeat of a held key, the dead zone, and the pad's keys outside play.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/game_state.h"
#include "input/gamepad.h"
#include "input/keyboard.h"
#include "sim/recharge.h"
#include "support/gl_context.h"

namespace {

// Everything a key may change, so one comparison tells whether the pad did what the key does.
struct Effects {
    float cameraPitch, cameraYaw;
    float shipX, shipY, shipZ;
    bool paused, newGameRequested, shieldRechargeMode;
    int energy;

    bool operator==(const Effects& o) const
    {
        return cameraPitch == o.cameraPitch && cameraYaw == o.cameraYaw && shipX == o.shipX && shipY == o.shipY &&
               shipZ == o.shipZ && paused == o.paused && newGameRequested == o.newGameRequested &&
               shieldRechargeMode == o.shieldRechargeMode && energy == o.energy;
    }
};

std::ostream& operator<<(std::ostream& os, const Effects& e)
{
    return os << "{pitch " << e.cameraPitch << ", yaw " << e.cameraYaw << ", ship (" << e.shipX << ", " << e.shipY
              << ", " << e.shipZ << "), paused " << e.paused << ", new game " << e.newGameRequested
              << ", recharge mode " << e.shieldRechargeMode << ", energy " << e.energy << "}";
}

Effects observe()
{
    return {game.cameraPitch, game.cameraYaw,        game.shipX,         game.shipY, game.shipZ,
            game.paused,      game.newGameRequested, game.shieldRechargeMode, game.energy};
}

// A game in play with the view turned and recharge mode on, so that c, z and Space all show.
void setUpGame()
{
    resetGame();
    game.cameraPitch = 3.0f;
    game.cameraYaw = -2.0f;
    game.shieldRechargeMode = true;
}

PadState atRest()
{
    return PadState{};
}

PadState holding(PadButton button)
{
    PadState pad{};
    pad.buttons[button] = true;
    return pad;
}

PadState pushing(PadAxis axis, float value)
{
    PadState pad{};
    pad.axes[axis] = value;
    return pad;
}

// How far the ship moved left, in ship steps, while `pad` was held for `heldMs` and read every `everyMs`.
float stepsLeftWhileHeld(const PadState& pad, long heldMs, long everyMs)
{
    PadMemory memory{};
    const float from = game.shipX;
    for (long t = 0; t <= heldMs; t += everyMs)
        applyGamepad(pad, t, memory);
    applyGamepad(atRest(), heldMs + everyMs, memory);
    return (from - game.shipX) / SHIP_STEP;
}

using Gamepad = GameTest;

TEST_F(Gamepad, EachButtonAndStickPressesTheKeyOfItsRow)
{
    struct Case {
        const char* name;
        PadState pad;
        void (*key)();
    };
    const std::vector<Case> table = {
        {"d-pad left: left arrow", holding(PAD_DPAD_LEFT), [] { handleSpecialKey(GLUT_KEY_LEFT, 0, 0); }},
        {"d-pad right: right arrow", holding(PAD_DPAD_RIGHT), [] { handleSpecialKey(GLUT_KEY_RIGHT, 0, 0); }},
        {"d-pad up: up arrow", holding(PAD_DPAD_UP), [] { handleSpecialKey(GLUT_KEY_UP, 0, 0); }},
        {"d-pad down: down arrow", holding(PAD_DPAD_DOWN), [] { handleSpecialKey(GLUT_KEY_DOWN, 0, 0); }},
        {"left stick left: left arrow", pushing(PAD_LEFT_X, -1.0f), [] { handleSpecialKey(GLUT_KEY_LEFT, 0, 0); }},
        {"left stick right: right arrow", pushing(PAD_LEFT_X, 0.6f), [] { handleSpecialKey(GLUT_KEY_RIGHT, 0, 0); }},
        {"left stick up: up arrow", pushing(PAD_LEFT_Y, -1.0f), [] { handleSpecialKey(GLUT_KEY_UP, 0, 0); }},
        {"left stick down: down arrow", pushing(PAD_LEFT_Y, 1.0f), [] { handleSpecialKey(GLUT_KEY_DOWN, 0, 0); }},
        {"right trigger: Page Up", pushing(PAD_RIGHT_TRIGGER, 1.0f), [] { handleSpecialKey(GLUT_KEY_PAGE_UP, 0, 0); }},
        {"left trigger: Page Down", pushing(PAD_LEFT_TRIGGER, 0.7f), [] { handleSpecialKey(GLUT_KEY_PAGE_DOWN, 0, 0); }},
        {"A: Space", holding(PAD_A), [] { handleKeyboard(' ', 0, 0); }},
        {"B: z", holding(PAD_B), [] { handleKeyboard('z', 0, 0); }},
        {"X: z", holding(PAD_X), [] { handleKeyboard('z', 0, 0); }},
        {"right stick up: w", pushing(PAD_RIGHT_Y, -1.0f), [] { handleKeyboard('w', 0, 0); }},
        {"right stick left: a", pushing(PAD_RIGHT_X, -1.0f), [] { handleKeyboard('a', 0, 0); }},
        {"right stick down: s", pushing(PAD_RIGHT_Y, 1.0f), [] { handleKeyboard('s', 0, 0); }},
        {"right stick right: d", pushing(PAD_RIGHT_X, 1.0f), [] { handleKeyboard('d', 0, 0); }},
        {"right stick click: c", holding(PAD_RIGHT_STICK_CLICK), [] { handleKeyboard('c', 0, 0); }},
        {"Start: p", holding(PAD_START), [] { handleKeyboard('p', 0, 0); }},
        {"Back: F2", holding(PAD_BACK), [] { handleSpecialKey(GLUT_KEY_F2, 0, 0); }},
        {"Y: nothing", holding(PAD_Y), nullptr},
        {"left stick click: nothing", holding(PAD_LEFT_STICK_CLICK), nullptr},
    };
    for (const Case& c : table) {
        setUpGame();
        const Effects before = observe();
        if (c.key != nullptr)
            c.key();
        const Effects expected = observe();

        setUpGame();
        PadMemory memory{};
        applyGamepad(c.pad, 0, memory);
        EXPECT_EQ(observe(), expected) << c.name;
        // Every key of the table changes something, or the comparison would prove nothing.
        EXPECT_EQ(expected == before, c.key == nullptr) << c.name;
    }
}

TEST_F(Gamepad, AHeldKeyStepsOnThePushThenRepeatsAsXRepeatsAHeldKey)
{
    struct Case {
        const char* name;
        PadState pad;
        long heldMs, everyMs;
        float steps;
    };
    // X repeats a held key first after 660 ms, then every 40 ms, whatever the frame rate.
    const std::vector<Case> table = {
        {"stick tapped", pushing(PAD_LEFT_X, -1.0f), 0, 10, 1},
        {"stick held short of the delay", pushing(PAD_LEFT_X, -1.0f), 650, 10, 1},
        {"stick held to the first repeat", pushing(PAD_LEFT_X, -1.0f), 660, 10, 2},
        {"stick held for a second", pushing(PAD_LEFT_X, -1.0f), 1000, 10, 10},
        {"d-pad held for a second", holding(PAD_DPAD_LEFT), 1000, 10, 10},
        {"held for a second, 20 frames a second", holding(PAD_DPAD_LEFT), 1000, 50, 10},
        {"held for a second, 10 frames a second", holding(PAD_DPAD_LEFT), 1000, 100, 10},
        {"a frame long after: a quarter second of repeats", holding(PAD_DPAD_LEFT), 5000, 5000, 7},
    };
    for (const Case& c : table) {
        resetGame();
        EXPECT_FLOAT_EQ(stepsLeftWhileHeld(c.pad, c.heldMs, c.everyMs), c.steps) << c.name;
    }
}

TEST_F(Gamepad, AStickInsideTheDeadZoneNeverMovesTheShip)
{
    struct Case {
        const char* name;
        std::vector<float> readings;  // the left stick's x, one reading every 10 ms
        float steps;
    };
    const std::vector<Case> table = {
        {"resting", {0.0f, -0.1f, -0.3f, -0.2f, -0.3f}, 0},
        {"just short of a push", {-0.49f, -0.49f, -0.49f}, 0},
        {"pushed", {-0.51f}, 1},
        {"pushed, then wavering above the let-go point", {-0.6f, -0.4f, -0.55f, -0.36f, -0.6f}, 1},
        {"pushed, let go, pushed again", {-0.6f, -0.3f, -0.6f}, 2},
        {"pushed the other way", {0.9f, 0.9f}, -1},
    };
    for (const Case& c : table) {
        resetGame();
        PadMemory memory{};
        long t = 0;
        for (float x : c.readings) {
            applyGamepad(pushing(PAD_LEFT_X, x), t, memory);
            t += 10;
        }
        EXPECT_FLOAT_EQ(-game.shipX / SHIP_STEP, c.steps) << c.name;
    }
}

int boltsInFlight()
{
    int bolts = 0;
    for (bool active : game.laserActive)
        bolts += active ? 1 : 0;
    return bolts;
}

TEST_F(Gamepad, HeldFireFiresAsHeldSpaceAndTheOtherButtonsActOncePerPress)
{
    // Two seconds of frames 10 ms apart, with the fire cool-down counted down as frames do; the bolts stand
    // still, as no frame draws them. Space held as long: pressed, then repeated by X after 660 ms every 40.
    for (long t = 0; t <= 2000; t += 10) {
        updateRecharge();
        if (t == 0 || (t >= PAD_REPEAT_DELAY_MS && (t - PAD_REPEAT_DELAY_MS) % PAD_REPEAT_INTERVAL_MS == 0))
            handleKeyboard(' ', 0, 0);
    }
    const int spaceBolts = boltsInFlight();
    ASSERT_GT(spaceBolts, 2);

    resetGame();
    PadMemory memory{};
    PadState pad = holding(PAD_A);
    pad.buttons[PAD_RIGHT_STICK_CLICK] = true;
    for (long t = 0; t <= 2000; t += 10) {
        updateRecharge();
        applyGamepad(pad, t, memory);
        game.cameraYaw = 5.0f;
    }
    EXPECT_EQ(boltsInFlight(), spaceBolts);
    EXPECT_EQ(game.cameraYaw, 5.0f) << "the stick click straightened the view more than once";

    // Held B toggles recharge mode once, on its press; the next A press clears it as Space does.
    resetGame();
    memory = PadMemory{};
    for (long t = 0; t <= 2000; t += 10)
        applyGamepad(holding(PAD_B), t, memory);
    EXPECT_TRUE(game.shieldRechargeMode);
    applyGamepad(holding(PAD_A), 2010, memory);
    EXPECT_FALSE(game.shieldRechargeMode);
}

TEST_F(Gamepad, StartPausesAndResumesBackStartsANewGameAndNothingElseActsOutsidePlay)
{
    PadMemory memory{};
    long t = 0;
    auto read = [&](const PadState& pad) { applyGamepad(pad, t += 10, memory); };

    for (int i = 0; i < 100; ++i)
        read(holding(PAD_START));
    EXPECT_TRUE(game.paused) << "Start held for a second pauses once, and stays paused";
    read(atRest());
    read(pushing(PAD_LEFT_X, -1.0f));
    read(holding(PAD_A));
    EXPECT_EQ(game.shipX, 0.0f) << "the stick moved a paused ship";
    EXPECT_EQ(game.energy, FULL_RESOURCE) << "A fired while paused";
    read(holding(PAD_START));
    EXPECT_FALSE(game.paused) << "Start resumes";

    game.gameOver = true;
    read(holding(PAD_BACK));
    EXPECT_TRUE(game.newGameRequested) << "Back asks for a new game after game over";
}

TEST_F(Gamepad, EveryButtonAndAxisAtOnceNeverEndsTheGame)
{
    PadState pad{};
    for (bool& button : pad.buttons)
        button = true;
    for (float& axis : pad.axes)
        axis = -1.0f;
    PadMemory memory{};
    for (long t = 0; t <= 1000; t += 10)
        applyGamepad(pad, t, memory);
    // Reaching this line is the test: Esc would have ended the process.
    SUCCEED();
}

}  // namespace
