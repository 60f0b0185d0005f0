#include "platform/web/gl/layer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace orbgl {

State gl;

namespace {

// The gathered vertices and the triangles over them, sized once: a full frame of the game (some 110 000
// vertices, most of them the ships' engine cones) goes out in two draws per state. Indices are 16-bit, as
// WebGL 1 draws them without an extension.
constexpr int VERTEX_CAPACITY = 65535;
constexpr int INDEX_CAPACITY = 3 * VERTEX_CAPACITY;
// A glBegin finds at least this much room, or the batch is drawn first; longer primitives lose the rest.
constexpr int PRIMITIVE_ROOM = 4096;

Vertex vertices[VERTEX_CAPACITY];
GLushort indices[INDEX_CAPACITY];
int vertexCount = 0;
int indexCount = 0;

// A batch holds one kind: triangles, points, or bitmaps (which GL clips to the window, not the viewport).
enum BatchKind { BATCH_TRIANGLES, BATCH_POINTS, BATCH_BITMAPS };
BatchKind batchKind = BATCH_TRIANGLES;

// Bitmaps are drawn through a viewport this large from the window's corner, so that only the window's
// edge cuts them.
GLint bitmapViewportSide = 4096;

// The WebGL buffers, made at full size once and taken in turn, so that a draw never waits for the one
// before it to let go of its buffer and nothing is allocated while the game plays.
constexpr int BUFFER_SETS = 2;
GLuint vertexBuffers[BUFFER_SETS];
GLuint indexBuffers[BUFFER_SETS];
int bufferSet = 0;
GLuint glyphTexture = 0;

// What a mesh's draw needs to leave out the triangles that cannot reach a pixel (see cullMesh).
constexpr int POSITION_POOL = 1 << 17;
constexpr int INDEX_POOL = 1 << 18;
float meshPositions[POSITION_POOL][3];
GLushort meshIndices[INDEX_POOL];
int positionsUsed = 0;
int indicesUsed = 0;
// A mesh's vertices in window coordinates for one draw, and the clip planes each lies beyond (OUTSIDE_*).
float windowXY[VERTEX_CAPACITY][2];
unsigned char outside[VERTEX_CAPACITY];
GLushort keptIndices[INDEX_CAPACITY];
GLuint keptIndexBuffers[BUFFER_SETS];
int keptSet = 0;
// Slack, in pixels, well beyond the rasteriser's own rounding of vertex positions (to a sixteenth of a
// pixel or finer) and the difference between our float arithmetic and the shader's.
constexpr float COVERAGE_SLACK = 0.125f;
enum : unsigned char {
    OUTSIDE_LEFT = 1, OUTSIDE_RIGHT = 2, OUTSIDE_BOTTOM = 4, OUTSIDE_TOP = 8, OUTSIDE_NEAR = 16, OUTSIDE_FAR = 32,
    OUTSIDE_ANY_PLANE = 63,
    NOT_IN_FRONT = 64,  // at or behind the eye: no window position
};

// What the state of the moment settles for a whole draw is compiled into the shaders rather than tested
// in them: a software WebGL (SwiftShader) runs both sides of every branch, so a branch on a uniform costs
// the work of its longer side for every vertex, and the ships' engine cones alone are some 90 000
// vertices a frame. Each combination the game draws with gets its program the first time it is drawn.
enum Feature : unsigned {
    FEATURE_POINTS = 1u << 0,
    FEATURE_BITMAPS = 1u << 1,
    FEATURE_LIGHT = 1u << 2,       // light 0 on
    FEATURE_POSITIONAL = 1u << 3,  // light 0 at a point rather than in a direction
    FEATURE_SPECULAR = 1u << 4,    // the light and a material's specular can both be non-zero
    FEATURE_LOCAL_VIEWER = 1u << 5,
    FEATURE_TWO_SIDE = 1u << 6,
    FEATURE_SPHERE_S = 1u << 7,
    FEATURE_SPHERE_T = 1u << 8,
    FEATURE_TEXTURE_REPLACE = 1u << 9,
    FEATURE_TEXTURE_MODULATE = 1u << 10,
    FEATURE_TEXTURE_ALPHA = 1u << 11,  // a replacing texture's alpha replaces the colour's
};
const char* const FEATURE_NAMES[] = {"POINTS", "BITMAPS", "LIGHT", "POSITIONAL", "SPECULAR", "LOCAL_VIEWER",
                                     "TWO_SIDE", "SPHERE_S", "SPHERE_T", "TEXTURE_REPLACE", "TEXTURE_MODULATE",
                                     "TEXTURE_ALPHA"};
constexpr int FEATURE_COUNT = int(sizeof FEATURE_NAMES / sizeof FEATURE_NAMES[0]);

const char* const VERTEX_SHADER = R"(
attribute vec3 aPosition;
attribute vec3 aNormal;
attribute vec4 aColor;
attribute vec4 aEmission;
attribute vec3 aTexCoordSize;
uniform mat4 uProjection;
uniform mat4 uModelview;
uniform mat3 uNormalMatrix;
uniform vec4 uViewport;
uniform vec4 uSceneAmbient;
uniform vec4 uLightAmbient;
uniform vec4 uLightDiffuse;
uniform vec4 uLightSpecular;
uniform vec4 uLightPosition;
uniform vec3 uLightAttenuation;
uniform vec4 uFrontAmbient;
uniform vec4 uFrontDiffuse;
uniform vec4 uFrontSpecular;
uniform vec4 uBackAmbient;
uniform vec4 uBackDiffuse;
uniform vec4 uBackSpecular;
uniform vec4 uBackEmission;
uniform vec2 uShininess;
uniform vec4 uTrack;
varying vec4 vFront;
#ifdef TWO_SIDE
varying vec4 vBack;
#endif
#if defined(BITMAPS) || defined(TEXTURE_REPLACE) || defined(TEXTURE_MODULATE)
varying vec2 vTexCoord;
#endif

// GL's lighting equation for one light, with the light's terms worked out once for both faces: nl and nh
// are the normal's products with the light and half-way directions (the back face's are their negatives).
vec4 lit(float nl, float nh, float attenuation, vec4 ambient, vec4 diffuse, vec4 specular, vec3 emission,
         float shininess)
{
    vec3 c = emission + ambient.rgb * uSceneAmbient.rgb;
#ifdef LIGHT
    vec3 term = ambient.rgb * uLightAmbient.rgb + max(nl, 0.0) * diffuse.rgb * uLightDiffuse.rgb;
#ifdef SPECULAR
    if (nl > 0.0) {
        float f = shininess == 0.0 ? 1.0 : (nh > 0.0 ? pow(nh, shininess) : 0.0);
        term += f * specular.rgb * uLightSpecular.rgb;
    }
#endif
    c += attenuation * term;
#endif
    return clamp(vec4(c, diffuse.a), 0.0, 1.0);
}

void main()
{
#ifdef BITMAPS
    vTexCoord = aTexCoordSize.xy;
    vFront = aColor;
    gl_PointSize = 1.0;
    gl_Position = vec4(aPosition, 1.0);
#else
#if defined(TEXTURE_REPLACE) || defined(TEXTURE_MODULATE)
    vTexCoord = aTexCoordSize.xy;
#endif
    // Gathered vertices come in eye coordinates (both matrices the identity); a mesh's in its own.
    vec3 eye = (uModelview * vec4(aPosition, 1.0)).xyz;
    vec4 clip = uProjection * vec4(eye, 1.0);
#ifdef POINTS
    // GL's square points: the size rounded, and centred on a pixel (odd sizes) or a pixel corner (even).
    float size = max(floor(aTexCoordSize.z + 0.5), 1.0);
    // A point whose centre lies outside the view is not drawn at all, wherever its square would reach.
    if (clip.w > 0.0 && all(lessThanEqual(abs(clip.xy), vec2(clip.w)))) {
        vec2 halfSize = uViewport.zw * 0.5;
        vec2 window = clip.xy / clip.w * halfSize + (uViewport.xy + halfSize);
        vec2 centre = mod(size, 2.0) == 1.0 ? floor(window) + 0.5 : floor(window + 0.5);
        clip.xy = (centre - (uViewport.xy + halfSize)) / halfSize * clip.w;
    }
    gl_PointSize = size;
#else
    gl_PointSize = 1.0;
#endif
    gl_Position = clip;

    vec3 n = uNormalMatrix * aNormal;
#if defined(SPHERE_S) || defined(SPHERE_T)
    vec3 u = normalize(eye);
    vec3 r = u - 2.0 * n * dot(n, u);
    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
    vec2 st = r.xy / m + 0.5;
#ifdef SPHERE_S
    vTexCoord.x = st.x;
#endif
#ifdef SPHERE_T
    vTexCoord.y = st.y;
#endif
#endif
    // Whether a vertex is lit travels with it, so that lighting switched on and off between vertices never
    // breaks a batch.
    if (aEmission.a > 0.5 / 255.0) {
        float attenuation = 1.0;
        float nl = 0.0;
        float nh = 0.0;
#ifdef LIGHT
#ifdef POSITIONAL
        vec3 d = uLightPosition.xyz / uLightPosition.w - eye;
        float distance = length(d);
        vec3 toLight = d / distance;
        attenuation = 1.0 / (uLightAttenuation.x + uLightAttenuation.y * distance
                             + uLightAttenuation.z * distance * distance);
#else
        vec3 toLight = normalize(uLightPosition.xyz);
#endif
        nl = dot(n, toLight);
#ifdef SPECULAR
#ifdef LOCAL_VIEWER
        vec3 toEye = normalize(-eye);
#else
        vec3 toEye = vec3(0.0, 0.0, 1.0);
#endif
        nh = dot(n, normalize(toLight + toEye));
#endif
#endif
        vec4 frontAmbient = mix(uFrontAmbient, aColor, uTrack.x);
        vec4 frontDiffuse = mix(uFrontDiffuse, aColor, uTrack.y);
        vFront = lit(nl, nh, attenuation, frontAmbient, frontDiffuse, uFrontSpecular, aEmission.rgb, uShininess.x);
#ifdef TWO_SIDE
        vec4 backAmbient = mix(uBackAmbient, aColor, uTrack.z);
        vec4 backDiffuse = mix(uBackDiffuse, aColor, uTrack.w);
        vBack = lit(-nl, -nh, attenuation, backAmbient, backDiffuse, uBackSpecular, uBackEmission.rgb,
                    uShininess.y);
#endif
    } else {
        vFront = clamp(aColor, 0.0, 1.0);
#ifdef TWO_SIDE
        vBack = vFront;
#endif
    }
#endif
}
)";

