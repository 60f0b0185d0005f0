/*
 * Keeps the modelview and projection matrix stacks in the shared gl state as column-major 4 x 4
 * floats and implements the GL and GLU matrix calls on them. Every change first goes through
 * beforeChange: for the projection it calls changeUniformState, and for the modelview it marks the
 * cached normal matrix stale. The edit then lands on the top of the stack that gl.matrixMode
 * selects. Builders such as translate, rotate, ortho, frustum, perspective and lookAt make a
 * matrix and multiply it onto the current one from the right, so the last call made is the first
 * applied to a vertex. normalMatrix rebuilds its inverse only when the modelview has changed.
 */
#include "platform/web/gl/layer.h"

#include <cmath>
#include <cstring>

namespace orbgl {
namespace {

constexpr double PI = 3.14159265358979323846;

// Column-major as in GL: element column * 4 + row, so a translation sits in elements 12 to 14.
const Matrix IDENTITY = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// The projection is read whole by the shader; the modelview is applied to each vertex as it is gathered.
void beforeChange()
{
    if (gl.matrixMode == GL_PROJECTION)
        changeUniformState();
    else
        gl.normalMatrixStale = true;
}

// beforeChange runs before the multiply so that whatever depends on the old matrix is dealt with
// while the old matrix still holds.
void multiplyCurrent(const Matrix& by)
{
    beforeChange();
    multiply(currentMatrix(), by);
}

// Multiplies the current matrix by one given in doubles, as GLU's view functions hand theirs to GL.
void multiplyCurrent(const double* by)
{
    // Narrowing to float keeps the column-major order and drops only precision.
    Matrix m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = float(by[i]);
    multiplyCurrent(m);
}

void normalise(double* v)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is left as it is rather than divided by zero; lookAt with eye equal to center
    // leaves forward at zero.
    if (length == 0)
        return;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

// Right-handed: a = (1,0,0) and b = (0,1,0) give out = (0,0,1). out must not alias a or b, because
// out[0] is written before a and b are read again.
void cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

// Any mode other than GL_PROJECTION selects the modelview. Pop never takes a depth below 1, so
// index depth - 1 stays valid.
Matrix& currentMatrix()
{
    if (gl.matrixMode == GL_PROJECTION)
        return gl.projection[gl.projectionDepth - 1];
    return gl.modelview[gl.modelviewDepth - 1];
}

const Matrix& topModelview()
{
    return gl.modelview[gl.modelviewDepth - 1];
}

const Matrix& topProjection()
{
    return gl.projection[gl.projectionDepth - 1];
}

// Computes target = target * by, so by acts on points first. With target a translation by (5,0,0)
// and by a scale of 2, the point (1,0,0,1) becomes 2 and then 7.
void multiply(Matrix& target, const Matrix& by)
{
    Matrix product;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += target.m[k * 4 + row] * by.m[column * 4 + k];
            product.m[column * 4 + row] = sum;
        }
    // The sums go into a separate matrix because every entry of target is still needed by later
    // sums.
    target = product;
}

// out = matrix * in, with in holding x, y, z and w. When w is 0, the translation column drops out.
// out must not overlap in.
void transformPoint(const Matrix& matrix, const float* in, float* out)
{
    const float* m = matrix.m;
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}

// Normals go through the inverse of the modelview's upper 3 x 3, taken on the right, as GL does: stored
// here so that column i of the result is multiplied by the normal's component i.
const float* normalMatrix()
{
    // The cache holds until beforeChange marks it stale after a modelview change, which includes a
    // pop.
    if (!gl.normalMatrixStale)
        return gl.normalMatrix;
    const float* m = topModelview().m;
    const double a = m[0], b = m[4], c = m[8];
    const double d = m[1], e = m[5], f = m[9];
    const double g = m[2], h = m[6], i = m[10];
    // Cofactor expansion along the first row of the 3 x 3.
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A singular modelview, such as one scaled by 0, gives s = 0 and an all-zero normal matrix
    // instead of a division by zero.
    const double s = det != 0 ? 1 / det : 0;
    // The inverse's rows, transposed, so normal' = sum over k of normal[k] * column k.
    const double inverse[9] = {(e * i - f * h) * s, (c * h - b * i) * s, (b * f - c * e) * s,
                               (f * g - d * i) * s, (a * i - c * g) * s, (c * d - a * f) * s,
                               (d * h - e * g) * s, (b * g - a * h) * s, (a * e - b * d) * s};
    // normal'_j = sum_k normal_k * inverse[k][j] (a row vector times the inverse).
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            gl.normalMatrix[k * 3 + j] = float(inverse[k * 3 + j]);
    gl.normalMatrixStale = false;
    return gl.normalMatrix;
}

}  // namespace orbgl

