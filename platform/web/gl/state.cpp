/*
 * Holds the rest of the fixed-function state: current normal, colour and texture coordinate,
 * materials, light 0, the light model, capabilities, and the settings WebGL keeps itself, plus
 * queries and the error flag. It handles state in three ways. State the shader reads whole changes
 * through the setUniform helpers, which call changeUniformState only when the value actually
 * differs. Per-vertex values are stored directly. WebGL's own settings flush the batch, are
 * recorded in gl.passedOn, and are sent to WebGL when ensureReady succeeds; setPassedOnState
 * replays them. The first error recorded is kept until orbGlGetError reads it.
 */
#include "platform/web/gl/layer.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace orbgl {
namespace {

bool same(const float* a, const float* b, int count)
{
    // Compares bit patterns, not float values, so 0.0 and -0.0 count as a change.
    return std::memcmp(a, b, sizeof(float) * count) == 0;
}

// Sets four floats of state that the shader reads whole, drawing the batch first if they change.
void setUniformColor(float* target, const float* value)
{
    if (!same(target, value, 4)) {
        changeUniformState();
        std::memcpy(target, value, sizeof(float) * 4);
    }
}

void setUniformFlag(bool& target, bool value)
{
    // A set to the same value leaves uniform state untouched.
    if (target != value) {
        changeUniformState();
        target = value;
    }
}

void setUniformEnum(GLenum& target, GLenum value)
{
    if (target != value) {
        changeUniformState();
        target = value;
    }
}

// The colour material copies the current colour into the material it tracks, as GL does on every colour.
void trackColor()
{
    // Copies nothing unless colour material is on. Modes other than ambient and diffuse leave both
    // materials as they are.
    if (!gl.colorMaterial)
        return;
    const bool ambient = gl.colorMaterialMode == GL_AMBIENT || gl.colorMaterialMode == GL_AMBIENT_AND_DIFFUSE;
    const bool diffuse = gl.colorMaterialMode == GL_DIFFUSE || gl.colorMaterialMode == GL_AMBIENT_AND_DIFFUSE;
    for (Material* material : {&gl.front, &gl.back}) {
        // GL_FRONT skips the back material and GL_BACK skips the front; GL_FRONT_AND_BACK updates
        // both.
        if ((material == &gl.front && gl.colorMaterialFace == GL_BACK) ||
            (material == &gl.back && gl.colorMaterialFace == GL_FRONT))
            continue;
        // The shader takes the colour per vertex; the copy matters once colour material is switched off.
        if (ambient)
            std::memcpy(material->ambient, gl.color, sizeof gl.color);
        if (diffuse)
            std::memcpy(material->diffuse, gl.color, sizeof gl.color);
    }
}

// values must hold four floats for colour names and one for GL_SHININESS.
void setMaterial(Material& material, GLenum name, const GLfloat* values)
{
    switch (name) {
    case GL_AMBIENT:
        setUniformColor(material.ambient, values);
        break;
    case GL_DIFFUSE:
        setUniformColor(material.diffuse, values);
        break;
    case GL_AMBIENT_AND_DIFFUSE:
        setUniformColor(material.ambient, values);
        setUniformColor(material.diffuse, values);
        break;
    case GL_SPECULAR:
        setUniformColor(material.specular, values);
        break;
    case GL_EMISSION:
        // The front emission travels with each vertex; the back one is read whole.
        if (&material == &gl.front)
            std::memcpy(material.emission, values, sizeof material.emission);
        else
            setUniformColor(material.emission, values);
        break;
    case GL_SHININESS:
        // Shininess outside 0..128 is refused, and the old value stays.
        if (values[0] < 0 || values[0] > 128) {
            setError(GL_INVALID_VALUE);
        } else if (material.shininess != values[0]) {
            changeUniformState();
            material.shininess = values[0];
        }
        break;
    default:
        setError(GL_INVALID_ENUM);
        break;
    }
}

// Returns the flag behind a capability, or nullptr for any other cap, including GL_SCISSOR_TEST
// and GL_POINT_SMOOTH.
bool* capability(GLenum cap)
{
    switch (cap) {
    case GL_LIGHTING: return &gl.lighting;
    case GL_LIGHT0: return &gl.light0Enabled;
    case GL_COLOR_MATERIAL: return &gl.colorMaterial;
    case GL_TEXTURE_2D: return &gl.texture2D;
    case GL_TEXTURE_GEN_S: return &gl.texGenS;
    case GL_TEXTURE_GEN_T: return &gl.texGenT;
    case GL_NORMALIZE: return &gl.normalize;
    case GL_DEPTH_TEST: return &gl.depthTest;
    case GL_BLEND: return &gl.blend;
    case GL_CULL_FACE: return &gl.cullFace;
    default: return nullptr;
    }
}

// The capabilities WebGL keeps itself.
bool passedOn(GLenum cap)
{
    return cap == GL_DEPTH_TEST || cap == GL_BLEND || cap == GL_CULL_FACE || cap == GL_SCISSOR_TEST;
}

void setCapability(GLenum cap, bool on)
{
    // Scissor has no flag of its own, so its state is kept with the passed-on settings for replay.
    if (cap == GL_SCISSOR_TEST)
        gl.passedOn.scissorTest = on;
    if (passedOn(cap)) {
        // The batch is drawn before the WebGL setting changes, so vertices already queued use the
        // old setting.
        flushBatch();
        if (ensureReady())
            on ? glEnable(cap) : glDisable(cap);
    }
    bool* flag = capability(cap);
    if (flag == nullptr) {
        // GL_POINT_SMOOTH is accepted and ignored. Scissor is valid without a flag. Any other
        // unknown cap is GL_INVALID_ENUM.
        if (!passedOn(cap) && cap != GL_POINT_SMOOTH)
            setError(GL_INVALID_ENUM);
        return;
    }
    // Lighting travels with each vertex; the rest is read whole by the shader.
    if (cap == GL_LIGHTING)
        *flag = on;
    else
        setUniformFlag(*flag, on);
    // Turning colour material on copies the current colour into the tracked material at once.
    if (cap == GL_COLOR_MATERIAL && on)
        trackColor();
}

}  // namespace