const char* const FRAGMENT_SHADER = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTexture;
uniform sampler2D uGlyphs;
varying vec4 vFront;
#ifdef TWO_SIDE
varying vec4 vBack;
#endif
#if defined(BITMAPS) || defined(TEXTURE_REPLACE) || defined(TEXTURE_MODULATE)
varying vec2 vTexCoord;
#endif

void main()
{
#ifdef BITMAPS
    if (texture2D(uGlyphs, vTexCoord).a < 0.5)
        discard;
    gl_FragColor = vFront;
#else
#ifdef TWO_SIDE
    vec4 c = gl_FrontFacing ? vFront : vBack;
#else
    vec4 c = vFront;
#endif
#ifdef TEXTURE_REPLACE
    vec4 t = texture2D(uTexture, vTexCoord);
#ifdef TEXTURE_ALPHA
    c = t;
#else
    c = vec4(t.rgb, c.a);
#endif
#endif
#ifdef TEXTURE_MODULATE
    c = c * texture2D(uTexture, vTexCoord);
#endif
    gl_FragColor = c;
#endif
}
)";

enum Attribute { ATTRIBUTE_POSITION, ATTRIBUTE_NORMAL, ATTRIBUTE_COLOR, ATTRIBUTE_EMISSION,
                 ATTRIBUTE_TEXCOORD_SIZE };

