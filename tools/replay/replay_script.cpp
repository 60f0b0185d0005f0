/*
 * Turns script text into ScriptEvent records and back. readScript walks the file line by line,
 * skips blank and '#' lines, checks the "frame N:" prefix and the frame order, then hands the rest
 * to parseEvent. parseEvent picks the kind from the first word and fills a, b, name and op through
 * the name tables below. formatEvent uses the same tables the other way, so a named key, button or
 * operator prints as the word parseEvent reads. Faults come back as message strings, and the
 * caller decides what to do with them.
 */
#include "tools/replay/replay_script.h"

#include <GL/freeglut.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// ASCII Esc, which parseKey refuses however it is written.
constexpr int KEY_ESCAPE = 27;

// Pairs a script word with its GLUT or ExpectOp code. Both searches scan a table in order, so the
// first matching entry wins in either direction.
struct Name {
    const char* text;
    int code;
};

const Name specialNames[] = {
    {"F1", GLUT_KEY_F1}, {"F2", GLUT_KEY_F2}, {"F3", GLUT_KEY_F3}, {"F4", GLUT_KEY_F4},
    {"F5", GLUT_KEY_F5}, {"F6", GLUT_KEY_F6}, {"F7", GLUT_KEY_F7}, {"F8", GLUT_KEY_F8},
    {"F9", GLUT_KEY_F9}, {"F10", GLUT_KEY_F10}, {"F11", GLUT_KEY_F11}, {"F12", GLUT_KEY_F12},
    {"left", GLUT_KEY_LEFT}, {"up", GLUT_KEY_UP}, {"right", GLUT_KEY_RIGHT}, {"down", GLUT_KEY_DOWN},
    {"pageup", GLUT_KEY_PAGE_UP}, {"pagedown", GLUT_KEY_PAGE_DOWN}, {"home", GLUT_KEY_HOME},
    {"end", GLUT_KEY_END}, {"insert", GLUT_KEY_INSERT},
};

const Name buttonNames[] = {{"left", GLUT_LEFT_BUTTON}, {"middle", GLUT_MIDDLE_BUTTON}, {"right", GLUT_RIGHT_BUTTON}};
const Name stateNames[] = {{"down", GLUT_DOWN}, {"up", GLUT_UP}};
const Name opNames[] = {{"==", EXPECT_EQ}, {"!=", EXPECT_NE}, {"<", EXPECT_LT},
                        {"<=", EXPECT_LE}, {">", EXPECT_GT}, {">=", EXPECT_GE}};
// Checked for membership only. These are the same fourteen names printDigestLine prints, so an
// expect can name any number on a digest line.
const char* const expectNames[] = {"level", "score", "kills", "escapes", "shields", "armour", "energy",
                                   "lasers", "enemies", "enemyLasers", "particles", "over", "paused", "sounds"};

// Linear search by text. On a miss, code is left untouched, so a caller can fall back to parseInt
// on the same output.
template <size_t N>
bool lookUp(const Name (&names)[N], const std::string& word, int& code)
{
    for (const Name& name : names) {
        if (word == name.text) {
            code = name.code;
            return true;
        }
    }
    return false;
}

// The reverse of lookUp: the first name whose code matches, or nullptr so the caller can print the
// number instead.
template <size_t N>
const char* nameOf(const Name (&names)[N], int code)
{
    for (const Name& name : names) {
        if (name.code == code)
            return name.text;
    }
    return nullptr;
}

// Accepts a whole decimal string with an optional sign. The empty check is needed because strtol
// on an empty string parses nothing, leaves end at the terminator and would report success with 0.
bool parseInt(const std::string& word, int& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    const long parsed = std::strtol(word.c_str(), &end, 10);
    // Trailing text such as "12x" leaves end short of the terminator. The ±1e9 bound keeps the
    // cast to int lossless even where long is wider, and it also rejects the clamped value strtol
    // returns on overflow.
    if (*end != '\0' || parsed < -1000000000L || parsed > 1000000000L)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// A one-character word is taken literally, so "key 5" gives code 53. A longer word must be a
// decimal code, so "key 10" gives 10.
bool parseKey(const std::string& word, int& code, std::string& error)
{
    if (word == "space")
        code = ' ';
    else if (word == "esc" || word == "escape")
        code = KEY_ESCAPE;
    else if (word.size() == 1)
        code = static_cast<unsigned char>(word[0]);
    else if (!parseInt(word, code) || code < 0 || code > 255) {
        error = "key wants one character, space, or a code 0..255, not '" + word + "'";
        return false;
    }
    // Checked after every route, so Esc is refused whether it comes as "esc", "escape", "27" or
    // the raw character.
    if (code == KEY_ESCAPE) {
        error = "Esc ends the game with exit(1), so a replay could not go on; end the script before it";
        return false;
    }
    return true;
}

}  // namespace

bool isObservation(const ScriptEvent& event)
{
    return event.kind == EVENT_DIGEST || event.kind == EVENT_EXPECT;
}

