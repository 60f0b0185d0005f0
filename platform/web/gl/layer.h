// What the files of the GL layer share: the fixed-function state they keep, the vertex record they gather
// for WebGL, and the steps that move gathered vertices to the screen.
#pragma once

#define ORB_GL_NO_RENAMING
#include <GLES2/gl2.h>
#include <GL/gl.h>
#include <GL/glu.h>

namespace orbgl {

// A 4 x 4 matrix in GL's column-major order.
struct Matrix {
    float m[16];
};

// GL's minimum depths, which the game stays well inside.
constexpr int MODELVIEW_STACK_DEPTH = 32;
constexpr int PROJECTION_STACK_DEPTH = 4;

struct Material {
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float emission[4];
    float shininess;
};

struct Light {
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float position[4];  // in eye coordinates, as it was when set
    float attenuation[3];
};

// One gathered vertex: everything the shader needs, so that a change of matrix, colour, emission, point
// size or lighting between vertices never forces a draw of its own.
// Colours travel as bytes, as a frame's vertices are many and each is sent to WebGL; only formats every
// WebGL back end reads as they are (three floats, four normalised bytes), so none converts them per draw.
struct Vertex {
    float position[3];  // eye coordinates; a bitmap's are normalised device coordinates
    float normal[3];    // eye coordinates, at the length the matrices leave it
    float texCoord[2];
    float pointSize;
    unsigned char color[4];
    unsigned char emission[3];  // the front material's, the only one the game changes
    unsigned char kind;         // VERTEX_UNLIT, VERTEX_LIT or VERTEX_BITMAP, read with the emission
};

constexpr unsigned char VERTEX_UNLIT = 0;
constexpr unsigned char VERTEX_LIT = 1;
constexpr unsigned char VERTEX_BITMAP = 2;

// A colour component clamped to [0, 1] and stored in a byte, as GL stores colours in the framebuffer.
unsigned char colorByte(float value);

enum TextureSource { TEXTURE_OFF, TEXTURE_REPLACE, TEXTURE_MODULATE };

// What WebGL keeps itself and the layer only passes on, recorded to be set again on a context given back.
struct PassedOn {
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ZERO;
    GLenum depthFunc = GL_LESS;
    GLboolean depthMask = GL_TRUE;
    GLenum cullFaceMode = GL_BACK;
    GLenum frontFace = GL_CCW;
    float clearColor[4] = {0, 0, 0, 0};
    float clearDepth = 1;
    bool scissorTest = false;
};

struct State {
    bool ready = false;
    bool lost = false;  // the context was taken away and not yet given back
    bool desktopGl = false;  // a desktop context (the native tests) rather than WebGL or GLES
    GLenum error = GL_NO_ERROR;
    int fault = ORB_GL_FAULT_NONE;
    bool cullingOff = false;  // every triangle of a mesh sent to WebGL (tests only)

    GLenum matrixMode = GL_MODELVIEW;
    Matrix modelview[MODELVIEW_STACK_DEPTH] = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    int modelviewDepth = 1;
    Matrix projection[PROJECTION_STACK_DEPTH] = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    int projectionDepth = 1;
    float normalMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool normalMatrixStale = false;
    GLint viewport[4] = {0, 0, 0, 0};

    float color[4] = {1, 1, 1, 1};
    float normal[3] = {0, 0, 1};
    float texCoord[2] = {0, 0};
    float pointSize = 1;
    // GL's start-up values.
    Material front = {{0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0};
    Material back = {{0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0};
    Light light0 = {{0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 0}, {1, 0, 0}};
    float sceneAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
    bool twoSide = false;
    bool localViewer = false;
    GLenum colorMaterialFace = GL_FRONT_AND_BACK;
    GLenum colorMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    GLenum shadeModel = GL_SMOOTH;

    bool lighting = false;
    bool light0Enabled = false;
    bool colorMaterial = false;
    bool texture2D = false;
    bool texGenS = false;
    bool texGenT = false;
    bool normalize = false;
    bool depthTest = false;
    bool blend = false;
    bool cullFace = false;
    GLenum texEnvMode = GL_MODULATE;
    GLenum texGenModeS = GL_EYE_LINEAR;
    GLenum texGenModeT = GL_EYE_LINEAR;
    GLuint boundTexture = 0;

    float rasterPosition[3] = {0, 0, 0};  // window coordinates
    bool rasterValid = true;
    float rasterColor[4] = {1, 1, 1, 1};

    // Inside glBegin/glEnd: the primitive, where it began in the buffer and how many vertices it has.
    bool inPrimitive = false;
    GLenum primitive = GL_POINTS;
    int primitiveStart = 0;
    int primitiveCount = 0;
    bool colorSetInPrimitive = false;
    bool normalSetInPrimitive = false;

    PassedOn passedOn;

    unsigned long drawCalls = 0;
    unsigned long triangles = 0;  // sent to WebGL
};

extern State gl;

// Sets the GL error unless one is already waiting to be read, as GL keeps the first.
void setError(GLenum error);

// Creates the shaders, buffers and the glyph texture once a context is current; true once they exist.
bool ensureReady();

// Draws whatever has been gathered. Every state change the shader cannot take per vertex calls this first.
void flushBatch();

// Draws what has been gathered under the old state before a state that the shader reads whole changes.
void changeUniformState();

// Gathers one vertex at object coordinates (x, y, z) with the current colour, normal and material.
void addVertex(float x, float y, float z);

// Gathers one rectangle of a bitmap in window coordinates with its texels in the glyph texture.
void addBitmapRectangle(float left, float bottom, float width, float height, float depth, const float* color,
                        float textureLeft, float textureBottom, float textureWidth, float textureHeight);

// A shape whose vertices (in object coordinates) and triangles live in WebGL buffers of their own, made
// once: a quadric drawn again and again costs one draw and no upload.
struct Mesh {
    GLuint vertexBuffer;
    GLuint indexBuffer;
    int indexCount;
    // Its positions and triangles, kept in the layer's own memory as well, from which a draw leaves out
    // the triangles that cannot reach a pixel; -1 when there was no room for them.
    int firstPosition;
    int firstIndex;
    int vertexCount;
};

// Records what emit(context) draws between glBegin and glEnd, in object coordinates, as a mesh; false if
// it cannot (no context yet, or too large), and the caller draws it vertex by vertex instead.
bool recordMesh(void (*emit)(const void* context), const void* context, Mesh& mesh);

// Records the same mesh again into new WebGL buffers, its culling data kept from the first recording.
bool remakeMesh(void (*emit)(const void* context), const void* context, Mesh& mesh);

// Draws a mesh with the current matrices, colour, material and lighting, after what was gathered before.
void drawMesh(const Mesh& mesh);

// The matrix that the current mode selects.
Matrix& currentMatrix();
const Matrix& topModelview();
const Matrix& topProjection();
void multiply(Matrix& target, const Matrix& by);
void transformPoint(const Matrix& matrix, const float* in, float* out);  // 4 components in and out
const float* normalMatrix();

// Remake on a context given back what their files made, and set again the state WebGL kept.
void remakePrograms();
void remakeTextures();
void remakeMeshes();
void setPassedOnState();

// Texture objects: whether the one now bound holds a complete image, and whether it has alpha.
bool boundTextureComplete();
bool boundTextureHasAlpha();

// The glyph texture's WebGL name (made by ensureReady on texture unit 1).
GLuint makeGlyphTexture();

}  // namespace orbgl