void setError(GLenum error)
{
    // Later errors are dropped while one is still unread.
    if (gl.error == GL_NO_ERROR)
        gl.error = error;
}

// Brings WebGL in line with the recorded state. Depth test, blend and cull come from gl's own
// flags, and scissor comes from gl.passedOn.
void setPassedOnState()
{
    const PassedOn& p = gl.passedOn;
    const std::initializer_list<std::pair<GLenum, bool>> capabilities = {
        {GL_DEPTH_TEST, gl.depthTest}, {GL_BLEND, gl.blend}, {GL_CULL_FACE, gl.cullFace},
        {GL_SCISSOR_TEST, p.scissorTest}};
    for (const auto& [cap, on] : capabilities)
        on ? glEnable(cap) : glDisable(cap);
    glBlendFunc(p.blendSource, p.blendDestination);
    glDepthFunc(p.depthFunc);
    glDepthMask(p.depthMask);
    glCullFace(p.cullFaceMode);
    glFrontFace(p.frontFace);
    glClearColor(p.clearColor[0], p.clearColor[1], p.clearColor[2], p.clearColor[3]);
    glClearDepthf(p.clearDepth);
    glViewport(gl.viewport[0], gl.viewport[1], gl.viewport[2], gl.viewport[3]);
}

}  // namespace orbgl

using namespace orbgl;

extern "C" {

void orbGlNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    gl.normal[0] = x;
    gl.normal[1] = y;
    gl.normal[2] = z;
    // The normal is stored as given, not transformed or normalised here.
    gl.normalSetInPrimitive = true;
}

void orbGlColor3f(GLfloat red, GLfloat green, GLfloat blue)
{
    // Alpha defaults to 1.
    orbGlColor4f(red, green, blue, 1);
}

void orbGlColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    gl.color[0] = red;
    gl.color[1] = green;
    gl.color[2] = blue;
    gl.color[3] = alpha;
    gl.colorSetInPrimitive = true;
    // Colour material follows every colour, as in GL.
    trackColor();
}

void orbGlTexCoord2f(GLfloat s, GLfloat t)
{
    gl.texCoord[0] = s;
    gl.texCoord[1] = t;
}

void orbGlMaterialfv(GLenum face, GLenum name, const GLfloat* values)
{
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) {
        setError(GL_INVALID_ENUM);
        return;
    }
    // Two separate tests, so GL_FRONT_AND_BACK sets both materials.
    if (face != GL_BACK)
        setMaterial(gl.front, name, values);
    if (face != GL_FRONT)
        setMaterial(gl.back, name, values);
}

void orbGlMaterialf(GLenum face, GLenum name, GLfloat value)
{
    // The single value is passed as a one-element array.
    orbGlMaterialfv(face, name, &value);
}

