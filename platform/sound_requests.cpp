/*
 * Counts sound requests and keeps the newest name for later reads.
 */
#include "platform/sound_requests.h"

#include "platform/sound.h"

namespace {

long requestCount = 0;
const char* lastRequest = "";

}  // namespace

void noteSoundRequest(const char* fileName)
{
    ++requestCount;
    // Keeps the pointer itself, not a copy.
    lastRequest = fileName;
}

long soundRequestCount()
{
    return requestCount;
}

const char* lastSoundRequested()
{
    return lastRequest;
}
