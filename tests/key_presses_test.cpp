// Key presses as the window system reports them: a toggle (p, F3, z) acts once per press however long it
// is held, the other keys act on every repeat, and a release that never came costs at most one press.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "input/key_presses.h"
#include "support/gl_context.h"

namespace {

// One event from the window system: a character key or a special key, down or up.
struct KeyEvent {
    bool special;
    int key;
    bool down;
};

KeyEvent press(unsigned char key) { return {false, key, true}; }
KeyEvent release(unsigned char key) { return {false, key, false}; }
KeyEvent pressSpecial(int key) { return {true, key, true}; }
KeyEvent releaseSpecial(int key) { return {true, key, false}; }

// A key held with its repeats, as X (asked), Windows and browsers send them: presses, then one release.
std::vector<KeyEvent> held(KeyEvent down, int repeats)
{
    std::vector<KeyEvent> events(repeats + 1, down);
    events.push_back({down.special, down.key, false});
    return events;
}

std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void send(const KeyEvent& e)
{
    if (e.special)
        (e.down ? handleSpecialKeyPress : handleSpecialKeyRelease)(e.key, 0, 0);
    else
        (e.down ? handleKeyPress : handleKeyRelease)(static_cast<unsigned char>(e.key), 0, 0);
}

using KeyPresses = GameTest;

TEST_F(KeyPresses, TogglesActOncePerPressOtherKeysOnEveryRepeat)
{
    struct Case {
        std::string what;
        std::vector<KeyEvent> events;
        bool paused, rechargeMode;
        float shipX, cameraPitch;
    };
    const Case cases[] = {
        {"p held through seven repeats: paused once", held(press('p'), 7), true, false, 0, 0},
        {"p held through eight repeats: paused once", held(press('p'), 8), true, false, 0, 0},
        {"F3 held: paused once", held(pressSpecial(GLUT_KEY_F3), 7), true, false, 0, 0},
        {"z held: the mode switched once", held(press('z'), 6), false, true, 0, 0},
        {"p held, then held again: paused and resumed", held(press('p'), 5) + held(press('p'), 5), false, false,
         0, 0},
        {"F3 held to pause, p held to resume", held(pressSpecial(GLUT_KEY_F3), 4) + held(press('p'), 4), false,
         false, 0, 0},
        {"the right arrow held: a step per repeat", held(pressSpecial(GLUT_KEY_RIGHT), 4), false, false, 1.25f, 0},
        {"w held: a turn per repeat", held(press('w'), 3), false, false, 0, 4 * CAMERA_STEP},
        {"z pressed while the arrow repeats: arrow steps on both sides of it",
         std::vector<KeyEvent>{pressSpecial(GLUT_KEY_RIGHT), pressSpecial(GLUT_KEY_RIGHT), press('z'), release('z'),
                               pressSpecial(GLUT_KEY_RIGHT), releaseSpecial(GLUT_KEY_RIGHT)},
         false, true, 0.75f, 0},
        {"p's release lost, another key, p again: resumed",
         std::vector<KeyEvent>{press('p'), pressSpecial(GLUT_KEY_LEFT), releaseSpecial(GLUT_KEY_LEFT), press('p')},
         false, false, 0, 0},
        {"p's release lost, p pressed twice: the second press resumes",
         std::vector<KeyEvent>{press('p'), press('p'), release('p'), press('p')}, false, false, 0, 0},
        {"a release of another key leaves p held", std::vector<KeyEvent>{press('p'), release('z'), press('p')}, true,
         false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGame();
        // A key that does nothing, pressed and let go: the case starts with no key held.
        send(press(0));
        send(release(0));
        for (const KeyEvent& e : c.events)
            send(e);
        EXPECT_EQ(game.paused, c.paused);
        EXPECT_EQ(game.shieldRechargeMode, c.rechargeMode);
        EXPECT_EQ(game.shipX, c.shipX);
        EXPECT_EQ(game.cameraPitch, c.cameraPitch);
    }
}

}  // namespace