struct Uniforms {
    GLint projection, modelview, normalMatrix, viewport, sceneAmbient, lightAmbient, lightDiffuse, lightSpecular,
        lightPosition, lightAttenuation, frontAmbient, frontDiffuse, frontSpecular, backAmbient, backDiffuse,
        backSpecular, backEmission, shininess, track, texture, glyphs;
};

// The programs made so far, each with the state generation its uniforms were last brought up to. A
// program still pending was only sent to be compiled and linked: the browser does that work in the
// background, and it is waited for only when the program is first drawn with.
struct Program {
    unsigned features;
    GLuint name;
    Uniforms uniform;
    unsigned long generation;
    bool pending;
    GLuint shaders[2];  // while pending, for their logs should the link fail
};
// The game draws with under ten combinations; a state that would need more reuses the oldest slot.
constexpr int PROGRAM_CAPACITY = 32;
Program programs[PROGRAM_CAPACITY];
int programCount = 0;
int nextProgramSlot = 0;
Program* current = nullptr;
// Counts the changes to the state the uniforms carry; a program behind it uploads them before a draw.
unsigned long stateGeneration = 1;

// Nothing can be drawn without the shaders: says why on standard error (the browser's console), once.
template <typename ReadLog>
void reportFailure(const char* step, ReadLog readLog)
{
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    char log[1024] = "";
    readLog(GLsizei(sizeof log), log);
    std::fprintf(stderr, "GL layer: %s failed, nothing will be drawn: %s\n", step, log);
}

GLuint startShader(GLenum type, const char* defines, const char* source)
{
    const GLuint shader = glCreateShader(type);
    const char* parts[3] = {"#version 100\n", defines, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    return shader;
}

const float IDENTITY_4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const float IDENTITY_3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Sends the program for a combination of features to be compiled and linked into the given slot, and
// asks nothing about it: a question would wait for the answer, and that is the whole of the work.
void startProgram(unsigned features, Program& slot)
{
    char defines[512] = "";
    size_t used = 0;
    for (int i = 0; i < FEATURE_COUNT; ++i)
        if (features & (1u << i))
            used += size_t(std::snprintf(defines + used, sizeof defines - used, "#define %s\n", FEATURE_NAMES[i]));
    slot = Program{};
    slot.features = features;
    slot.pending = true;
    slot.shaders[0] = startShader(GL_VERTEX_SHADER, defines, VERTEX_SHADER);
    slot.shaders[1] = startShader(GL_FRAGMENT_SHADER, defines, FRAGMENT_SHADER);
    const GLuint program = glCreateProgram();
    slot.name = program;
    glAttachShader(program, slot.shaders[0]);
    glAttachShader(program, slot.shaders[1]);
    glBindAttribLocation(program, ATTRIBUTE_POSITION, "aPosition");
    glBindAttribLocation(program, ATTRIBUTE_NORMAL, "aNormal");
    glBindAttribLocation(program, ATTRIBUTE_COLOR, "aColor");
    glBindAttribLocation(program, ATTRIBUTE_EMISSION, "aEmission");
    glBindAttribLocation(program, ATTRIBUTE_TEXCOORD_SIZE, "aTexCoordSize");
    glLinkProgram(program);
}

// Deletes a slot's program and, while it is pending, its shaders; the slot is then empty.
void dropProgram(Program& slot)
{
    if (slot.pending) {
        glDeleteShader(slot.shaders[0]);
        glDeleteShader(slot.shaders[1]);
    }
    glDeleteProgram(slot.name);
    slot = Program{};
}

// Says why a program did not link: a shader that did not compile, or the link itself.
void reportLinkFailure(const Program& slot)
{
    for (const GLuint shader : slot.shaders) {
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            reportFailure("compiling a shader", [shader](GLsizei size, char* log) {
                glGetShaderInfoLog(shader, size, nullptr, log);
            });
            return;
        }
    }
    const GLuint program = slot.name;
    reportFailure("linking the shaders", [program](GLsizei size, char* log) {
        glGetProgramInfoLog(program, size, nullptr, log);
    });
}

// Waits for a pending program's link and readies it for drawing; false, and the slot emptied, if it failed.
bool finishProgram(Program& slot)
{
    const GLuint program = slot.name;
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        reportLinkFailure(slot);
        dropProgram(slot);
        return false;
    }
    // The program keeps what it needs of its shaders.
    glDeleteShader(slot.shaders[0]);
    glDeleteShader(slot.shaders[1]);
    slot.pending = false;
    const auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    slot.uniform = {at("uProjection"), at("uModelview"), at("uNormalMatrix"), at("uViewport"),
                    at("uSceneAmbient"), at("uLightAmbient"), at("uLightDiffuse"), at("uLightSpecular"),
                    at("uLightPosition"), at("uLightAttenuation"), at("uFrontAmbient"), at("uFrontDiffuse"),
                    at("uFrontSpecular"), at("uBackAmbient"), at("uBackDiffuse"), at("uBackSpecular"),
                    at("uBackEmission"), at("uShininess"), at("uTrack"), at("uTexture"), at("uGlyphs")};
    glUseProgram(program);
    glUniformMatrix4fv(slot.uniform.modelview, 1, GL_FALSE, IDENTITY_4);
    glUniformMatrix3fv(slot.uniform.normalMatrix, 1, GL_FALSE, IDENTITY_3);
    glUniform1i(slot.uniform.texture, 0);
    glUniform1i(slot.uniform.glyphs, 1);
    return true;
}

