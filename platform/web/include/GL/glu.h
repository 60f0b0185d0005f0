// The part of GLU the game uses (view set-up, quadrics, mipmaps), on our own GL layer for the browser.
#pragma once

#include <GL/gl.h>

// GLUquadric names a struct whose body is not given here, so the game can hold a quadric only as a
// pointer from orbGluNewQuadric and hand it back to the quadric calls. Every function here takes
// the orb prefix, and the macros at the end give each its usual glu name, as gl.h does for GL.
typedef struct OrbGluQuadric GLUquadric;
typedef GLUquadric GLUquadricObj;

// These are the numbers GLU itself uses for its normal modes and errors, so code written against
// GLU's constants passes the same values.
#define GLU_SMOOTH 100000
#define GLU_FLAT 100001
#define GLU_NONE 100002
#define GLU_INVALID_ENUM 100900
#define GLU_INVALID_VALUE 100901
#define GLU_OUT_OF_MEMORY 100902

#ifdef __cplusplus
extern "C" {
#endif

// As in GLU, these multiply the current matrix rather than replace it, so load the identity first
// for a fresh view.
void orbGluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
void orbGluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
                  GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ);
void orbGluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top);
GLUquadric* orbGluNewQuadric(void);
void orbGluDeleteQuadric(GLUquadric* quadric);
void orbGluQuadricNormals(GLUquadric* quadric, GLenum normals);
void orbGluQuadricTexture(GLUquadric* quadric, GLboolean textureCoords);
void orbGluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks);
void orbGluCylinder(GLUquadric* quadric, GLdouble base, GLdouble top, GLdouble height, GLint slices,
                    GLint stacks);
GLint orbGluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
                           GLenum type, const void* data);
const GLubyte* orbGluErrorString(GLenum error);

#ifdef __cplusplus
}
#endif

#ifndef ORB_GL_NO_RENAMING
// Code that defines ORB_GL_NO_RENAMING sees only the orb names.
#define gluPerspective orbGluPerspective
#define gluLookAt orbGluLookAt
#define gluOrtho2D orbGluOrtho2D
#define gluNewQuadric orbGluNewQuadric
#define gluDeleteQuadric orbGluDeleteQuadric
#define gluQuadricNormals orbGluQuadricNormals
#define gluQuadricTexture orbGluQuadricTexture
#define gluSphere orbGluSphere
#define gluCylinder orbGluCylinder
#define gluBuild2DMipmaps orbGluBuild2DMipmaps
#define gluErrorString orbGluErrorString
#endif
