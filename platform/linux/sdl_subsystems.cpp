/*
 * Defines the single lock that serialises SDL subsystem start and stop.
 */
#include "platform/linux/sdl_subsystems.h"

std::mutex sdlSubsystemLock;
