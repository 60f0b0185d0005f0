// Threads beside the main one, for start-up work that the first frame should not wait for.
#pragma once

#include <pthread.h>

// Starts work on a thread of its own, detached (never joined) or joinable, with the signals that are sent
// to the process (Ctrl-C, SIGTERM, a hang-up, ...) blocked there, so that they reach the main thread,
// whose default actions end the game. Signals a thread's own fault raises stay unblocked, so a crash is
// still reported where it happens. False when no thread could be made.
bool startThread(pthread_t& thread, void* (*work)(void*), bool detached);