// Compiles and links the program for a combination of features into the given slot; false if it fails.
bool makeProgram(unsigned features, Program& slot)
{
    startProgram(features, slot);
    return finishProgram(slot);
}

// The slot holding the program for a combination of features, finished or pending; null if none does.
Program* findProgram(unsigned features)
{
    for (int i = 0; i < programCount; ++i)
        if (programs[i].name != 0 && programs[i].features == features)
            return &programs[i];
    return nullptr;
}

// A slot for a new program: an empty one (its program failed), the next unused, or the oldest made once
// all are taken.
Program& freeSlot()
{
    for (int i = 0; i < programCount; ++i)
        if (programs[i].name == 0)
            return programs[i];
    if (programCount < PROGRAM_CAPACITY)
        return programs[programCount++];
    Program& slot = programs[nextProgramSlot];
    nextProgramSlot = (nextProgramSlot + 1) % PROGRAM_CAPACITY;
    if (current == &slot)
        current = nullptr;
    dropProgram(slot);
    return slot;
}

void bindVertexLayout()
{
    const auto field = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    const GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, stride, field(offsetof(Vertex, position)));
    glVertexAttribPointer(ATTRIBUTE_NORMAL, 3, GL_FLOAT, GL_FALSE, stride, field(offsetof(Vertex, normal)));
    glVertexAttribPointer(ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, field(offsetof(Vertex, color)));
    glVertexAttribPointer(ATTRIBUTE_EMISSION, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, field(offsetof(Vertex, emission)));
    glVertexAttribPointer(ATTRIBUTE_TEXCOORD_SIZE, 3, GL_FLOAT, GL_FALSE, stride, field(offsetof(Vertex, texCoord)));
    for (GLuint attribute = ATTRIBUTE_POSITION; attribute <= ATTRIBUTE_TEXCOORD_SIZE; ++attribute)
        glEnableVertexAttribArray(attribute);
}

// Set while a mesh is recorded: its vertices are in object coordinates and must not be drawn.
bool recording = false;

bool faulty(int fault)
{
    return gl.fault == fault;
}

// The features the state of the moment asks of a batch of the given kind.
unsigned featuresFor(BatchKind kind)
{
    if (kind == BATCH_BITMAPS)
        return FEATURE_BITMAPS;
    unsigned features = kind == BATCH_POINTS ? unsigned(FEATURE_POINTS) : 0u;
    if (gl.light0Enabled) {
        features |= FEATURE_LIGHT;
        if (gl.light0.position[3] != 0)
            features |= FEATURE_POSITIONAL;
        // Most scenes have no specular light at all (the game's materials have none): skip its work.
        const auto dark = [](const float* c) { return c[0] == 0 && c[1] == 0 && c[2] == 0; };
        if (!dark(gl.light0.specular) && (!dark(gl.front.specular) || (gl.twoSide && !dark(gl.back.specular)))) {
            features |= FEATURE_SPECULAR;
            if (gl.localViewer)
                features |= FEATURE_LOCAL_VIEWER;
        }
    }
    if (gl.twoSide && !faulty(ORB_GL_FAULT_ONE_SIDED_LIGHTING))
        features |= FEATURE_TWO_SIDE;
    if (gl.texture2D && boundTextureComplete()) {
        if (gl.texGenS && gl.texGenModeS == GL_SPHERE_MAP)
            features |= FEATURE_SPHERE_S;
        if (gl.texGenT && gl.texGenModeT == GL_SPHERE_MAP)
            features |= FEATURE_SPHERE_T;
        if (gl.texEnvMode == GL_REPLACE && !faulty(ORB_GL_FAULT_TEXTURE_ENV_IGNORED))
            features |= FEATURE_TEXTURE_REPLACE | (boundTextureHasAlpha() ? unsigned(FEATURE_TEXTURE_ALPHA) : 0u);
        else
            features |= FEATURE_TEXTURE_MODULATE;
    }
    return features;
}

void uploadUniforms(const Uniforms& uniform)
{
    const Matrix& projection = topProjection();
    glUniformMatrix4fv(uniform.projection, 1, GL_FALSE, projection.m);
    glUniform4f(uniform.viewport, float(gl.viewport[0]), float(gl.viewport[1]), float(gl.viewport[2]),
                float(gl.viewport[3]));
    glUniform4fv(uniform.sceneAmbient, 1, gl.sceneAmbient);
    glUniform4fv(uniform.lightAmbient, 1, gl.light0.ambient);
    glUniform4fv(uniform.lightDiffuse, 1, gl.light0.diffuse);
    glUniform4fv(uniform.lightSpecular, 1, gl.light0.specular);
    glUniform4fv(uniform.lightPosition, 1, gl.light0.position);
    glUniform3fv(uniform.lightAttenuation, 1, gl.light0.attenuation);
    glUniform4fv(uniform.frontAmbient, 1, gl.front.ambient);
    glUniform4fv(uniform.frontDiffuse, 1, gl.front.diffuse);
    glUniform4fv(uniform.frontSpecular, 1, gl.front.specular);
    glUniform4fv(uniform.backAmbient, 1, gl.back.ambient);
    glUniform4fv(uniform.backDiffuse, 1, gl.back.diffuse);
    glUniform4fv(uniform.backSpecular, 1, gl.back.specular);
    const float noEmission[4] = {0, 0, 0, 0};
    glUniform4fv(uniform.backEmission, 1, faulty(ORB_GL_FAULT_NO_EMISSION) ? noEmission : gl.back.emission);
    glUniform2f(uniform.shininess, gl.front.shininess, gl.back.shininess);
    const bool tracks = gl.colorMaterial && !faulty(ORB_GL_FAULT_NO_COLOR_MATERIAL);
    const GLenum face = gl.colorMaterialFace;
    const GLenum mode = gl.colorMaterialMode;
    const bool front = tracks && face != GL_BACK;
    const bool back = tracks && face != GL_FRONT;
    const bool ambient = mode == GL_AMBIENT || mode == GL_AMBIENT_AND_DIFFUSE;
    const bool diffuse = mode == GL_DIFFUSE || mode == GL_AMBIENT_AND_DIFFUSE;
    glUniform4f(uniform.track, front && ambient, front && diffuse, back && ambient, back && diffuse);
}

