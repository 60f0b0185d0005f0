// orbellan_scripted_game: the game played by a fixed script in GLUT's own loop, the same on every
// platform, holding its picture at three moments so that pictures drawn by two builds can be compared:
//   play   the first frame after PLAY_FRAMES with an enemy wave and the player's bolts in flight, the game
//          at HARD with shield recharge mode on;
//   pause  the pause screen, written over that frame in a later pass of the loop, as the game does;
//   over   GAME OVER!, OVER_FRAMES frames after the game is lost.
// At each it prints "picture NAME at frame N: digest ..." (standard output; the console on the web) and
// holds the picture until a key is pressed. Frames on the way are played one to a pass of the loop, as
// the game plays them.
//   orbellan_scripted_game    (started where the game's data files are)
#include <GL/freeglut.h>

#include <cstdio>

#include "app/frame.h"
#include "app/game_state.h"
#include "app/new_game.h"
#include "app/startup.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/frame_pause.h"
#include "platform/sound.h"
#include "sim/enemy_waves.h"
#include "tools/replay/state_digest.h"

namespace {

// Long enough for the first wave to close in and the held fire to fill the air with bolts.
constexpr long PLAY_FRAMES = 120;
// Long enough for the last burst to spread over the lost ship, short of fading out.
constexpr long OVER_FRAMES = 10;
// The ship drifts up and back down on the way to the first picture.
constexpr long DRIFT_PERIOD = 90;
// How far off an enemy the ship may be before it is steered, world units.
constexpr float STEER_SLACK = 0.3f;

enum Stage { TO_PLAY, AT_PLAY, AT_PAUSE, TO_OVER, AT_OVER };
Stage stage = TO_PLAY;
long frame = 0;
long overAt = -1;

int countActive(const bool* flags, int n)
{
    int count = 0;
    for (int i = 0; i < n; ++i)
        count += flags[i];
    return count;
}

// Steers the ship at the first live enemy: rammed ships take a hit in every frame of contact, and so
// does the ship, which loses the game in a few hundred frames.
void steerAtEnemy()
{
    for (int e = 0; e < MAX_ENEMIES; ++e) {
        if (!game.enemyAlive[e])
            continue;
        if (game.shipX < game.enemyX[e] - STEER_SLACK)
            handleSpecialKey(GLUT_KEY_RIGHT, 0, 0);
        else if (game.shipX > game.enemyX[e] + STEER_SLACK)
            handleSpecialKey(GLUT_KEY_LEFT, 0, 0);
        if (game.shipY < game.enemyY[e] - STEER_SLACK)
            handleSpecialKey(GLUT_KEY_UP, 0, 0);
        else if (game.shipY > game.enemyY[e] + STEER_SLACK)
            handleSpecialKey(GLUT_KEY_DOWN, 0, 0);
        return;
    }
}

void scriptInput()
{
    if (frame == 1) {
        handleKeyboard('3', 0, 0);
        handleMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
    }
    // After the button, which turns recharge mode off.
    if (frame == 2)
        handleKeyboard('z', 0, 0);
    if (stage == TO_PLAY && frame % DRIFT_PERIOD < 4)
        handleSpecialKey(frame / DRIFT_PERIOD % 2 == 0 ? GLUT_KEY_UP : GLUT_KEY_DOWN, 0, 0);
    if (stage == TO_OVER)
        steerAtEnemy();
}

// One frame as GLUT's loop runs it for the game: input, idle, and the frame idle asks for.
void playFrame()
{
    ++frame;
    scriptInput();
    idle();
    display();
}

bool playPictureDue()
{
    return frame >= PLAY_FRAMES && countActive(game.enemyAlive, MAX_ENEMIES) > 0 &&
           countActive(game.laserActive, MAX_LASERS) > 0 && game.difficulty == 2 && game.shieldRechargeMode;
}

void announce(const char* name)
{
    StateSummary s = summarizeState();
    std::printf("picture %s at frame %ld: digest %016llx level %d score %d armour %d enemies %d lasers %d\n", name,
                frame, static_cast<unsigned long long>(stateDigest()), s.level, s.score, s.armour, s.enemies,
                s.lasers);
    std::fflush(stdout);
}

void pass();

// A picture stands with no pass of the loop running, so that nothing is drawn nor spun on meanwhile.
void hold(Stage at, const char* name)
{
    stage = at;
    glutIdleFunc(nullptr);
    announce(name);
}

void pass()
{
    switch (stage) {
    case TO_PLAY:
        playFrame();
        if (playPictureDue())
            hold(AT_PLAY, "play");
        break;
    case TO_OVER:
        playFrame();
        if (game.gameOver && overAt < 0)
            overAt = frame;
        if (overAt >= 0 && frame >= overAt + OVER_FRAMES)
            hold(AT_OVER, "over");
        break;
    default:
        break;
    }
}

void nextPicture(unsigned char, int, int)
{
    if (stage == AT_PLAY) {
        handleKeyboard('p', 0, 0);
        // The game's own pass while paused: the text over the picture that stands.
        idle();
        hold(AT_PAUSE, "pause");
    } else if (stage == AT_PAUSE) {
        handleKeyboard('p', 0, 0);
        // On to the end: no more bolts to clear the way, no shields coming back.
        handleMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
        handleKeyboard('z', 0, 0);
        stage = TO_OVER;
        glutIdleFunc(pass);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // As the game starts it: the shots ask for sounds from the first frame on.
    initSound();
    glutInit(&argc, argv);
    initStars();
    spawnWave();
    openWindow();
    setupRendering();
    reshape(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    setFramePauseMilliseconds(0);
    glutReshapeFunc(reshape);
    // The frames are drawn by the passes; an exposure leaves the picture as it stands.
    glutDisplayFunc([] {});
    glutKeyboardFunc(nextPicture);
    glutIdleFunc(pass);
    glutMainLoop();
    return 0;
}
