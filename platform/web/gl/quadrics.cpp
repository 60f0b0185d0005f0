#include "platform/web/gl/layer.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

// GLU's quadric settings: how normals are given and whether texture coordinates are.
struct OrbGluQuadric {
    bool used;
    GLenum normals;
    bool textureCoords;
};

namespace orbgl {
namespace {

constexpr double PI = 3.14159265358979323846;

// Quadrics come from a small fixed pool; the game makes one for its whole run.
constexpr int MAX_QUADRICS = 8;
OrbGluQuadric quadrics[MAX_QUADRICS];

// As many slices and stacks as the caches below hold.
constexpr int MAX_DIVISIONS = 256;

// The sines and cosines around the axis, i from 0 to slices, in single precision as GLU keeps them; the
// last equals the first, so the seam closes exactly.
void sliceAngles(int slices, float* sines, float* cosines)
{
    for (int i = 0; i < slices; ++i) {
        const double angle = 2 * PI * i / slices;
        sines[i] = float(std::sin(angle));
        cosines[i] = float(std::cos(angle));
    }
    sines[slices] = sines[0];
    cosines[slices] = cosines[0];
}

// A quadric's shape and settings: what a recorded mesh stands for.
struct Shape {
    bool sphere;
    double base, top, height;  // a sphere's radius in base
    int slices, stacks;
    GLenum normals;
    bool textureCoords;

    bool operator==(const Shape& other) const
    {
        return sphere == other.sphere && base == other.base && top == other.top && height == other.height &&
               slices == other.slices && stacks == other.stacks && normals == other.normals &&
               textureCoords == other.textureCoords;
    }
};

// The shapes drawn so far, each recorded once into a mesh: the game draws five (four engine cones share
// one, three planets of two radii). Past the cap, a shape is drawn vertex by vertex every time.
constexpr int MAX_MESHES = 16;
struct RecordedShape {
    Shape shape;
    Mesh mesh;
    // GLU gives each vertex its normal and texture coordinates, so the last ones stay current after the
    // shape: the game's particles are lit with the normal the last planet leaves.
    float lastNormal[3];
    float lastTexCoord[2];
};

void drawRecorded(const RecordedShape& shape)
{
    drawMesh(shape.mesh);
    if (shape.shape.normals != GLU_NONE)
        orbGlNormal3f(shape.lastNormal[0], shape.lastNormal[1], shape.lastNormal[2]);
    if (shape.shape.textureCoords)
        orbGlTexCoord2f(shape.lastTexCoord[0], shape.lastTexCoord[1]);
}
RecordedShape recorded[MAX_MESHES];
int recordedCount = 0;

void quadricVertex(const OrbGluQuadric* quadric, float nx, float ny, float nz, float s, float t, float x, float y,
                   float z)
{
    if (quadric->normals != GLU_NONE)
        orbGlNormal3f(nx, ny, nz);
    if (quadric->textureCoords)
        orbGlTexCoord2f(s, t);
    orbGlVertex3f(x, y, z);
}

// A sphere about the origin, pole on +z, as GLU builds it: one quad strip per stack from the +z pole down,
// each running around the axis from +y toward +x with the lower ring's vertex first, so the outside faces
// front.
void emitSphere(const void* context)
{
    const Shape& shape = *static_cast<const Shape*>(context);
    const OrbGluQuadric quadric = {true, shape.normals, shape.textureCoords};
    const int slices = shape.slices, stacks = shape.stacks;
    float sines[MAX_DIVISIONS + 1], cosines[MAX_DIVISIONS + 1];
    sliceAngles(slices, sines, cosines);
    float ringSines[MAX_DIVISIONS + 1], ringCosines[MAX_DIVISIONS + 1];
    for (int j = 0; j <= stacks; ++j) {
        const double angle = PI * j / stacks;
        ringSines[j] = float(std::sin(angle));
        ringCosines[j] = float(std::cos(angle));
    }
    ringSines[0] = 0;
    ringSines[stacks] = 0;
    ringCosines[0] = 1;
    ringCosines[stacks] = -1;
    const float r = float(shape.base);
    for (int j = 0; j < stacks; ++j) {
        orbGlBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            const float s = 1 - float(i) / slices;
            for (int ring : {j + 1, j}) {
                const float ringRadius = r * ringSines[ring];
                quadricVertex(&quadric, sines[i] * ringSines[ring], cosines[i] * ringSines[ring],
                              ringCosines[ring], s, 1 - float(ring) / stacks, ringRadius * sines[i],
                              ringRadius * cosines[i], r * ringCosines[ring]);
            }
        }
        orbGlEnd();
    }
}

// A cone or cylinder along +z from the base radius at z = 0 to the top radius at z = height, open at both
// ends, as GLU builds it: one quad strip per stack from z = 0 up, each ring's lower vertex first.
void emitCylinder(const void* context)
{
    const Shape& shape = *static_cast<const Shape*>(context);
    const OrbGluQuadric quadric = {true, shape.normals, shape.textureCoords};
    const int slices = shape.slices, stacks = shape.stacks;
    const double base = shape.base, top = shape.top, height = shape.height;
    float sines[MAX_DIVISIONS + 1], cosines[MAX_DIVISIONS + 1];
    sliceAngles(slices, sines, cosines);
    // The side's slope tilts every normal toward the narrow end.
    const float length = float(std::sqrt(height * height + (base - top) * (base - top)));
    const float normalZ = length > 0 ? float(base - top) / length : 0;
    const float normalXY = length > 0 ? float(height) / length : 1;
    const float delta = float(base - top);
    for (int j = 0; j < stacks; ++j) {
        const float zLow = float(j) * float(height) / stacks;
        const float zHigh = float(j + 1) * float(height) / stacks;
        const float radiusLow = float(base) - delta * (float(j) / stacks);
        const float radiusHigh = float(base) - delta * (float(j + 1) / stacks);
        orbGlBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            const float s = 1 - float(i) / slices;
            const float nx = normalXY * sines[i], ny = normalXY * cosines[i];
            quadricVertex(&quadric, nx, ny, normalZ, s, float(j) / stacks, radiusLow * sines[i],
                          radiusLow * cosines[i], zLow);
            quadricVertex(&quadric, nx, ny, normalZ, s, float(j + 1) / stacks, radiusHigh * sines[i],
                          radiusHigh * cosines[i], zHigh);
        }
        orbGlEnd();
    }
}

