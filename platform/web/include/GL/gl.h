// The part of OpenGL 1.x the game draws with, for the browser: each call is answered by our own layer on
// WebGL (platform/web/gl/), which renames it by macro so that it never meets the WebGL functions of the
// same name that the layer itself calls.
#pragma once

#include <stddef.h>

typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef int GLsizei;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

#define GL_FALSE 0
#define GL_TRUE 1

// Primitives.
#define GL_POINTS 0x0000
#define GL_LINES 0x0001
#define GL_TRIANGLES 0x0004
#define GL_TRIANGLE_STRIP 0x0005
#define GL_TRIANGLE_FAN 0x0006
#define GL_QUADS 0x0007
#define GL_QUAD_STRIP 0x0008
#define GL_POLYGON 0x0009

// Errors.
#define GL_NO_ERROR 0
#define GL_INVALID_ENUM 0x0500
#define GL_INVALID_VALUE 0x0501
#define GL_INVALID_OPERATION 0x0502
#define GL_STACK_OVERFLOW 0x0503
#define GL_STACK_UNDERFLOW 0x0504
#define GL_OUT_OF_MEMORY 0x0505

// Capabilities and state.
#define GL_POINT_SMOOTH 0x0B10
#define GL_POINT_SIZE 0x0B11
#define GL_CULL_FACE 0x0B44
#define GL_FRONT_FACE 0x0B46
#define GL_LIGHTING 0x0B50
#define GL_LIGHT_MODEL_LOCAL_VIEWER 0x0B51
#define GL_LIGHT_MODEL_TWO_SIDE 0x0B52
#define GL_LIGHT_MODEL_AMBIENT 0x0B53
#define GL_SHADE_MODEL 0x0B54
#define GL_COLOR_MATERIAL 0x0B57
#define GL_DEPTH_TEST 0x0B71
#define GL_MATRIX_MODE 0x0BA0
#define GL_NORMALIZE 0x0BA1
#define GL_VIEWPORT 0x0BA2
#define GL_MODELVIEW_STACK_DEPTH 0x0BA3
#define GL_PROJECTION_STACK_DEPTH 0x0BA4
#define GL_MODELVIEW_MATRIX 0x0BA6
#define GL_PROJECTION_MATRIX 0x0BA7
#define GL_BLEND 0x0BE2
#define GL_SCISSOR_TEST 0x0C11
#define GL_CURRENT_COLOR 0x0B00
#define GL_CURRENT_NORMAL 0x0B02
#define GL_CURRENT_RASTER_COLOR 0x0B04
#define GL_CURRENT_RASTER_POSITION 0x0B07
#define GL_CURRENT_RASTER_POSITION_VALID 0x0B08
#define GL_UNPACK_ALIGNMENT 0x0CF5
#define GL_PACK_ALIGNMENT 0x0D05
#define GL_MAX_TEXTURE_SIZE 0x0D33
#define GL_MAX_MODELVIEW_STACK_DEPTH 0x0D36
#define GL_MAX_PROJECTION_STACK_DEPTH 0x0D38
#define GL_TEXTURE_2D 0x0DE1
#define GL_TEXTURE_BINDING_2D 0x8069
#define GL_TEXTURE_GEN_S 0x0C60
#define GL_TEXTURE_GEN_T 0x0C61

// Hints, faces, tests and blending.
#define GL_DONT_CARE 0x1100
#define GL_FRONT 0x0404
#define GL_BACK 0x0405
#define GL_FRONT_AND_BACK 0x0408
#define GL_CW 0x0900
#define GL_CCW 0x0901
#define GL_NEVER 0x0200
#define GL_LESS 0x0201
#define GL_EQUAL 0x0202
#define GL_LEQUAL 0x0203
#define GL_GREATER 0x0204
#define GL_NOTEQUAL 0x0205
#define GL_GEQUAL 0x0206
#define GL_ALWAYS 0x0207
#define GL_ZERO 0
#define GL_ONE 1
#define GL_SRC_COLOR 0x0300
#define GL_ONE_MINUS_SRC_COLOR 0x0301
#define GL_SRC_ALPHA 0x0302
#define GL_ONE_MINUS_SRC_ALPHA 0x0303
#define GL_DST_ALPHA 0x0304
#define GL_ONE_MINUS_DST_ALPHA 0x0305

