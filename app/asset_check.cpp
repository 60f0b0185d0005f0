#include "app/asset_check.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace {

// Asset files larger than this are refused without being read; the largest map is a few hundred KB.
constexpr long MAX_ASSET_BYTES = 64L * 1024 * 1024;

// The mixer converts a whole sound to the device's format when it loads it, so a long, slow, 8-bit wave
// grows some elevenfold; the game's sounds are effects of a second or two.
constexpr uint32_t MAX_WAVE_DATA_BYTES = 16u * 1024 * 1024;
constexpr uint32_t LOWEST_SAMPLE_RATE = 8000;
constexpr uint32_t HIGHEST_SAMPLE_RATE = 192000;

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

// Errors and warnings alike (corrupt data, a premature end) reject the file.
void jpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->escape, 1);
}

void jpegMessage(j_common_ptr info, int level)
{
    if (level < 0)
        std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->escape, 1);
}

void jpegSilence(j_common_ptr)
{
}

}  // namespace

bool readAssetFile(const char* fileName, std::vector<unsigned char>& bytes)
{
    FILE* file = std::fopen(fileName, "rb");
    if (file == nullptr)
        return false;
    bool read = std::fseek(file, 0, SEEK_END) == 0;
    const long size = read ? std::ftell(file) : -1;
    read = read && size >= 0 && size <= MAX_ASSET_BYTES && std::fseek(file, 0, SEEK_SET) == 0;
    if (read) {
        bytes.resize(static_cast<size_t>(size));
        read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return read;
}

namespace {

uint32_t little32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t little16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

bool isSoundJpeg(const unsigned char* data, size_t size)
{
    // Start of image and the first marker: anything else would be sniffed as another format.
    if (size < 4 || size > static_cast<size_t>(MAX_ASSET_BYTES) || data[0] != 0xFF || data[1] != 0xD8 ||
        data[2] != 0xFF)
        return false;

    jpeg_decompress_struct info;
    JpegFailure failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpegError;
    failure.manager.emit_message = jpegMessage;
    failure.manager.output_message = jpegSilence;
    // volatile: read after a longjmp back into this frame.
    unsigned char* volatile row = nullptr;
    if (setjmp(failure.escape) != 0) {
        delete[] row;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    bool sound = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    // SOIL's decoder knows baseline Huffman JPEG with 8-bit samples in one or three components only.
    sound = sound && !info.progressive_mode && !info.arith_code && info.data_precision == 8 &&
            (info.num_components == 1 || info.num_components == 3) && info.image_width >= 1 &&
            info.image_height >= 1 && info.image_width <= MAX_TEXTURE_SIDE && info.image_height <= MAX_TEXTURE_SIDE;
    if (sound) {
        jpeg_start_decompress(&info);
        row = new unsigned char[static_cast<size_t>(info.output_width) * info.output_components];
        while (info.output_scanline < info.output_height) {
            JSAMPROW rows[] = {row};
            jpeg_read_scanlines(&info, rows, 1);
        }
        jpeg_finish_decompress(&info);
    }
    delete[] row;
    row = nullptr;
    jpeg_destroy_decompress(&info);
    return sound;
}

bool isSoundWave(const unsigned char* data, size_t size)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    uint16_t frameBytes = 0;  // one sample frame, from the format chunk; 0 until it is seen
    size_t at = 12;
    while (size - at >= 8) {
        const unsigned char* chunk = data + at;
        const uint32_t length = little32(chunk + 4);
        const size_t room = size - at - 8;
        if (length > room)
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (frameBytes != 0 || length < 16)
                return false;
            const uint16_t format = little16(chunk + 8);
            const uint16_t channels = little16(chunk + 10);
            const uint32_t rate = little32(chunk + 12);
            const uint32_t byteRate = little32(chunk + 16);
            const uint16_t blockAlign = little16(chunk + 20);
            const uint16_t bits = little16(chunk + 22);
            const bool pcm = format == 1 && (channels == 1 || channels == 2) && (bits == 8 || bits == 16) &&
                             rate >= LOWEST_SAMPLE_RATE && rate <= HIGHEST_SAMPLE_RATE &&
                             blockAlign == channels * bits / 8 && byteRate == rate * blockAlign;
            if (!pcm)
                return false;
            frameBytes = blockAlign;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The samples come after the format, and in whole sample frames.
            return frameBytes != 0 && length > 0 && length <= MAX_WAVE_DATA_BYTES && length % frameBytes == 0;
        }
        // Chunks are padded to an even length.
        const size_t step = 8 + static_cast<size_t>(length) + (length & 1u);
        if (step > size - at)
            return false;
        at += step;
    }
    return false;
}

bool checkTextureFile(const char* fileName)
{
    std::vector<unsigned char> bytes;
    return readAssetFile(fileName, bytes) && isSoundJpeg(bytes.data(), bytes.size());
}

bool checkWaveFile(const char* fileName)
{
    std::vector<unsigned char> bytes;
    return readAssetFile(fileName, bytes) && isSoundWave(bytes.data(), bytes.size());
}
