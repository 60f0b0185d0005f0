#include "platform/shader_cache.h"

// The OpenGL driver on Windows is the graphics card maker's, with a cache of its own that it looks after.
void keepShaderCacheOffFullDisk()
{
}