// Draws a shape from its mesh, recording the mesh the first time; vertex by vertex when it has none.
void drawShape(const Shape& shape, void (*emit)(const void*))
{
    for (int i = 0; i < recordedCount; ++i)
        if (recorded[i].shape == shape) {
            drawRecorded(recorded[i]);
            return;
        }
    RecordedShape& next = recorded[recordedCount];
    if (!gl.inPrimitive && recordedCount < MAX_MESHES && recordMesh(emit, &shape, next.mesh)) {
        next.shape = shape;
        std::memcpy(next.lastNormal, gl.normal, sizeof next.lastNormal);
        std::memcpy(next.lastTexCoord, gl.texCoord, sizeof next.lastTexCoord);
        ++recordedCount;
        drawRecorded(next);
        return;
    }
    emit(&shape);
}

}  // namespace

void remakeMeshes()
{
    // Recording draws the shape's vertices, each with its normal and texture coordinates: the current ones
    // the game set stay as they were.
    float normal[3], texCoord[2];
    std::memcpy(normal, gl.normal, sizeof normal);
    std::memcpy(texCoord, gl.texCoord, sizeof texCoord);
    for (int i = 0; i < recordedCount; ++i) {
        RecordedShape& shape = recorded[i];
        remakeMesh(shape.shape.sphere ? emitSphere : emitCylinder, &shape.shape, shape.mesh);
    }
    std::memcpy(gl.normal, normal, sizeof normal);
    std::memcpy(gl.texCoord, texCoord, sizeof texCoord);
}

}  // namespace orbgl

using namespace orbgl;

extern "C" {

GLUquadric* orbGluNewQuadric()
{
    for (OrbGluQuadric& quadric : quadrics)
        if (!quadric.used) {
            quadric = {true, GLU_SMOOTH, false};
            return &quadric;
        }
    return nullptr;
}

void orbGluDeleteQuadric(GLUquadric* quadric)
{
    if (quadric != nullptr)
        quadric->used = false;
}

void orbGluQuadricNormals(GLUquadric* quadric, GLenum normals)
{
    // Flat normals are drawn smooth: the game asks for smooth ones.
    if (normals == GLU_SMOOTH || normals == GLU_FLAT || normals == GLU_NONE)
        quadric->normals = normals;
}

void orbGluQuadricTexture(GLUquadric* quadric, GLboolean textureCoords)
{
    quadric->textureCoords = textureCoords != GL_FALSE;
}

void orbGluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks)
{
    if (quadric == nullptr || slices < 2 || stacks < 1 || radius < 0)
        return;
    const Shape shape = {true, radius, 0, 0, slices < MAX_DIVISIONS ? slices : MAX_DIVISIONS,
                         stacks < MAX_DIVISIONS ? stacks : MAX_DIVISIONS, quadric->normals, quadric->textureCoords};
    drawShape(shape, emitSphere);
}

void orbGluCylinder(GLUquadric* quadric, GLdouble base, GLdouble top, GLdouble height, GLint slices, GLint stacks)
{
    if (quadric == nullptr || slices < 2 || stacks < 1 || base < 0 || top < 0 || height < 0)
        return;
    const Shape shape = {false, base, top, height, slices < MAX_DIVISIONS ? slices : MAX_DIVISIONS,
                         stacks < MAX_DIVISIONS ? stacks : MAX_DIVISIONS, quadric->normals, quadric->textureCoords};
    drawShape(shape, emitCylinder);
}

}  // extern "C"