// Lights and materials.
#define GL_LIGHT0 0x4000
#define GL_AMBIENT 0x1200
#define GL_DIFFUSE 0x1201
#define GL_SPECULAR 0x1202
#define GL_POSITION 0x1203
#define GL_SPOT_DIRECTION 0x1204
#define GL_SPOT_EXPONENT 0x1205
#define GL_SPOT_CUTOFF 0x1206
#define GL_CONSTANT_ATTENUATION 0x1207
#define GL_LINEAR_ATTENUATION 0x1208
#define GL_QUADRATIC_ATTENUATION 0x1209
#define GL_EMISSION 0x1600
#define GL_SHININESS 0x1601
#define GL_AMBIENT_AND_DIFFUSE 0x1602
#define GL_FLAT 0x1D00
#define GL_SMOOTH 0x1D01

// Matrices.
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701
#define GL_TEXTURE 0x1702

// Pixels.
#define GL_BYTE 0x1400
#define GL_UNSIGNED_BYTE 0x1401
#define GL_SHORT 0x1402
#define GL_UNSIGNED_SHORT 0x1403
#define GL_INT 0x1404
#define GL_UNSIGNED_INT 0x1405
#define GL_FLOAT 0x1406
#define GL_ALPHA 0x1906
#define GL_RGB 0x1907
#define GL_RGBA 0x1908
#define GL_LUMINANCE 0x1909
#define GL_LUMINANCE_ALPHA 0x190A

// Strings.
#define GL_VENDOR 0x1F00
#define GL_RENDERER 0x1F01
#define GL_VERSION 0x1F02
#define GL_EXTENSIONS 0x1F03

// Textures.
#define GL_S 0x2000
#define GL_T 0x2001
#define GL_MODULATE 0x2100
#define GL_DECAL 0x2101
#define GL_TEXTURE_ENV_MODE 0x2200
#define GL_TEXTURE_ENV 0x2300
#define GL_EYE_LINEAR 0x2400
#define GL_OBJECT_LINEAR 0x2401
#define GL_SPHERE_MAP 0x2402
#define GL_TEXTURE_GEN_MODE 0x2500
#define GL_NEAREST 0x2600
#define GL_LINEAR 0x2601
#define GL_NEAREST_MIPMAP_NEAREST 0x2700
#define GL_LINEAR_MIPMAP_NEAREST 0x2701
#define GL_NEAREST_MIPMAP_LINEAR 0x2702
#define GL_LINEAR_MIPMAP_LINEAR 0x2703
#define GL_TEXTURE_MAG_FILTER 0x2800
#define GL_TEXTURE_MIN_FILTER 0x2801
#define GL_TEXTURE_WRAP_S 0x2802
#define GL_TEXTURE_WRAP_T 0x2803
#define GL_CLAMP 0x2900
#define GL_REPEAT 0x2901
#define GL_CLAMP_TO_EDGE 0x812F
#define GL_REPLACE 0x1E01

// Buffers.
#define GL_DEPTH_BUFFER_BIT 0x00000100
#define GL_COLOR_BUFFER_BIT 0x00004000

