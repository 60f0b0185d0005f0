#include "app/asset_check.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs: the codes of libjpeg-turbo's error messages.
#include <jerror.h>

#include "platform/asset_file.h"

namespace {

// Asset files larger than this are refused without being read; the largest map is a few hundred KB, and
// an 8192-pixel planet map some tens of MB.
constexpr long MAX_ASSET_BYTES = 64L * 1024 * 1024;

constexpr uint32_t LOWEST_SAMPLE_RATE = 8000;
constexpr uint32_t HIGHEST_SAMPLE_RATE = 192000;

// Why a file is refused, as the texture error line gives it. SOIL's own words for a missing file and for
// a file it cannot make out are kept, so a player sees the same line for the same fault as ever; a file
// that is there but cannot be opened is refused in the system's words (strerror's).
const char* const CANNOT_OPEN = "Unable to open file";
const char* const NOT_REGULAR_FILE = "Not a regular file";
const char* const FILE_TOO_LARGE = "File too large";
const char* const CANNOT_READ = "Unable to read file";
const char* const NOT_A_PICTURE = "Image not of any known type, or corrupt";
const char* const PROGRESSIVE = "Progressive JPEG not supported";
const char* const ARITHMETIC = "Arithmetic-coded JPEG not supported";
const char* const CMYK = "CMYK JPEG not supported";
const char* const ODD_COMPONENTS = "JPEG colour format not supported";
const char* const DEEP_SAMPLES = "12-bit JPEG not supported";
const char* const WIDE_TABLES = "JPEG with 16-bit quantisation tables not supported";
const char* const LOSSLESS = "Lossless or hierarchical JPEG not supported";
const char* const PICTURE_TOO_LARGE = "Image too large (over 8192 pixels a side)";
static_assert(MAX_TEXTURE_SIDE == 8192, "the reason for a picture too large names the largest side");

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

// The reason for a picture libjpeg-turbo stopped on: a few of its errors name a kind of JPEG that is
// valid but that SOIL cannot read; every other error or warning means a corrupt file.
const char* jpegErrorReason(const jpeg_error_mgr& manager)
{
    switch (manager.msg_code) {
    case JERR_IMAGE_TOO_BIG:
        return PICTURE_TOO_LARGE;
    case JERR_BAD_PRECISION:
        return DEEP_SAMPLES;
    case JERR_SOF_UNSUPPORTED:
        return LOSSLESS;
    default:
        return NOT_A_PICTURE;
    }
}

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

uint16_t big16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// True when a quantisation table (DQT) anywhere in the JPEG has 16-bit entries: valid, and libjpeg-turbo
// reads them, but SOIL's decoder refuses every such table as corrupt. Walks the markers of the whole file,
// skipping the entropy-coded data after each start of scan, and stops wherever the file stops making sense
// (libjpeg-turbo judges the rest).
bool hasWideQuantisationTables(const unsigned char* data, size_t size)
{
    size_t at = 2;  // after the start of image
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return false;
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9)  // end of image
            return false;
        const size_t length = big16(data + at + 2);
        if (length < 2 || length > size - at - 2)
            return false;
        const size_t end = at + 2 + length;
        if (marker == 0xDB) {
            // Each table: precision (0 for 8-bit, 1 for 16-bit) and id, then 64 entries.
            for (size_t table = at + 4; table < end;) {
                if (data[table] >> 4 != 0)
                    return true;
                table += 1 + 64;
            }
        }
        at = end;
        if (marker == 0xDA) {
            // The scan's data runs to the next marker that is neither a stuffed 0xFF00 nor a restart.
            while (at + 1 < size && !(data[at] == 0xFF && data[at + 1] != 0x00 &&
                                      (data[at + 1] < 0xD0 || data[at + 1] > 0xD7)))
                ++at;
        }
    }
    return false;
}

}  // namespace

const char* readAssetFileRefusal(const char* fileName, std::vector<unsigned char>& bytes)
{
    const char* systemWords = nullptr;
    switch (readWholeAssetFile(fileName, MAX_ASSET_BYTES, bytes, systemWords)) {
    case AssetFileRead::READ:
        return nullptr;
    case AssetFileRead::MISSING:
        return CANNOT_OPEN;
    case AssetFileRead::CANNOT_OPEN:
        return systemWords != nullptr ? systemWords : CANNOT_OPEN;
    case AssetFileRead::NOT_REGULAR_FILE:
        return NOT_REGULAR_FILE;
    case AssetFileRead::TOO_LARGE:
        return FILE_TOO_LARGE;
    case AssetFileRead::CANNOT_READ:
        break;
    }
    return CANNOT_READ;
}

bool readAssetFile(const char* fileName, std::vector<unsigned char>& bytes)
{
    return readAssetFileRefusal(fileName, bytes) == nullptr;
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

const char* jpegRefusal(const unsigned char* data, size_t size)
{
    if (size > static_cast<size_t>(MAX_ASSET_BYTES))
        return FILE_TOO_LARGE;
    // Start of image and the first marker: anything else would be sniffed as another format.
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
        return NOT_A_PICTURE;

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
        const char* reason = jpegErrorReason(failure.manager);
        jpeg_destroy_decompress(&info);
        return reason;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    // SOIL's decoder knows baseline Huffman JPEG with 8-bit samples and 8-bit quantisation tables in one or
    // three components only.
    const char* refusal = nullptr;
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        refusal = NOT_A_PICTURE;
    else if (info.image_width > MAX_TEXTURE_SIDE || info.image_height > MAX_TEXTURE_SIDE)
        refusal = PICTURE_TOO_LARGE;
    else if (info.image_width < 1 || info.image_height < 1)
        refusal = NOT_A_PICTURE;
    else if (info.progressive_mode)
        refusal = PROGRESSIVE;
    else if (info.arith_code)
        refusal = ARITHMETIC;
    else if (info.data_precision != 8)
        refusal = DEEP_SAMPLES;
    else if (info.num_components == 4)
        refusal = CMYK;
    else if (info.num_components != 1 && info.num_components != 3)
        refusal = ODD_COMPONENTS;
    else if (hasWideQuantisationTables(data, size))
        refusal = WIDE_TABLES;
    if (refusal == nullptr) {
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
    return refusal;
}

bool isSoundJpeg(const unsigned char* data, size_t size)
{
    return jpegRefusal(data, size) == nullptr;
}

bool isSoundWave(const unsigned char* data, size_t size)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    uint16_t frameBytes = 0;  // one sample frame, from the format chunk; 0 until it is seen
    uint32_t byteRate = 0;    // bytes of samples a second of play takes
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
            const uint32_t claimedByteRate = little32(chunk + 16);
            const uint16_t blockAlign = little16(chunk + 20);
            const uint16_t bits = little16(chunk + 22);
            const bool pcm = format == 1 && (channels == 1 || channels == 2) && (bits == 8 || bits == 16) &&
                             rate >= LOWEST_SAMPLE_RATE && rate <= HIGHEST_SAMPLE_RATE &&
                             blockAlign == channels * bits / 8 && claimedByteRate == rate * blockAlign;
            if (!pcm)
                return false;
            frameBytes = blockAlign;
            byteRate = claimedByteRate;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The samples come after the format, in whole sample frames, and last a sound effect's length:
            // bounded in play time, what the mixer makes of them stays small whatever it converts them to.
            return frameBytes != 0 && length > 0 && length % frameBytes == 0 &&
                   length <= static_cast<uint64_t>(MAX_SOUND_SECONDS) * byteRate;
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