void orbGlLightfv(GLenum light, GLenum name, const GLfloat* values)
{
    // Only light 0 is supported; any other light is GL_INVALID_ENUM.
    if (light != GL_LIGHT0) {
        setError(GL_INVALID_ENUM);
        return;
    }
    Light& l = gl.light0;
    switch (name) {
    case GL_AMBIENT:
        setUniformColor(l.ambient, values);
        break;
    case GL_DIFFUSE:
        setUniformColor(l.diffuse, values);
        break;
    case GL_SPECULAR:
        setUniformColor(l.specular, values);
        break;
    case GL_POSITION: {
        // A light's position is fixed in eye coordinates by the modelview matrix of the moment.
        float eye[4];
        // Uses the modelview top whatever the matrix mode is. A w of 0 keeps the position a
        // direction, unaffected by translation.
        transformPoint(topModelview(), values, eye);
        setUniformColor(l.position, eye);
        break;
    }
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
        // Called even when the value is unchanged.
        changeUniformState();
        // GL numbers the three attenuations consecutively, so constant, linear and quadratic land
        // in slots 0, 1 and 2.
        l.attenuation[name - GL_CONSTANT_ATTENUATION] = values[0];
        break;
    default:
        setError(GL_INVALID_ENUM);
        break;
    }
}

void orbGlLightModeli(GLenum name, GLint value)
{
    if (name == GL_LIGHT_MODEL_TWO_SIDE)
        setUniformFlag(gl.twoSide, value != 0);
    else if (name == GL_LIGHT_MODEL_LOCAL_VIEWER)
        setUniformFlag(gl.localViewer, value != 0);
    else
        setError(GL_INVALID_ENUM);
}

void orbGlLightModelfv(GLenum name, const GLfloat* values)
{
    if (name == GL_LIGHT_MODEL_AMBIENT)
        setUniformColor(gl.sceneAmbient, values);
    else if (name == GL_LIGHT_MODEL_TWO_SIDE || name == GL_LIGHT_MODEL_LOCAL_VIEWER)
        orbGlLightModeli(name, values[0] != 0);
    else
        setError(GL_INVALID_ENUM);
}

void orbGlColorMaterial(GLenum face, GLenum mode)
{
    // face and mode are taken without validation, and colour is tracked again under the new
    // setting.
    setUniformEnum(gl.colorMaterialFace, face);
    setUniformEnum(gl.colorMaterialMode, mode);
    trackColor();
}

void orbGlEnable(GLenum cap)
{
    setCapability(cap, true);
}

void orbGlDisable(GLenum cap)
{
    setCapability(cap, false);
}

GLboolean orbGlIsEnabled(GLenum cap)
{
    const bool* flag = capability(cap);
    // Caps outside capability's list, scissor among them, read as GL_FALSE.
    return flag != nullptr && *flag ? GL_TRUE : GL_FALSE;
}

void orbGlShadeModel(GLenum mode)
{
    // Only smooth shading is drawn; flat is kept as state.
    if (mode == GL_SMOOTH || mode == GL_FLAT)
        gl.shadeModel = mode;
    else
        setError(GL_INVALID_ENUM);
}

void orbGlPointSize(GLfloat size)
{
    // GL refuses a size of 0 or less and keeps the one before.
    if (size <= 0)
        setError(GL_INVALID_VALUE);
    else
        gl.pointSize = size;
}

void orbGlBlendFunc(GLenum source, GLenum destination)
{
    // Like the other passed-on setters below, this flushes, records the value for
    // setPassedOnState, and forwards it only when the context is ready.
    flushBatch();
    gl.passedOn.blendSource = source;
    gl.passedOn.blendDestination = destination;
    if (ensureReady())
        glBlendFunc(source, destination);
}

void orbGlDepthFunc(GLenum func)
{
    flushBatch();
    gl.passedOn.depthFunc = func;
    if (ensureReady())
        glDepthFunc(func);
}

void orbGlDepthMask(GLboolean flag)
{
    flushBatch();
    gl.passedOn.depthMask = flag;
    if (ensureReady())
        glDepthMask(flag);
}

void orbGlCullFace(GLenum mode)
{
    flushBatch();
    gl.passedOn.cullFaceMode = mode;
    if (ensureReady())
        glCullFace(mode);
}

void orbGlFrontFace(GLenum mode)
{
    flushBatch();
    gl.passedOn.frontFace = mode;
    if (ensureReady())
        glFrontFace(mode);
}

void orbGlClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)
{
    flushBatch();
    const float color[4] = {red, green, blue, alpha};
    std::memcpy(gl.passedOn.clearColor, color, sizeof color);
    if (ensureReady())
        glClearColor(red, green, blue, alpha);
}

void orbGlClearDepth(GLclampd depth)
{
    flushBatch();
    gl.passedOn.clearDepth = GLfloat(depth);
    if (ensureReady())
        glClearDepthf(GLfloat(depth));
}

GLenum orbGlGetError()
{
    // The layer's own error comes first and is cleared. WebGL is asked only when there is none and
    // the context is ready.
    GLenum error = gl.error;
    gl.error = GL_NO_ERROR;
    if (error == GL_NO_ERROR && gl.ready)
        error = glGetError();
    return error;
}

const GLubyte* orbGlGetString(GLenum name)
{
    return ensureReady() ? glGetString(name) : nullptr;
}

void orbGlGetFloatv(GLenum name, GLfloat* values)
{
    switch (name) {
    case GL_MODELVIEW_MATRIX:
        std::memcpy(values, topModelview().m, sizeof(float) * 16);
        break;
    case GL_PROJECTION_MATRIX:
        std::memcpy(values, topProjection().m, sizeof(float) * 16);
        break;
    case GL_CURRENT_COLOR:
        std::memcpy(values, gl.color, sizeof gl.color);
        break;
    case GL_CURRENT_NORMAL:
        std::memcpy(values, gl.normal, sizeof gl.normal);
        break;
    case GL_CURRENT_RASTER_POSITION:
        std::memcpy(values, gl.rasterPosition, sizeof gl.rasterPosition);
        // The fourth component is forced to 1 after the copy.
        values[3] = 1;
        break;
    case GL_CURRENT_RASTER_COLOR:
        std::memcpy(values, gl.rasterColor, sizeof gl.rasterColor);
        break;
    case GL_POINT_SIZE:
        values[0] = gl.pointSize;
        break;
    case GL_LIGHT_MODEL_AMBIENT:
        std::memcpy(values, gl.sceneAmbient, sizeof gl.sceneAmbient);
        break;
    // Other names are answered through orbGlGetIntegerv and converted. values must hold four
    // floats, and entries never filled stay 0.
    default: {
        GLint whole[4] = {0, 0, 0, 0};
        orbGlGetIntegerv(name, whole);
        for (int i = 0; i < 4; ++i)
            values[i] = GLfloat(whole[i]);
        break;
    }
    }
}

void orbGlGetIntegerv(GLenum name, GLint* values)
{
    switch (name) {
    case GL_MATRIX_MODE: values[0] = GLint(gl.matrixMode); break;
    case GL_MODELVIEW_STACK_DEPTH: values[0] = gl.modelviewDepth; break;
    case GL_PROJECTION_STACK_DEPTH: values[0] = gl.projectionDepth; break;
    case GL_MAX_MODELVIEW_STACK_DEPTH: values[0] = MODELVIEW_STACK_DEPTH; break;
    case GL_MAX_PROJECTION_STACK_DEPTH: values[0] = PROJECTION_STACK_DEPTH; break;
    case GL_SHADE_MODEL: values[0] = GLint(gl.shadeModel); break;
    case GL_LIGHT_MODEL_TWO_SIDE: values[0] = gl.twoSide; break;
    case GL_LIGHT_MODEL_LOCAL_VIEWER: values[0] = gl.localViewer; break;
    case GL_TEXTURE_BINDING_2D: values[0] = GLint(gl.boundTexture); break;
    // Copies all four viewport integers.
    case GL_VIEWPORT: std::memcpy(values, gl.viewport, sizeof gl.viewport); break;
    case GL_CURRENT_RASTER_POSITION_VALID: values[0] = gl.rasterValid; break;
    default:
        // Without a ready context, values are left untouched.
        if (ensureReady())
            glGetIntegerv(name, values);
        break;
    }
}

void orbGlGetBooleanv(GLenum name, GLboolean* values)
{
    GLint whole[4] = {0, 0, 0, 0};
    orbGlGetIntegerv(name, whole);
    // Only the first value is returned.
    values[0] = whole[0] != 0;
}

void orbGlTestFault(int fault)
{
    // The fault value is set only after changeUniformState runs.
    changeUniformState();
    gl.fault = fault;
}

void orbGlTestCulling(int on)
{
    flushBatch();
    // An argument of 0 sets cullingOff; any non-zero argument clears it.
    gl.cullingOff = on == 0;
}

}  // extern "C"
