// A recorded stream of the GL, GLU and GLUT calls one frame issues, and its replay: the same calls, in
// the same order, with the same arguments, and none of the game's own work in between.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <string>
#include <vector>

// One code per function a frame may call; the arguments follow each code in the stream as 32-bit words
// (a double takes two).
enum CallOp : uint32_t {
    CALL_CLEAR,             // mask
    CALL_ENABLE,            // capability
    CALL_DISABLE,           // capability
    CALL_COLOR3F,           // r g b
    CALL_RASTER_POS2I,      // x y
    CALL_BITMAP_CHARACTER,  // character (the font is always Helvetica 18)
    CALL_BEGIN,             // mode
    CALL_END,
    CALL_VERTEX2F,          // x y
    CALL_VERTEX3F,          // x y z
    CALL_NORMAL3F,          // x y z
    CALL_MATRIX_MODE,       // mode
    CALL_PUSH_MATRIX,
    CALL_POP_MATRIX,
    CALL_LOAD_IDENTITY,
    CALL_ROTATEF,           // angle x y z
    CALL_TRANSLATEF,        // x y z
    CALL_MATERIALFV,        // face pname v0 v1 v2 v3 (unused values are 0)
    CALL_POINT_SIZE,        // size
    CALL_BIND_TEXTURE,      // target name
    CALL_SPHERE,            // radius(double) slices stacks (on the game's quadric)
    CALL_CYLINDER,          // base(double) top(double) height(double) slices stacks (on the game's quadric)
    CALL_VIEWPORT,          // x y w h
    CALL_PERSPECTIVE,       // fovy aspect near far (doubles)
    CALL_FLUSH,
    CALL_SWAP_BUFFERS,
    CALL_OP_COUNT
};

struct CallStream {
    std::vector<uint32_t> words;
    long calls = 0;
    long callsByOp[CALL_OP_COUNT] = {};
};

void appendCall(CallStream& stream, CallOp op, std::initializer_list<uint32_t> arguments);
uint32_t floatWord(float value);
uint32_t intWord(int32_t value);
// A double as two words, low half first.
void appendDouble(std::vector<uint32_t>& words, double value);

// Issues every call of the stream; sphere and cylinder calls go to the given quadric.
void replayCalls(const CallStream& stream, GLUquadric* quadric);

bool saveCallStream(const CallStream& stream, const std::string& path);
bool loadCallStream(CallStream& stream, const std::string& path);

// Name of a call, for the summary of what a frame issues.
const char* callName(CallOp op);
