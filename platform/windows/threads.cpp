#include "platform/threads.h"

// Windows sends no signals to a process for its threads to block: Ctrl-C and the like reach a console
// program through a handler thread of the system's own. A thread is a thread.
bool startThread(pthread_t& thread, void* (*work)(void*), bool detached)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, detached ? PTHREAD_CREATE_DETACHED : PTHREAD_CREATE_JOINABLE);
    const bool started = pthread_create(&thread, &attributes, work, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}