// The combinations a frame of the game draws with (the plainest, made first, aside), in the order its first
// frame draws them: its text, the lit and two-sided scene, its points, and the planets' sphere-mapped
// textures. Made ahead of that frame by orbGlWarmPrograms. One the game no longer draws with costs only its
// making; one it comes to draw with is made when first drawn with, as any other.
const unsigned WARM_FEATURES[] = {
    FEATURE_BITMAPS,
    FEATURE_LIGHT | FEATURE_TWO_SIDE,
    FEATURE_POINTS | FEATURE_LIGHT | FEATURE_TWO_SIDE,
    FEATURE_LIGHT | FEATURE_TWO_SIDE | FEATURE_SPHERE_S | FEATURE_SPHERE_T | FEATURE_TEXTURE_REPLACE,
};

// Makes the program for a batch of the given kind current, made if need be and with its uniforms up to
// date; false if it cannot be made.
bool useProgramFor(BatchKind kind)
{
    const unsigned features = featuresFor(kind);
    if (current == nullptr || current->features != features) {
        Program* found = findProgram(features);
        const bool made = found != nullptr ? !found->pending || finishProgram(*found)
                                           : makeProgram(features, *(found = &freeSlot()));
        if (!made) {
            current = nullptr;
            return false;
        }
        glUseProgram(found->name);
        current = found;
    }
    if (current->generation != stateGeneration) {
        uploadUniforms(current->uniform);
        current->generation = stateGeneration;
    }
    return true;
}

// Makes room for a primitive of the given kind.
void startPrimitiveRoom(BatchKind kind)
{
    if (vertexCount > 0 && !recording && (kind != batchKind || vertexCount > VERTEX_CAPACITY - PRIMITIVE_ROOM))
        flushBatch();
    batchKind = kind;
}

void addTriangle(int a, int b, int c)
{
    if (indexCount + 3 > INDEX_CAPACITY)
        return;
    indices[indexCount++] = GLushort(a);
    indices[indexCount++] = GLushort(b);
    indices[indexCount++] = GLushort(c);
}

// Turns the primitive's newest vertex into triangles as GL assembles them; quads are split along the
// diagonal from their first vertex, polygons and fans from the first vertex.
void assemble()
{
    const int first = gl.primitiveStart;
    const int k = gl.primitiveCount - 1;  // the newest vertex's place in the primitive
    const int last = first + k;
    switch (gl.primitive) {
    case GL_TRIANGLES:
        if (k % 3 == 2)
            addTriangle(last - 2, last - 1, last);
        break;
    case GL_TRIANGLE_STRIP:
        if (k >= 2) {
            if (k % 2 == 0)
                addTriangle(last - 2, last - 1, last);
            else
                addTriangle(last - 1, last - 2, last);
        }
        break;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
        if (k >= 2)
            addTriangle(first, last - 1, last);
        break;
    case GL_QUADS:
        if (k % 4 == 3) {
            addTriangle(last - 3, last - 2, last - 1);
            addTriangle(last - 3, last - 1, last);
        }
        break;
    case GL_QUAD_STRIP:
        if (k >= 3 && k % 2 == 1) {
            addTriangle(last - 3, last - 2, last);
            addTriangle(last - 3, last, last - 1);
        }
        break;
    default:
        break;
    }
}

}  // namespace

namespace {

// What every draw needs besides its program: the buffers the batches go out in and the glyph texture.
void makeShared()
{
    if (gl.desktopGl) {
        // A desktop context sizes points from the shader, as GLES always does, only when asked; and
        // rasterises them as GLES does only as sprites.
        constexpr GLenum PROGRAM_POINT_SIZE = 0x8642;
        constexpr GLenum POINT_SPRITE = 0x8861;
        glEnable(PROGRAM_POINT_SIZE);
        glEnable(POINT_SPRITE);
    }
    glGenBuffers(BUFFER_SETS, vertexBuffers);
    glGenBuffers(BUFFER_SETS, indexBuffers);
    glGenBuffers(BUFFER_SETS, keptIndexBuffers);
    for (int set = 0; set < BUFFER_SETS; ++set) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[set]);
        glBufferData(GL_ARRAY_BUFFER, sizeof vertices, nullptr, GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffers[set]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, nullptr, GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, keptIndexBuffers[set]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof keptIndices, nullptr, GL_DYNAMIC_DRAW);
    }
    glyphTexture = makeGlyphTexture();
    glActiveTexture(GL_TEXTURE0);
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    bitmapViewportSide = largest[0] < largest[1] ? largest[0] : largest[1];
    if (gl.viewport[2] == 0)
        glGetIntegerv(GL_VIEWPORT, gl.viewport);
}

}  // namespace

