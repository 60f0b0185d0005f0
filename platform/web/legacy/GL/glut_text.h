// Stand-in until our own GL layer is in: GLUT's bitmap text, declared only (it draws nothing yet).
#pragma once

#define GLUT_BITMAP_HELVETICA_18 ((void*)8)

#ifdef __cplusplus
extern "C" {
#endif
void glutBitmapCharacter(void* font, int character);
int glutBitmapWidth(void* font, int character);
#ifdef __cplusplus
}
#endif