#ifdef __cplusplus
extern "C" {
#endif

void orbGlBegin(GLenum mode);
void orbGlEnd(void);
void orbGlVertex2f(GLfloat x, GLfloat y);
void orbGlVertex2i(GLint x, GLint y);
void orbGlVertex3f(GLfloat x, GLfloat y, GLfloat z);
void orbGlNormal3f(GLfloat x, GLfloat y, GLfloat z);
void orbGlColor3f(GLfloat red, GLfloat green, GLfloat blue);
void orbGlColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void orbGlTexCoord2f(GLfloat s, GLfloat t);
void orbGlMaterialfv(GLenum face, GLenum name, const GLfloat* values);
void orbGlMaterialf(GLenum face, GLenum name, GLfloat value);
void orbGlLightfv(GLenum light, GLenum name, const GLfloat* values);
void orbGlLightModeli(GLenum name, GLint value);
void orbGlLightModelfv(GLenum name, const GLfloat* values);
void orbGlColorMaterial(GLenum face, GLenum mode);
void orbGlEnable(GLenum cap);
void orbGlDisable(GLenum cap);
GLboolean orbGlIsEnabled(GLenum cap);
void orbGlShadeModel(GLenum mode);
void orbGlPointSize(GLfloat size);
void orbGlBlendFunc(GLenum source, GLenum destination);
void orbGlDepthFunc(GLenum func);
void orbGlDepthMask(GLboolean flag);
void orbGlCullFace(GLenum mode);
void orbGlFrontFace(GLenum mode);
void orbGlClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void orbGlClearDepth(GLclampd depth);
void orbGlClear(GLbitfield mask);
void orbGlFlush(void);
void orbGlFinish(void);
GLenum orbGlGetError(void);
const GLubyte* orbGlGetString(GLenum name);
void orbGlGetIntegerv(GLenum name, GLint* values);
void orbGlGetFloatv(GLenum name, GLfloat* values);
void orbGlGetBooleanv(GLenum name, GLboolean* values);
void orbGlReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels);

void orbGlMatrixMode(GLenum mode);
void orbGlLoadIdentity(void);
void orbGlLoadMatrixf(const GLfloat* matrix);
void orbGlMultMatrixf(const GLfloat* matrix);
void orbGlMultMatrixd(const GLdouble* matrix);
void orbGlPushMatrix(void);
void orbGlPopMatrix(void);
void orbGlTranslatef(GLfloat x, GLfloat y, GLfloat z);
void orbGlRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void orbGlScalef(GLfloat x, GLfloat y, GLfloat z);
void orbGlOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);
void orbGlFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);
void orbGlViewport(GLint x, GLint y, GLsizei width, GLsizei height);

void orbGlRasterPos2i(GLint x, GLint y);
void orbGlRasterPos2f(GLfloat x, GLfloat y);
void orbGlRasterPos3f(GLfloat x, GLfloat y, GLfloat z);

void orbGlGenTextures(GLsizei count, GLuint* textures);
void orbGlDeleteTextures(GLsizei count, const GLuint* textures);
void orbGlBindTexture(GLenum target, GLuint texture);
void orbGlTexParameteri(GLenum target, GLenum name, GLint value);
void orbGlTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                     GLint border, GLenum format, GLenum type, const GLvoid* pixels);
void orbGlPixelStorei(GLenum name, GLint value);
void orbGlTexEnvf(GLenum target, GLenum name, GLfloat value);
void orbGlTexEnvi(GLenum target, GLenum name, GLint value);
void orbGlTexGeni(GLenum coord, GLenum name, GLint value);

// The browser took the WebGL context away (a GPU reset, a driver update, memory pressure): nothing is sent
// to WebGL until it is given back, and what the game sets meanwhile is kept.
void orbGlContextLost(void);
// The context is back, empty: everything the layer made is made again, the game's textures from the
// pictures kept when they were given, and the state the game set is set again.
void orbGlContextRestored(void);

// Sends the shader programs a frame of the game draws with to be compiled and linked, without waiting for
// them, well before the first frame: that frame then finds them made. Draws nothing.
void orbGlWarmPrograms(void);

// For tests only: draws with one deliberate fault switched on (ORB_GL_FAULT_*), or none with 0.
void orbGlTestFault(int fault);

// For tests only: whether a mesh's draw leaves out the triangles that cannot cover a pixel (1, as the game
// draws) or sends them all (0).
void orbGlTestCulling(int on);