bool ensureReady()
{
    static bool failed = false;
    if (gl.ready || failed)
        return gl.ready;
    // No context yet, or none while the browser has taken it away: try again at the next call.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr || gl.lost)
        return false;
    // Every combination of state the game draws with needs its own program; the plainest one shows
    // whether shaders work here at all.
    Program& first = programs[0];
    if (!makeProgram(0, first)) {
        failed = true;
        return false;
    }
    programCount = 1;
    current = &first;
    gl.desktopGl = std::strncmp(version, "OpenGL ES", 9) != 0;
    makeShared();
    gl.ready = true;
    ++stateGeneration;
    return true;
}

void remakePrograms()
{
    // Each is waited for when next drawn with, as a warmed one is; the old names died with the context.
    for (int i = 0; i < programCount; ++i)
        if (programs[i].name != 0)
            startProgram(programs[i].features, programs[i]);
    current = nullptr;
}

void changeUniformState()
{
    flushBatch();
    ++stateGeneration;
}

void flushBatch()
{
    if (vertexCount == 0 || gl.inPrimitive || recording)
        return;
    if (ensureReady() && useProgramFor(batchKind)) {
        bufferSet = (bufferSet + 1) % BUFFER_SETS;
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[bufferSet]);
        bindVertexLayout();
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertexCount * sizeof(Vertex)), vertices);
        if (batchKind == BATCH_POINTS) {
            glDrawArrays(GL_POINTS, 0, vertexCount);
            ++gl.drawCalls;
        } else if (indexCount > 0) {
            if (batchKind == BATCH_BITMAPS)
                glViewport(0, 0, bitmapViewportSide, bitmapViewportSide);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffers[bufferSet]);
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indexCount * sizeof(GLushort)), indices);
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
            ++gl.drawCalls;
            gl.triangles += unsigned(indexCount / 3);
            if (batchKind == BATCH_BITMAPS)
                glViewport(gl.viewport[0], gl.viewport[1], gl.viewport[2], gl.viewport[3]);
        }
    }
    vertexCount = 0;
    indexCount = 0;
}

// A software WebGL (SwiftShader) spends some 0.4 microseconds on every triangle it is given, whatever its
// size and shading, and even when it draws nothing of it: the ships' engine cones, 44 of 2 048 triangles
// each, cost it 40 ms a frame. Most of those triangles are a fraction of a pixel and hold no pixel centre,
// so GL draws nothing of them; a mesh's draw leaves them out, and those wholly outside the viewport, before
// WebGL sees them. What is drawn is exactly what GL would draw.
void keepForCulling(Mesh& mesh)
{
    mesh.firstPosition = -1;
    mesh.firstIndex = -1;
    mesh.vertexCount = vertexCount;
    if (positionsUsed + vertexCount > POSITION_POOL || indicesUsed + indexCount > INDEX_POOL)
        return;
    mesh.firstPosition = positionsUsed;
    mesh.firstIndex = indicesUsed;
    for (int i = 0; i < vertexCount; ++i)
        std::memcpy(meshPositions[positionsUsed + i], vertices[i].position, sizeof meshPositions[0]);
    std::memcpy(meshIndices + indicesUsed, indices, size_t(indexCount) * sizeof(GLushort));
    positionsUsed += vertexCount;
    indicesUsed += indexCount;
}

// Fills keptIndices with the mesh's triangles that may cover a pixel centre of the viewport under the
// current matrices; returns how many indices that is.
int cullMesh(const Mesh& mesh)
{
    Matrix toClip = topProjection();
    multiply(toClip, topModelview());
    const float* m = toClip.m;
    const float halfWidth = float(gl.viewport[2]) * 0.5f, halfHeight = float(gl.viewport[3]) * 0.5f;
    const float centreX = float(gl.viewport[0]) + halfWidth, centreY = float(gl.viewport[1]) + halfHeight;
    for (int i = 0; i < mesh.vertexCount; ++i) {
        const float* p = meshPositions[mesh.firstPosition + i];
        const float x = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
        const float y = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
        const float z = m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14];
        const float w = m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15];
        // Beyond a plane by more than rounding could account for.
        const float limit = w - std::fabs(w) * 1e-5f;
        outside[i] = (x < -limit ? OUTSIDE_LEFT : 0) | (x > limit ? OUTSIDE_RIGHT : 0)
                     | (y < -limit ? OUTSIDE_BOTTOM : 0) | (y > limit ? OUTSIDE_TOP : 0)
                     | (z < -limit ? OUTSIDE_NEAR : 0) | (z > limit ? OUTSIDE_FAR : 0)
                     | (w > 1e-6f ? 0 : NOT_IN_FRONT);
        if (w > 1e-6f) {
            windowXY[i][0] = x / w * halfWidth + centreX;
            windowXY[i][1] = y / w * halfHeight + centreY;
        }
    }
    const GLushort* triangle = meshIndices + mesh.firstIndex;
    int kept = 0;
    for (int t = 0; t + 2 < mesh.indexCount; t += 3, triangle += 3) {
        const int a = triangle[0], b = triangle[1], c = triangle[2];
        // Wholly beyond one of the planes: clipping leaves nothing.
        if ((outside[a] & outside[b] & outside[c] & OUTSIDE_ANY_PLANE) != 0)
            continue;
        // Wholly in front of the eye: drawn only if a pixel centre may lie inside.
        if (((outside[a] | outside[b] | outside[c]) & NOT_IN_FRONT) == 0) {
            const float minX = std::min(windowXY[a][0], std::min(windowXY[b][0], windowXY[c][0])) - COVERAGE_SLACK;
            const float maxX = std::max(windowXY[a][0], std::max(windowXY[b][0], windowXY[c][0])) + COVERAGE_SLACK;
            const float minY = std::min(windowXY[a][1], std::min(windowXY[b][1], windowXY[c][1])) - COVERAGE_SLACK;
            const float maxY = std::max(windowXY[a][1], std::max(windowXY[b][1], windowXY[c][1])) + COVERAGE_SLACK;
            // Pixel centres lie at whole numbers and a half.
            if (std::floor(maxX - 0.5f) < std::ceil(minX - 0.5f) || std::floor(maxY - 0.5f) < std::ceil(minY - 0.5f))
                continue;
        }
        keptIndices[kept++] = GLushort(a);
        keptIndices[kept++] = GLushort(b);
        keptIndices[kept++] = GLushort(c);
    }
    return kept;
}