using namespace orbgl;

extern "C" {

// GL_TEXTURE raises no error but leaves gl.matrixMode as it was, so later matrix calls still act
// on the previous stack.
void orbGlMatrixMode(GLenum mode)
{
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION)
        gl.matrixMode = mode;
    else if (mode != GL_TEXTURE)  // the texture matrix stays the identity
        setError(GL_INVALID_ENUM);
}

void orbGlLoadIdentity()
{
    beforeChange();
    currentMatrix() = IDENTITY;
}

void orbGlLoadMatrixf(const GLfloat* matrix)
{
    beforeChange();
    // Takes 16 floats in column-major order, as GL does.
    std::memcpy(currentMatrix().m, matrix, sizeof(float) * 16);
}

void orbGlMultMatrixf(const GLfloat* matrix)
{
    Matrix m;
    std::memcpy(m.m, matrix, sizeof m.m);
    multiplyCurrent(m);
}

void orbGlMultMatrixd(const GLdouble* matrix)
{
    multiplyCurrent(matrix);
}

void orbGlPushMatrix()
{
    // depth is a reference, so the increment below updates the chosen stack's own count.
    int& depth = gl.matrixMode == GL_PROJECTION ? gl.projectionDepth : gl.modelviewDepth;
    const int limit = gl.matrixMode == GL_PROJECTION ? PROJECTION_STACK_DEPTH : MODELVIEW_STACK_DEPTH;
    Matrix* stack = gl.matrixMode == GL_PROJECTION ? gl.projection : gl.modelview;
    // When the stack is full, only the error is recorded and the stack is left unchanged.
    if (depth >= limit) {
        setError(GL_STACK_OVERFLOW);
        return;
    }
    // The new top starts as a copy, so the visible matrix is the same and no beforeChange is
    // needed.
    stack[depth] = stack[depth - 1];
    ++depth;
}

void orbGlPopMatrix()
{
    int& depth = gl.matrixMode == GL_PROJECTION ? gl.projectionDepth : gl.modelviewDepth;
    // The bottom matrix is never popped; popping it sets GL_STACK_UNDERFLOW instead.
    if (depth <= 1) {
        setError(GL_STACK_UNDERFLOW);
        return;
    }
    // Dropping the top exposes a different matrix, so the same change handling as any other edit
    // applies.
    beforeChange();
    --depth;
}

void orbGlTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    Matrix m = IDENTITY;
    // Translation goes in the last column: translate(1,2,3) sends the origin to (1,2,3).
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    multiplyCurrent(m);
}

void orbGlScalef(GLfloat x, GLfloat y, GLfloat z)
{
    Matrix m = IDENTITY;
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    multiplyCurrent(m);
}

void orbGlRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    double axis[3] = {x, y, z};
    // A zero axis returns silently, with no error and no change.
    if (axis[0] == 0 && axis[1] == 0 && axis[2] == 0)
        return;
    normalise(axis);
    const double radians = angle * PI / 180;
    const double c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    const double ax = axis[0], ay = axis[1], az = axis[2];
    // Rodrigues' rotation, listed by column. For 90 degrees about z, c = 0, s = 1 and t = 1, so
    // column 0 is (0,1,0): x turns toward y, counter-clockwise.
    const double m[16] = {t * ax * ax + c,      t * ax * ay + s * az, t * ax * az - s * ay, 0,
                          t * ax * ay - s * az, t * ay * ay + c,      t * ay * az + s * ax, 0,
                          t * ax * az + s * ay, t * ay * az - s * ax, t * az * az + c,      0,
                          0,                    0,                    0,                    1};
    multiplyCurrent(m);
}

void orbGlOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)
{
    // A zero extent on any axis would divide by zero, so it becomes GL_INVALID_VALUE.
    if (left == right || bottom == top || zNear == zFar) {
        setError(GL_INVALID_VALUE);
        return;
    }
    // Maps left..right to -1..1. For example, ortho(0, 640, ...) sends x = 640 to 2/640 * 640 - 1
    // = 1. z is flipped, so -zNear lands on -1.
    const double m[16] = {2 / (right - left), 0, 0, 0,
                          0, 2 / (top - bottom), 0, 0,
                          0, 0, -2 / (zFar - zNear), 0,
                          -(right + left) / (right - left), -(top + bottom) / (top - bottom),
                          -(zFar + zNear) / (zFar - zNear), 1};
    multiplyCurrent(m);
}

void orbGlFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)
{
    // Both planes must lie in front of the eye.
    if (zNear <= 0 || zFar <= 0 || left == right || bottom == top || zNear == zFar) {
        setError(GL_INVALID_VALUE);
        return;
    }
    // Eye z = -zNear gives clip z = -zNear and w = zNear, so depth -1. Eye z = -zFar gives depth
    // +1.
    const double m[16] = {2 * zNear / (right - left), 0, 0, 0,
                          0, 2 * zNear / (top - bottom), 0, 0,
                          (right + left) / (right - left), (top + bottom) / (top - bottom),
                          -(zFar + zNear) / (zFar - zNear), -1,
                          0, 0, -2 * zFar * zNear / (zFar - zNear), 0};
    multiplyCurrent(m);
}

void orbGlViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    // A negative size is refused. Zero is accepted.
    if (width < 0 || height < 0) {
        setError(GL_INVALID_VALUE);
        return;
    }
    // The viewport is recorded even without a ready context, so setPassedOnState can apply it
    // later.
    changeUniformState();
    gl.viewport[0] = x;
    gl.viewport[1] = y;
    gl.viewport[2] = width;
    gl.viewport[3] = height;
    if (ensureReady())
        glViewport(x, y, width, height);
}

void orbGluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    const double half = fovy / 2 * PI / 180;
    const double depth = zFar - zNear;
    const double sine = std::sin(half);
    // Degenerate input returns silently, unlike orbGlOrtho, which records GL_INVALID_VALUE.
    if (depth == 0 || sine == 0 || aspect == 0)
        return;
    // With fovy = 90, half is 45 degrees and the cotangent is 1. An aspect of 2 then scales x by
    // 0.5.
    const double cotangent = std::cos(half) / sine;
    const double m[16] = {cotangent / aspect, 0, 0, 0,
                          0, cotangent, 0, 0,
                          0, 0, -(zFar + zNear) / depth, -1,
                          0, 0, -2 * zNear * zFar / depth, 0};
    multiplyCurrent(m);
}

void orbGluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top)
{
    orbGlOrtho(left, right, bottom, top, -1, 1);
}

// With eye (0,0,5), center at the origin and up (0,1,0): forward = (0,0,-1), side = (1,0,0) and
// trueUp = (0,1,0). The rotation is the identity, and the move shifts z by -5.
void orbGluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
                  GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ)
{
    double forward[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    const double up[3] = {upX, upY, upZ};
    normalise(forward);
    double side[3];
    cross(forward, up, side);
    normalise(side);
    double trueUp[3];
    cross(side, forward, trueUp);
    // side, trueUp and -forward are the rows of the rotation, written here column by column.
    const double m[16] = {side[0], trueUp[0], -forward[0], 0,
                          side[1], trueUp[1], -forward[1], 0,
                          side[2], trueUp[2], -forward[2], 0,
                          0,       0,         0,           1};
    multiplyCurrent(m);
    const double move[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -eyeX, -eyeY, -eyeZ, 1};
    // Multiplied after the rotation, so vertices move by -eye first and are rotated second.
    multiplyCurrent(move);
}

}  // extern "C"
