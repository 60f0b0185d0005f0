// Checks on the asset files before a library decoder sees them. The decoders behind SOIL and SDL2_mixer
// pick a format by sniffing the bytes and some of them (SOIL's TGA reader among them) read past the end of
// a malformed file, so the game hands them only files that pass these checks: a plain baseline JPEG that
// libjpeg-turbo decodes from end to end, and a plain PCM wave file of a sound effect's length. Each file is
// opened once, without waiting on it, and read once, at start-up; nothing here runs during play.
#pragma once

#include <cstddef>
#include <vector>

// Largest texture side accepted; the planet maps are 1024 by 512, but large planet maps are real.
constexpr int MAX_TEXTURE_SIDE = 8192;

// Longest sound accepted, in seconds of play. The mixer converts a whole sound to the device's format when
// it loads it, so what a sound costs in memory follows from its length whatever the file's or the device's
// format; the game's sounds are effects of 0.2 to 1.3 seconds, and no sound effect lasts this long.
constexpr unsigned MAX_SOUND_SECONDS = 10;

// Reads a whole asset file into bytes. Returns nullptr when it did, or else why not, in words for the
// player: "Unable to open file" (missing), the system's words for a file that is there but cannot be
// opened ("Permission denied", "Too many levels of symbolic links", ...), "Not a regular file" (a FIFO,
// directory, device or socket, refused without waiting on it), "File too large" (over 64 MB, refused
// before reading) or "Unable to read file". Start-up hands the decoder the very bytes that passed the
// check.
const char* readAssetFileRefusal(const char* fileName, std::vector<unsigned char>& bytes);

// The same, true when the file was read.
bool readAssetFile(const char* fileName, std::vector<unsigned char>& bytes);

// Returns nullptr when the bytes are a baseline (sequential, Huffman-coded, 8-bit samples and 8-bit
// quantisation tables) JPEG with one or three components, sides from 1 to MAX_TEXTURE_SIDE, that
// libjpeg-turbo decodes without an error or warning; or else why SOIL is not given it: "Progressive JPEG
// not supported", "JPEG with 16-bit quantisation tables not supported", "Image too large (over 8192
// pixels a side)", ... and "Image not of any known type, or corrupt" for anything else.
const char* jpegRefusal(const unsigned char* data, size_t size);

// True when jpegRefusal has nothing against the bytes.
bool isSoundJpeg(const unsigned char* data, size_t size);

// True when the bytes are a RIFF WAVE file whose "fmt " chunk says uncompressed PCM, 1 or 2 channels,
// 8 or 16 bits, a sample rate from 8000 to 192000 with matching block size and byte rate, followed by a
// "data" chunk of at most MAX_SOUND_SECONDS of samples that lies wholly inside the file.
bool isSoundWave(const unsigned char* data, size_t size);

// The same checks on a file in the working directory; false when it cannot be read.
bool checkTextureFile(const char* fileName);
bool checkWaveFile(const char* fileName);
