/*
 * Starts a thread, detached or joinable, that runs `work` with these signals blocked, so they go
 * to threads that leave them unblocked instead; the caller's own signal mask is put back before it
 * returns.
 */
#include "platform/threads.h"

#include <csignal>
#include <initializer_list>

bool startThread(pthread_t& thread, void* (*work)(void*), bool detached)
{
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGCHLD, SIGUSR1, SIGUSR2, SIGWINCH})
        sigaddset(&blocked, signal);
    // The new thread takes its signal mask from this one.
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, detached ? PTHREAD_CREATE_DETACHED : PTHREAD_CREATE_JOINABLE);
    const bool started = pthread_create(&thread, &attributes, work, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    // Put back whether or not the thread started, so the caller never keeps the blocked set.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return started;
}
