/*
 * Encodes calls as a flat vector of 32-bit words, each an op code followed by its arguments, and
 * plays such a vector back against the GL. appendCall records words already converted by
 * floatWord, intWord and appendDouble; replayCalls converts them back and issues the calls in
 * order. saveCallStream writes the words raw, and loadCallStream reads them back, rebuilds the
 * counts and rejects codes or argument lengths that don't fit.
 */
#include "call_stream.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstring>

namespace {

// Reads the word's bits as a float, undoing floatWord; memcpy reinterprets without converting the
// value, so 0x3f800000 reads back as 1.0f.
float wordFloat(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

int32_t wordInt(uint32_t word)
{
    return static_cast<int32_t>(word);
}

// Joins two words low half first, the order appendDouble writes them, and reads the 64 bits as a
// double.
double wordsDouble(const uint32_t* words)
{
    const uint64_t bits = static_cast<uint64_t>(words[0]) | (static_cast<uint64_t>(words[1]) << 32);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Indexed by CallOp, so the order must follow the enum entry for entry.
const char* const names[CALL_OP_COUNT] = {
    "glClear",      "glEnable",       "glDisable",      "glColor3f",     "glRasterPos2i",
    "glutBitmapCharacter", "glBegin", "glEnd",          "glVertex2f",    "glVertex3f",
    "glNormal3f",   "glMatrixMode",   "glPushMatrix",   "glPopMatrix",   "glLoadIdentity",
    "glRotatef",    "glTranslatef",   "glMaterialfv",   "glPointSize",   "glBindTexture",
    "gluSphere",    "gluCylinder",    "glViewport",     "gluPerspective", "glFlush",
    "glutSwapBuffers",
};

}  // namespace

uint32_t floatWord(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

uint32_t intWord(int32_t value)
{
    return static_cast<uint32_t>(value);
}

void appendDouble(std::vector<uint32_t>& words, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    words.push_back(static_cast<uint32_t>(bits));
    words.push_back(static_cast<uint32_t>(bits >> 32));
}

// Nothing checks the argument count against op: the caller must pass exactly the words replayCalls
// expects for it, or every later call is read from the wrong place.
void appendCall(CallStream& stream, CallOp op, std::initializer_list<uint32_t> arguments)
{
    stream.words.push_back(op);
    stream.words.insert(stream.words.end(), arguments);
    ++stream.calls;
    ++stream.callsByOp[op];
}

const char* callName(CallOp op)
{
    return op < CALL_OP_COUNT ? names[op] : "?";
}

void replayCalls(const CallStream& stream, GLUquadric* quadric)
{
    // Each case reads its arguments from w and advances w by their count, so w lands on the next
    // code when every call has its full arguments.
    const uint32_t* w = stream.words.data();
    const uint32_t* const end = w + stream.words.size();
    while (w < end) {
        switch (static_cast<CallOp>(*w++)) {
        case CALL_CLEAR: glClear(w[0]); w += 1; break;
        case CALL_ENABLE: glEnable(w[0]); w += 1; break;
        case CALL_DISABLE: glDisable(w[0]); w += 1; break;
        case CALL_COLOR3F: glColor3f(wordFloat(w[0]), wordFloat(w[1]), wordFloat(w[2])); w += 3; break;
        case CALL_RASTER_POS2I: glRasterPos2i(wordInt(w[0]), wordInt(w[1])); w += 2; break;
        case CALL_BITMAP_CHARACTER: glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, wordInt(w[0])); w += 1; break;
        case CALL_BEGIN: glBegin(w[0]); w += 1; break;
        case CALL_END: glEnd(); break;
        case CALL_VERTEX2F: glVertex2f(wordFloat(w[0]), wordFloat(w[1])); w += 2; break;
        case CALL_VERTEX3F: glVertex3f(wordFloat(w[0]), wordFloat(w[1]), wordFloat(w[2])); w += 3; break;
        case CALL_NORMAL3F: glNormal3f(wordFloat(w[0]), wordFloat(w[1]), wordFloat(w[2])); w += 3; break;
        case CALL_MATRIX_MODE: glMatrixMode(w[0]); w += 1; break;
        case CALL_PUSH_MATRIX: glPushMatrix(); break;
        case CALL_POP_MATRIX: glPopMatrix(); break;
        case CALL_LOAD_IDENTITY: glLoadIdentity(); break;
        case CALL_ROTATEF:
            glRotatef(wordFloat(w[0]), wordFloat(w[1]), wordFloat(w[2]), wordFloat(w[3]));
            w += 4;
            break;
        case CALL_TRANSLATEF: glTranslatef(wordFloat(w[0]), wordFloat(w[1]), wordFloat(w[2])); w += 3; break;
        case CALL_MATERIALFV:
            // The values sit in the stream itself, as the game's own arrays sit in its code.
            glMaterialfv(w[0], w[1], reinterpret_cast<const GLfloat*>(w + 2));
            // Always six words, face, pname and four values, whatever pname uses.
            w += 6;
            break;
        case CALL_POINT_SIZE: glPointSize(wordFloat(w[0])); w += 1; break;
        case CALL_BIND_TEXTURE: glBindTexture(w[0], w[1]); w += 2; break;
        // The radius takes w[0] and w[1] as one double, slices and stacks the next two words: four
        // in all.
        case CALL_SPHERE: gluSphere(quadric, wordsDouble(w), wordInt(w[2]), wordInt(w[3])); w += 4; break;
        case CALL_CYLINDER:
            gluCylinder(quadric, wordsDouble(w), wordsDouble(w + 2), wordsDouble(w + 4), wordInt(w[6]),
                        wordInt(w[7]));
            w += 8;
            break;
        case CALL_VIEWPORT: glViewport(wordInt(w[0]), wordInt(w[1]), wordInt(w[2]), wordInt(w[3])); w += 4; break;
        case CALL_PERSPECTIVE:
            gluPerspective(wordsDouble(w), wordsDouble(w + 2), wordsDouble(w + 4), wordsDouble(w + 6));
            w += 8;
            break;
        case CALL_FLUSH: glFlush(); break;
        case CALL_SWAP_BUFFERS: glutSwapBuffers(); break;
        case CALL_OP_COUNT: return;
        }
    }
}

bool saveCallStream(const CallStream& stream, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // A short write leaves the count below the number of words asked for.
    const bool written =
        std::fwrite(stream.words.data(), sizeof(uint32_t), stream.words.size(), file) == stream.words.size();
    // Closing can fail too, when buffered data is flushed, so both results must hold.
    return std::fclose(file) == 0 && written;
}

bool loadCallStream(CallStream& stream, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    // Cleared first: after a false return past this point the words are empty, though counts of
    // calls before the bad one remain.
    stream = CallStream{};
    uint32_t word;
    std::vector<uint32_t> words;
    // Whole words only: trailing bytes short of four are dropped.
    while (std::fread(&word, sizeof word, 1, file) == 1)
        words.push_back(word);
    std::fclose(file);
    // Walk the stream once to count its calls and to make sure every argument is there.
    static const int argumentWords[CALL_OP_COUNT] = {1, 1, 1, 3, 2, 1, 1, 0, 2, 3, 3, 1, 0,
                                                     0, 0, 4, 3, 6, 1, 2, 4, 8, 4, 8, 0, 0};
    size_t i = 0;
    while (i < words.size()) {
        const uint32_t op = words[i];
        // Rejects an unknown code and a cut-short call: a file ending in CALL_COLOR3F with two of
        // its three floats puts i + 1 + 3 past the size.
        if (op >= CALL_OP_COUNT || i + 1 + argumentWords[op] > words.size())
            return false;
        ++stream.calls;
        ++stream.callsByOp[op];
        i += 1 + argumentWords[op];
    }
    stream.words = std::move(words);
    return true;
}