namespace {

// Gathers what emit draws as a mesh into WebGL buffers of its own; a mesh recorded for the first time
// also keeps its positions and triangles for culling (keep), one made again has them already.
bool gatherMesh(void (*emit)(const void* context), const void* context, Mesh& mesh, bool keep)
{
    flushBatch();
    if (gl.inPrimitive || !ensureReady())
        return false;
    Matrix& top = gl.modelview[gl.modelviewDepth - 1];
    const Matrix saved = top;
    std::memcpy(top.m, IDENTITY_4, sizeof top.m);
    gl.normalMatrixStale = true;
    batchKind = BATCH_TRIANGLES;
    recording = true;
    emit(context);
    recording = false;
    top = saved;
    gl.normalMatrixStale = true;
    const bool fits = vertexCount > 0 && vertexCount < VERTEX_CAPACITY - PRIMITIVE_ROOM && indexCount > 0;
    if (fits) {
        glGenBuffers(1, &mesh.vertexBuffer);
        glGenBuffers(1, &mesh.indexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount * sizeof(Vertex)), vertices, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount * sizeof(GLushort)), indices, GL_STATIC_DRAW);
        mesh.indexCount = indexCount;
        if (keep)
            keepForCulling(mesh);
    }
    vertexCount = 0;
    indexCount = 0;
    return fits;
}

}  // namespace

bool recordMesh(void (*emit)(const void* context), const void* context, Mesh& mesh)
{
    return gatherMesh(emit, context, mesh, true);
}

bool remakeMesh(void (*emit)(const void* context), const void* context, Mesh& mesh)
{
    return gatherMesh(emit, context, mesh, false);
}

void drawMesh(const Mesh& mesh)
{
    flushBatch();
    if (!ensureReady() || !useProgramFor(BATCH_TRIANGLES))
        return;
    const Uniforms& uniform = current->uniform;
    glUniformMatrix4fv(uniform.modelview, 1, GL_FALSE, topModelview().m);
    glUniformMatrix3fv(uniform.normalMatrix, 1, GL_FALSE, normalMatrix());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    bindVertexLayout();
    int count = mesh.indexCount;
    if (mesh.firstPosition >= 0 && !gl.cullingOff)
        count = cullMesh(mesh);
    if (count == mesh.indexCount) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    } else {
        keptSet = (keptSet + 1) % BUFFER_SETS;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, keptIndexBuffers[keptSet]);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(count * sizeof(GLushort)), keptIndices);
    }
    // The colour, emission and lighting of the moment hold for the whole mesh, as bytes like the rest.
    const auto byte = [](float value) { return float(colorByte(value)) / 255; };
    const float* e = gl.front.emission;
    const bool emits = !faulty(ORB_GL_FAULT_NO_EMISSION);
    glDisableVertexAttribArray(ATTRIBUTE_COLOR);
    glDisableVertexAttribArray(ATTRIBUTE_EMISSION);
    glVertexAttrib4f(ATTRIBUTE_COLOR, byte(gl.color[0]), byte(gl.color[1]), byte(gl.color[2]), byte(gl.color[3]));
    const float kind = float(gl.lighting ? VERTEX_LIT : VERTEX_UNLIT) / 255;
    glVertexAttrib4f(ATTRIBUTE_EMISSION, emits ? byte(e[0]) : 0, emits ? byte(e[1]) : 0, emits ? byte(e[2]) : 0, kind);
    if (count > 0) {
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
        ++gl.drawCalls;
        gl.triangles += unsigned(count / 3);
    }
    glEnableVertexAttribArray(ATTRIBUTE_COLOR);
    glEnableVertexAttribArray(ATTRIBUTE_EMISSION);
    glUniformMatrix4fv(uniform.modelview, 1, GL_FALSE, IDENTITY_4);
    glUniformMatrix3fv(uniform.normalMatrix, 1, GL_FALSE, IDENTITY_3);
}

unsigned char colorByte(float value)
{
    const float clamped = value < 0 ? 0 : value > 1 ? 1 : value;
    return static_cast<unsigned char>(clamped * 255 + 0.5f);
}

