#include "tools/replay/random_input.h"

#include <GL/freeglut.h>

#include "app/game_state.h"

namespace {

constexpr int KEY_ESCAPE = 27;

// splitmix64: small, fast and well mixed; seeded by the caller, never by the game.
uint64_t nextRandom(SoakRandom& random)
{
    uint64_t z = (random.state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int below(SoakRandom& random, int n)
{
    return static_cast<int>(nextRandom(random) % static_cast<uint64_t>(n));
}

ScriptEvent event(long frame, EventKind kind, int a = 0, int b = 0)
{
    ScriptEvent e;
    e.frame = frame;
    e.kind = kind;
    e.a = a;
    e.b = b;
    return e;
}

// An arrow or page key: mostly towards the target enemy's x and y, and towards the ship's home depth.
int steeringKey(SoakRandom& random)
{
    const int roll = below(random, 10);
    if (roll < 2) {
        const int anyKey[] = {GLUT_KEY_LEFT, GLUT_KEY_UP, GLUT_KEY_RIGHT, GLUT_KEY_DOWN,
                              GLUT_KEY_PAGE_UP, GLUT_KEY_PAGE_DOWN};
        return anyKey[below(random, 6)];
    }
    if (roll < 3) {
        // Wander in depth now and then, but drift back to where the enemies pass the ship.
        if (game.shipZ > 8)
            return GLUT_KEY_PAGE_UP;
        if (game.shipZ < -8)
            return GLUT_KEY_PAGE_DOWN;
        return below(random, 2) ? GLUT_KEY_PAGE_UP : GLUT_KEY_PAGE_DOWN;
    }
    const int e = random.targetEnemy;
    const float dx = game.enemyX[e] - game.shipX;
    const float dy = game.enemyY[e] - game.shipY;
    if (below(random, 2) == 0 && (dx > 0.2f || dx < -0.2f))
        return dx > 0 ? GLUT_KEY_RIGHT : GLUT_KEY_LEFT;
    if (dy > 0.2f || dy < -0.2f)
        return dy > 0 ? GLUT_KEY_UP : GLUT_KEY_DOWN;
    return dx > 0 ? GLUT_KEY_RIGHT : GLUT_KEY_LEFT;
}

void pickTarget(SoakRandom& random, long frame)
{
    if (frame < random.targetUntil && game.enemyAlive[random.targetEnemy])
        return;
    random.targetEnemy = below(random, MAX_ENEMIES);
    for (int tries = 0; tries < MAX_ENEMIES && !game.enemyAlive[random.targetEnemy]; ++tries)
        random.targetEnemy = (random.targetEnemy + 1) % MAX_ENEMIES;
    // Now and then the pilot plays to lose: parked in the target's line of fire, a first-wave ship
    // needs some hundred hits, about a thousand frames, to end the game.
    random.sittingDuck = below(random, 4) == 0;
    random.targetUntil = frame + (random.sittingDuck ? 2000 : 100 + below(random, 400));
}

// One step towards the spot 2.5 in front of the target: in its line of fire, out of ramming reach.
// Returns 0 once the ship stands there.
int duckStep(const SoakRandom& random)
{
    const int e = random.targetEnemy;
    const float dx = game.enemyX[e] - game.shipX;
    const float dy = game.enemyY[e] - game.shipY;
    const float dz = game.enemyZ[e] + 2.5f - game.shipZ;
    if (dx > 0.2f || dx < -0.2f)
        return dx > 0 ? GLUT_KEY_RIGHT : GLUT_KEY_LEFT;
    if (dy > 0.2f || dy < -0.2f)
        return dy > 0 ? GLUT_KEY_UP : GLUT_KEY_DOWN;
    if (dz > 0.3f || dz < -0.3f)
        return dz > 0 ? GLUT_KEY_PAGE_DOWN : GLUT_KEY_PAGE_UP;
    return 0;
}

ScriptEvent oneEvent(SoakRandom& random, long frame)
{
    // Weights out of 10000 per event; pausing and new games are rare so that games run long.
    int roll = below(random, 10000);
    auto take = [&roll](int weight) {
        roll -= weight;
        return roll < 0;
    };
    if (take(3000))
        return event(frame, EVENT_SPECIAL, steeringKey(random));
    if (take(1500)) {
        // The pointer mostly creeps, sometimes jumps, and may leave the window while a button is held.
        if (below(random, 8) == 0) {
            random.pointerX = below(random, 1700) - 200;
            random.pointerY = below(random, 1400) - 200;
        } else {
            random.pointerX += below(random, 41) - 20;
            random.pointerY += below(random, 41) - 20;
        }
        return event(frame, EVENT_MOTION, random.pointerX, random.pointerY);
    }
    if (take(1200))
        return event(frame, EVENT_KEY, ' ');
    if (take(600)) {
        random.leftHeld = below(random, 4) == 0 ? random.leftHeld : !random.leftHeld;
        return event(frame, EVENT_MOUSE, GLUT_LEFT_BUTTON, random.leftHeld ? GLUT_DOWN : GLUT_UP);
    }
    if (take(400))
        return event(frame, EVENT_MOUSE, GLUT_RIGHT_BUTTON, below(random, 2) ? GLUT_DOWN : GLUT_UP);
    if (take(150)) {
        // Middle button, wheel and extra buttons: ignored by the game in every mode.
        return event(frame, EVENT_MOUSE, GLUT_MIDDLE_BUTTON + 2 * below(random, 4), below(random, 2) ? GLUT_DOWN : GLUT_UP);
    }
    if (take(900)) {
        const char keys[] = {'1', '2', '3', 'w', 'a', 's', 'd', 'c', 'z', 'z', 'w', 's'};
        return event(frame, EVENT_KEY, keys[below(random, sizeof keys)]);
    }
    if (take(1000)) {
        // Any other character code, upper-case letters, digits and control codes among them; never Esc.
        int code = below(random, 255);
        if (code >= KEY_ESCAPE)
            ++code;
        return event(frame, EVENT_KEY, code);
    }
    if (take(25))
        return event(frame, EVENT_KEY, 'p');
    if (take(25))
        return event(frame, EVENT_SPECIAL, GLUT_KEY_F3);
    if (take(1))
        return event(frame, EVENT_SPECIAL, GLUT_KEY_F2);
    if (take(200)) {
        // Special keys the game ignores, and codes no key has.
        const int ignored[] = {GLUT_KEY_F1, GLUT_KEY_F4, GLUT_KEY_F5, GLUT_KEY_F6, GLUT_KEY_F7, GLUT_KEY_F8,
                               GLUT_KEY_F9, GLUT_KEY_F10, GLUT_KEY_F11, GLUT_KEY_F12, GLUT_KEY_HOME,
                               GLUT_KEY_END, GLUT_KEY_INSERT, 0, 13, 99, 109, 200, -1};
        return event(frame, EVENT_SPECIAL, ignored[below(random, sizeof ignored / sizeof ignored[0])]);
    }
    if (take(50))
        return event(frame, EVENT_EXPOSE);
    // What is left of the roll: a burst of fire towards the target.
    return event(frame, EVENT_KEY, ' ');
}

}  // namespace

SoakRandom seedSoakRandom(uint64_t seed)
{
    SoakRandom random{};
    random.state = seed;
    random.pointerX = 640;
    random.pointerY = 512;
    return random;
}

void makeSoakEvents(SoakRandom& random, long frame, std::vector<ScriptEvent>& events)
{
    pickTarget(random, frame);
    const int roll = below(random, 100);
    const int count = roll < 45 ? 0 : roll < 80 ? 1 : roll < 95 ? 2 : 3 + below(random, 4);
    for (int i = 0; i < count; ++i) {
        const ScriptEvent e = oneEvent(random, frame);
        // A sitting duck does not fire: its own bolts would destroy the ship it waits for.
        const bool fires = (e.kind == EVENT_KEY && e.a == ' ') ||
                           (e.kind == EVENT_MOUSE && e.a == GLUT_LEFT_BUTTON && e.b == GLUT_DOWN);
        if (!(random.sittingDuck && fires))
            events.push_back(e);
    }
    if (random.sittingDuck && !game.gameOver) {
        if (random.leftHeld) {
            random.leftHeld = false;
            events.push_back(event(frame, EVENT_MOUSE, GLUT_LEFT_BUTTON, GLUT_UP));
        }
        if (const int key = duckStep(random))
            events.push_back(event(frame, EVENT_SPECIAL, key));
    }
    // Pauses come seldom and last some twenty passes: p and F3 resume far more often than they pause.
    if (game.paused && below(random, 20) == 0)
        events.push_back(below(random, 2) ? event(frame, EVENT_KEY, 'p') : event(frame, EVENT_SPECIAL, GLUT_KEY_F3));
}
