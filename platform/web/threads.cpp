#include "platform/threads.h"

// The page has one thread and starts no other: the work runs in place, at start-up, where the caller does
// it itself when no thread could be made.
bool startThread(pthread_t&, void* (*)(void*), bool)
{
    return false;
}
