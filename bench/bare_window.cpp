// The floor of start-up: a bare GLUT window the size of the screen, like the game's, cleared once and
// flushed. With ORBELLAN_LOAD_TEXTURES set it also loads the game's three textures first, as the game
// does, from the working directory: the floor of start-up with its textures.
#include <GL/freeglut.h>
#include <SOIL/SOIL.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitWindowSize(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    glutInitWindowPosition(0, 0);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE | GLUT_DEPTH);
    glutCreateWindow("bare window");
    if (std::getenv("ORBELLAN_LOAD_TEXTURES") != nullptr) {
        const unsigned flags =
            SOIL_FLAG_MIPMAPS | SOIL_FLAG_INVERT_Y | SOIL_FLAG_COMPRESS_TO_DXT | SOIL_FLAG_NTSC_SAFE_RGB;
        for (const char* name : {"moonmap1k.jpg", "earthmap1k.jpg", "sunmap.jpg"})
            if (SOIL_load_OGL_texture(name, SOIL_LOAD_AUTO, SOIL_CREATE_NEW_ID, flags) == 0)
                std::printf("bare_window: %s: %s\n", name, SOIL_last_result());
    }
    glutDisplayFunc([] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFlush();
        glutSwapBuffers();
    });
    glutMainLoop();
    return 0;
}
