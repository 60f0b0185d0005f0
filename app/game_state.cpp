/*
 * Defines the single GameState, each field starting at its declared default.
 */
#include "app/game_state.h"

GameState game;
