// Stand-ins for what Emscripten's legacy GL emulation lacks, until our own GL layer is in: the text and the
// quadrics draw nothing, and textures get no mipmaps.
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut_text.h>

extern "C" {

void emscripten_glBegin(GLenum mode);

// The emulation draws no polygons; the game's are all convex, so a fan draws the same.
void glBegin(GLenum mode)
{
    emscripten_glBegin(mode == GL_POLYGON ? GL_TRIANGLE_FAN : mode);
}

void glutBitmapCharacter(void*, int)
{
}

int glutBitmapWidth(void*, int)
{
    return 10;
}

GLUquadric* gluNewQuadric(void)
{
    static char quadric;
    return reinterpret_cast<GLUquadric*>(&quadric);
}

void gluQuadricNormals(GLUquadric*, GLenum)
{
}

void gluQuadricTexture(GLUquadric*, GLboolean)
{
}

void gluSphere(GLUquadric*, GLdouble, GLint, GLint)
{
}

void gluCylinder(GLUquadric*, GLdouble, GLdouble, GLdouble, GLint, GLint)
{
}

GLint gluBuild2DMipmaps(GLenum target, GLint, GLsizei width, GLsizei height, GLenum format, GLenum type,
                        const void* pixels)
{
    glTexImage2D(target, 0, static_cast<GLint>(format), width, height, 0, format, type, pixels);
    return 0;
}

const GLubyte* gluErrorString(GLenum)
{
    return reinterpret_cast<const GLubyte*>("error");
}

void glLightModeli(GLenum, GLint)
{
}

void glRasterPos2i(GLint, GLint)
{
}

void glTexGeni(GLenum, GLenum, GLint)
{
}

void glMaterialfv(GLenum, GLenum, const GLfloat*)
{
}

void glMaterialf(GLenum, GLenum, GLfloat)
{
}

}  // extern "C"
