// Input scripts: plain text, one "frame N: event" per line, read once before the replay starts.
//
//   frame 12: key space          a character key: one printable character, or space, or a decimal code
//   frame 12: special left       F1..F12, left, up, right, down, pageup, pagedown, home, end, insert
//   frame 40: mouse left down    left, middle, right or a button number; down or up
//   frame 41: motion 320 200     the pointer's window position (motion and passive motion alike)
//   frame 90: expose             the window system asks for a redraw: one display() call right away
//   frame 99: digest             prints the state's digest and its readable numbers
//   frame 99: expect score >= 100   fails the replay unless the condition holds (names as in the digest)
//
// Blank lines and lines starting with '#' are ignored. Frames count from 1 and must not go backwards.
// Esc is refused: the game ends the process with exit(1) on it, so a script that holds it can never
// finish a replay; write the script up to the frame before instead.
#pragma once

#include <string>
#include <vector>

enum EventKind {
    EVENT_KEY,      // a: character code
    EVENT_SPECIAL,  // a: GLUT special-key code
    EVENT_MOUSE,    // a: button, b: GLUT_DOWN or GLUT_UP
    EVENT_MOTION,   // a, b: x, y
    EVENT_EXPOSE,
    EVENT_DIGEST,
    EVENT_EXPECT,   // name, op, a: the value compared with
};

enum ExpectOp { EXPECT_EQ, EXPECT_NE, EXPECT_LT, EXPECT_LE, EXPECT_GT, EXPECT_GE };

struct ScriptEvent {
    long frame = 0;
    EventKind kind = EVENT_DIGEST;
    int a = 0;
    int b = 0;
    std::string name;  // for expect: the number's name
    ExpectOp op = EXPECT_EQ;
    int line = 0;      // line in the script, for messages
};

// Input events run before their frame; digest and expect look at the state after it.
bool isObservation(const ScriptEvent& event);

// Reads a script. On a fault returns false with a message naming the line.
bool readScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error);

// Parses the part after "frame N:". Used by readScript and by the soak's recorder round trip.
bool parseEvent(const std::string& text, ScriptEvent& event, std::string& error);

// The script line for an event, as readScript accepts it.
std::string formatEvent(const ScriptEvent& event);
