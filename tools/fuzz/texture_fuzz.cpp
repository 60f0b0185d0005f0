// libFuzzer harness for the texture path: SOIL decodes the bytes of a planet texture exactly as
// SOIL_load_OGL_texture does with the file, without needing a GL context.
#include <SOIL/SOIL.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT32_MAX))
        return 0;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = SOIL_load_image_from_memory(data, static_cast<int>(size), &width, &height, &channels,
                                                        SOIL_LOAD_AUTO);
    if (pixels != nullptr)
        SOIL_free_image_data(pixels);
    return 0;
}
