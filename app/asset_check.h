// Checks on the asset files before a library decoder sees them. The decoders behind SOIL and
// SDL2_mixer pick a format by sniffing the bytes and some of them (SOIL's TGA reader among them) read
// past the end of a malformed file, so the game hands them only files that pass these checks: a plain
// baseline JPEG that libjpeg-turbo decodes from end to end, and a plain PCM wave file. Both checks read
// the file once, at start-up; nothing here runs during play.
#pragma once

#include <cstddef>
#include <vector>

// Largest texture side accepted; the planet maps are 1024 by 512.
constexpr int MAX_TEXTURE_SIDE = 8192;

// True when the bytes are a baseline (sequential, Huffman-coded, 8-bit) JPEG with one or three
// components, sides from 1 to MAX_TEXTURE_SIDE, that libjpeg-turbo decodes without an error or warning.
bool isSoundJpeg(const unsigned char* data, size_t size);

// True when the bytes are a RIFF WAVE file whose "fmt " chunk says uncompressed PCM, 1 or 2 channels,
// 8 or 16 bits, a sample rate from 8000 to 192000 with matching block size and byte rate, followed by a
// "data" chunk of at most 16 MB that lies wholly inside the file.
bool isSoundWave(const unsigned char* data, size_t size);

// Reads a whole asset file (at most 64 MB); false when it cannot be read. Start-up reads each asset once
// and hands the decoder the very bytes that passed the check.
bool readAssetFile(const char* fileName, std::vector<unsigned char>& bytes);

// The same checks on a file in the working directory; false when it cannot be read.
bool checkTextureFile(const char* fileName);
bool checkWaveFile(const char* fileName);