// For tests and benchmarks: the draw calls made since the count was last read.
unsigned long orbGlTakeDrawCallCount(void);
// For tests and benchmarks: the triangles sent to WebGL since the count was last read.
unsigned long orbGlTakeTriangleCount(void);

#ifdef __cplusplus
}
#endif

#define ORB_GL_FAULT_NONE 0
#define ORB_GL_FAULT_ONE_SIDED_LIGHTING 1   // back faces lit as front faces
#define ORB_GL_FAULT_ONE_VERTEX_ATTRIBUTES 2 // a colour or normal reaches only the next vertex
#define ORB_GL_FAULT_NO_EMISSION 3           // material emission ignored
#define ORB_GL_FAULT_NO_COLOR_MATERIAL 4     // the colour never reaches the material
#define ORB_GL_FAULT_TEXTURE_ENV_IGNORED 5   // every texture modulates, whatever the mode
#define ORB_GL_FAULT_COUNT 6

// The layer itself defines ORB_GL_NO_RENAMING: it calls the WebGL functions by their own names.
#ifndef ORB_GL_NO_RENAMING
#define glBegin orbGlBegin
#define glEnd orbGlEnd
#define glVertex2f orbGlVertex2f
#define glVertex2i orbGlVertex2i
#define glVertex3f orbGlVertex3f
#define glNormal3f orbGlNormal3f
#define glColor3f orbGlColor3f
#define glColor4f orbGlColor4f
#define glTexCoord2f orbGlTexCoord2f
#define glMaterialfv orbGlMaterialfv
#define glMaterialf orbGlMaterialf
#define glLightfv orbGlLightfv
#define glLightModeli orbGlLightModeli
#define glLightModelfv orbGlLightModelfv
#define glColorMaterial orbGlColorMaterial
#define glEnable orbGlEnable
#define glDisable orbGlDisable
#define glIsEnabled orbGlIsEnabled
#define glShadeModel orbGlShadeModel
#define glPointSize orbGlPointSize
#define glBlendFunc orbGlBlendFunc
#define glDepthFunc orbGlDepthFunc
#define glDepthMask orbGlDepthMask
#define glCullFace orbGlCullFace
#define glFrontFace orbGlFrontFace
#define glClearColor orbGlClearColor
#define glClearDepth orbGlClearDepth
#define glClear orbGlClear
#define glFlush orbGlFlush
#define glFinish orbGlFinish
#define glGetError orbGlGetError
#define glGetString orbGlGetString
#define glGetIntegerv orbGlGetIntegerv
#define glGetFloatv orbGlGetFloatv
#define glGetBooleanv orbGlGetBooleanv
#define glReadPixels orbGlReadPixels
#define glMatrixMode orbGlMatrixMode
#define glLoadIdentity orbGlLoadIdentity
#define glLoadMatrixf orbGlLoadMatrixf
#define glMultMatrixf orbGlMultMatrixf
#define glMultMatrixd orbGlMultMatrixd
#define glPushMatrix orbGlPushMatrix
#define glPopMatrix orbGlPopMatrix
#define glTranslatef orbGlTranslatef
#define glRotatef orbGlRotatef
#define glScalef orbGlScalef
#define glOrtho orbGlOrtho
#define glFrustum orbGlFrustum
#define glViewport orbGlViewport
#define glRasterPos2i orbGlRasterPos2i
#define glRasterPos2f orbGlRasterPos2f
#define glRasterPos3f orbGlRasterPos3f
#define glGenTextures orbGlGenTextures
#define glDeleteTextures orbGlDeleteTextures
#define glBindTexture orbGlBindTexture
#define glTexParameteri orbGlTexParameteri
#define glTexImage2D orbGlTexImage2D
#define glPixelStorei orbGlPixelStorei
#define glTexEnvf orbGlTexEnvf
#define glTexEnvi orbGlTexEnvi
#define glTexGeni orbGlTexGeni
#endif
