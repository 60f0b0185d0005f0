// libFuzzer harness for the texture path as the game should walk it: a file reaches SOIL only once
// isSoundJpeg has passed it. Any report here is a file that passes the check and still breaks SOIL.
#include <SOIL/SOIL.h>

#include <cstddef>
#include <cstdint>

#include "app/asset_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT32_MAX) || !isSoundJpeg(data, size))
        return 0;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = SOIL_load_image_from_memory(data, static_cast<int>(size), &width, &height, &channels,
                                                        SOIL_LOAD_AUTO);
    if (pixels != nullptr)
        SOIL_free_image_data(pixels);
    return 0;
}
