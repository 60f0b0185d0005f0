#include "app/random.h"

#include <cstdint>

namespace {
// The portable 15-bit generator: the same sequence on every platform and C library.
uint32_t randomNext = 1;
}

int gameRand()
{
    randomNext = randomNext * 1103515245u + 12345u;
    return static_cast<int>((randomNext / 65536u) % 32768u);
}

float randomFloat(int low, int high)
{
    const int r = gameRand();
    // The product is rounded to a float before low is added, and the sum is rounded again.
    const float part = static_cast<float>(static_cast<double>(high - low + 1) * r / 32768.0);
    return static_cast<float>(low + static_cast<double>(part));
}

int randomInt(int low, int high)
{
    const int r = gameRand();
    return low + ((high - low + 1) * r) / 32768;
}

void resetRandom()
{
    randomNext = 1;
}
