#include "platform/shader_cache.h"

// The browser keeps its compiled shaders itself, in the browser's own profile, out of the game's reach.
void keepShaderCacheOffFullDisk()
{
}
