/*
 * A one-shot flag: interruptPlay sets it, and playInterrupted reports it and clears it.
 */
#include "platform/play_interruption.h"

#include "platform/web/interruption.h"

namespace {

bool interrupted = false;

}  // namespace

void interruptPlay()
{
    interrupted = true;
}

bool playInterrupted()
{
    const bool answer = interrupted;
    interrupted = false;
    return answer;
}