// The first word picks the kind, and the remaining words must match it in count and form. kind is
// set before the checks, so on failure event holds a partial record, which readScript never
// stores.
bool parseEvent(const std::string& text, ScriptEvent& event, std::string& error)
{
    std::istringstream in(text);
    std::string verb;
    std::vector<std::string> words;
    in >> verb;
    for (std::string word; in >> word;)
        words.push_back(word);

    // Checks the word count for the verb and writes the message on a mismatch. An empty text
    // leaves verb empty, and it falls through to "unknown event".
    auto want = [&](size_t count) {
        if (words.size() == count)
            return true;
        error = "'" + verb + "' takes " + std::to_string(count) + " word(s)";
        return false;
    };

    if (verb == "key") {
        event.kind = EVENT_KEY;
        return want(1) && parseKey(words[0], event.a, error);
    }
    if (verb == "special") {
        event.kind = EVENT_SPECIAL;
        if (!want(1))
            return false;
        // A name is tried first, then any number, so codes with no name, such as 99 or -1, can
        // still be scripted.
        if (!lookUp(specialNames, words[0], event.a) && !parseInt(words[0], event.a)) {
            error = "unknown special key '" + words[0] + "'";
            return false;
        }
        return true;
    }
    if (verb == "mouse") {
        event.kind = EVENT_MOUSE;
        if (!want(2))
            return false;
        if (!lookUp(buttonNames, words[0], event.a) && !parseInt(words[0], event.a)) {
            error = "unknown mouse button '" + words[0] + "'";
            return false;
        }
        // The state accepts only the two words, never a number.
        if (!lookUp(stateNames, words[1], event.b)) {
            error = "a mouse button goes down or up, not '" + words[1] + "'";
            return false;
        }
        return true;
    }
    if (verb == "motion") {
        event.kind = EVENT_MOTION;
        if (!want(2))
            return false;
        if (!parseInt(words[0], event.a) || !parseInt(words[1], event.b)) {
            error = "motion wants two whole numbers";
            return false;
        }
        return true;
    }
    if (verb == "expose") {
        event.kind = EVENT_EXPOSE;
        return want(0);
    }
    if (verb == "digest") {
        event.kind = EVENT_DIGEST;
        return want(0);
    }
    if (verb == "expect") {
        event.kind = EVENT_EXPECT;
        if (!want(3))
            return false;
        bool known = false;
        // Only words listed in expectNames pass, and the name is kept as text in event.name.
        for (const char* name : expectNames)
            known = known || words[0] == name;
        if (!known) {
            error = "expect knows the digest's numbers (level, score, kills, ...), not '" + words[0] + "'";
            return false;
        }
        event.name = words[0];
        int op = 0;
        if (!lookUp(opNames, words[1], op)) {
            error = "expect compares with ==, !=, <, <=, > or >=, not '" + words[1] + "'";
            return false;
        }
        // The codes in opNames are the ExpectOp enumerators, so the cast yields the matching
        // operator.
        event.op = static_cast<ExpectOp>(op);
        if (!parseInt(words[2], event.a)) {
            error = "expect compares with a whole number";
            return false;
        }
        return true;
    }
    error = "unknown event '" + verb + "'";
    return false;
}

// Appends events in file order and stops at the first bad line, with a message in the form
// path:line: reason.
bool readScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    long lastFrame = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        // Leading spaces, tabs and carriage returns are skipped. A line holding only those, such
        // as a lone '\r' from a CRLF file, counts as blank.
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        auto fail = [&](const std::string& why) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        };
        std::istringstream in(line.substr(start));
        std::string word;
        long frame = 0;
        char colon = 0;
        // Stream extraction skips whitespace, so "frame 12 :" is accepted as well as "frame 12:".
        if (!(in >> word) || word != "frame" || !(in >> frame) || !(in >> colon) || colon != ':')
            return fail("a line reads 'frame N: event'");
        if (frame < 1)
            return fail("frames count from 1");
        // Equal frames pass, so several events may share one frame and keep their file order.
        if (frame < lastFrame)
            return fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
        std::string rest;
        std::getline(in, rest);
        ScriptEvent event;
        std::string why;
        if (!parseEvent(rest, event, why))
            return fail(why);
        // frame and line are set here because parseEvent only sees the text after the colon.
        event.frame = frame;
        event.line = number;
        events.push_back(event);
        lastFrame = frame;
    }
    return true;
}

// Keys from '!' to '~' print as the character, space prints as the word, and any other key prints
// as its decimal code. Specials and buttons use their table name when one exists.
std::string formatEvent(const ScriptEvent& event)
{
    std::string text = "frame " + std::to_string(event.frame) + ": ";
    switch (event.kind) {
    case EVENT_KEY:
        if (event.a == ' ')
            return text + "key space";
        if (event.a > ' ' && event.a < 127)
            return text + "key " + std::string(1, static_cast<char>(event.a));
        return text + "key " + std::to_string(event.a);
    case EVENT_SPECIAL: {
        const char* name = nameOf(specialNames, event.a);
        return text + "special " + (name != nullptr ? std::string(name) : std::to_string(event.a));
    }
    case EVENT_MOUSE: {
        const char* name = nameOf(buttonNames, event.a);
        return text + "mouse " + (name != nullptr ? std::string(name) : std::to_string(event.a)) + " " +
               nameOf(stateNames, event.b);
    }
    case EVENT_MOTION:
        return text + "motion " + std::to_string(event.a) + " " + std::to_string(event.b);
    case EVENT_EXPOSE:
        return text + "expose";
    case EVENT_DIGEST:
        return text + "digest";
    case EVENT_EXPECT:
        return text + "expect " + event.name + " " + nameOf(opNames, event.op) + " " + std::to_string(event.a);
    }
    // Reached only for a kind outside the enum, which yields just the frame prefix.
    return text;
}