void addVertex(float x, float y, float z)
{
    if (vertexCount >= VERTEX_CAPACITY) {
        setError(GL_OUT_OF_MEMORY);
        return;
    }
    Vertex& v = vertices[vertexCount];
    const float object[4] = {x, y, z, 1};
    float eye[4];
    transformPoint(topModelview(), object, eye);
    const float w = eye[3] != 0 ? eye[3] : 1;
    v.position[0] = eye[0] / w;
    v.position[1] = eye[1] / w;
    v.position[2] = eye[2] / w;

    // A colour or normal given only before the first vertex, lost for the others: the fault tests need it.
    const bool lose = faulty(ORB_GL_FAULT_ONE_VERTEX_ATTRIBUTES) && gl.primitiveCount > 0;
    static const float defaultNormal[3] = {0, 0, 1};
    static const float defaultColor[4] = {1, 1, 1, 1};
    const float* n = lose && !gl.normalSetInPrimitive ? defaultNormal : gl.normal;
    const float* c = lose && !gl.colorSetInPrimitive ? defaultColor : gl.color;
    const float* normals = normalMatrix();
    for (int i = 0; i < 3; ++i)
        v.normal[i] = normals[i] * n[0] + normals[3 + i] * n[1] + normals[6 + i] * n[2];
    for (int i = 0; i < 4; ++i)
        v.color[i] = colorByte(c[i]);
    const bool emits = !faulty(ORB_GL_FAULT_NO_EMISSION);
    for (int i = 0; i < 3; ++i)
        v.emission[i] = emits ? colorByte(gl.front.emission[i]) : 0;
    v.kind = gl.lighting ? VERTEX_LIT : VERTEX_UNLIT;
    v.texCoord[0] = gl.texCoord[0];
    v.texCoord[1] = gl.texCoord[1];
    v.pointSize = gl.pointSize;
    gl.colorSetInPrimitive = false;
    gl.normalSetInPrimitive = false;

    ++vertexCount;
    ++gl.primitiveCount;
    if (batchKind != BATCH_POINTS)
        assemble();
}

void addBitmapRectangle(float left, float bottom, float width, float height, float depth, const float* color,
                        float textureLeft, float textureBottom, float textureWidth, float textureHeight)
{
    startPrimitiveRoom(BATCH_BITMAPS);
    if (vertexCount + 4 > VERTEX_CAPACITY)
        return;
    const float toNdc = 2.0f / float(bitmapViewportSide);
    const float ndcZ = depth * 2 - 1;
    const float xs[4] = {left, left + width, left + width, left};
    const float ys[4] = {bottom, bottom, bottom + height, bottom + height};
    const float ss[4] = {textureLeft, textureLeft + textureWidth, textureLeft + textureWidth, textureLeft};
    const float ts[4] = {textureBottom, textureBottom, textureBottom + textureHeight, textureBottom + textureHeight};
    const int first = vertexCount;
    for (int i = 0; i < 4; ++i) {
        Vertex& v = vertices[vertexCount++];
        v.position[0] = xs[i] * toNdc - 1;
        v.position[1] = ys[i] * toNdc - 1;
        v.position[2] = ndcZ;
        v.normal[0] = v.normal[1] = 0;
        v.normal[2] = 1;
        for (int c = 0; c < 4; ++c)
            v.color[c] = colorByte(color[c]);
        v.emission[0] = v.emission[1] = v.emission[2] = 0;
        v.kind = VERTEX_BITMAP;
        v.texCoord[0] = ss[i];
        v.texCoord[1] = ts[i];
        v.pointSize = 1;
    }
    addTriangle(first, first + 1, first + 2);
    addTriangle(first, first + 2, first + 3);
}

}  // namespace orbgl

using namespace orbgl;

extern "C" {

void orbGlBegin(GLenum mode)
{
    // Lines are taken but not drawn: the game draws none.
    if (gl.inPrimitive || mode > GL_POLYGON) {
        setError(gl.inPrimitive ? GL_INVALID_OPERATION : GL_INVALID_ENUM);
        return;
    }
    startPrimitiveRoom(mode == GL_POINTS ? BATCH_POINTS : BATCH_TRIANGLES);
    gl.inPrimitive = true;
    gl.primitive = mode;
    gl.primitiveStart = vertexCount;
    gl.primitiveCount = 0;
    gl.colorSetInPrimitive = false;
    gl.normalSetInPrimitive = false;
}

void orbGlEnd()
{
    if (!gl.inPrimitive) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    gl.inPrimitive = false;
}

void orbGlVertex2f(GLfloat x, GLfloat y)
{
    orbGlVertex3f(x, y, 0);
}

void orbGlVertex2i(GLint x, GLint y)
{
    orbGlVertex3f(GLfloat(x), GLfloat(y), 0);
}

void orbGlVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    // Outside glBegin/glEnd a vertex does nothing.
    if (gl.inPrimitive)
        addVertex(x, y, z);
}

void orbGlClear(GLbitfield mask)
{
    flushBatch();
    if (ensureReady())
        glClear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

void orbGlFlush()
{
    flushBatch();
    if (ensureReady())
        glFlush();
}

void orbGlFinish()
{
    flushBatch();
    if (ensureReady())
        glFinish();
}

void orbGlReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels)
{
    flushBatch();
    if (ensureReady())
        glReadPixels(x, y, width, height, format, type, pixels);
}

void orbGlWarmPrograms()
{
    if (gl.lost || !ensureReady())
        return;
    bool started = false;
    for (const unsigned features : WARM_FEATURES)
        if (findProgram(features) == nullptr) {
            startProgram(features, freeSlot());
            started = true;
        }
    // A browser may keep the commands until something is drawn: send them on now.
    if (started)
        glFlush();
}

void orbGlContextLost()
{
    gl.lost = true;
    gl.ready = false;
}

void orbGlContextRestored()
{
    if (!gl.lost)
        return;
    gl.lost = false;
    // The loss's own error is no fault of the game's.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // Never drawn before the loss: the first draw makes everything, as at the start.
    if (programCount == 0)
        return;
    // What was gathered while the context was lost belongs to frames never shown.
    vertexCount = 0;
    indexCount = 0;
    remakePrograms();
    makeShared();
    gl.ready = true;
    remakeTextures();
    remakeMeshes();
    setPassedOnState();
    ++stateGeneration;
}

unsigned long orbGlTakeDrawCallCount()
{
    const unsigned long count = gl.drawCalls;
    gl.drawCalls = 0;
    return count;
}

unsigned long orbGlTakeTriangleCount()
{
    const unsigned long count = gl.triangles;
    gl.triangles = 0;
    return count;
}

}  // extern "C"
